// BitmapRop.cpp: pictures combined with a device by raster operations.
#include "Lib/BitmapRop.h"

#include "Lib/Bitmap.h"
#include "Lib/QtDC.h"
#include "core/stream/CRect.h"
#include "layout/xdc/XdcTypes.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

void DrawBitmapRop(XDC& dc, const ovBitmap& bitmap, int x, int y, uint32_t rop)
{
    auto* qt = dynamic_cast<QtDC*>(&dc);
    if (!qt || !qt->Painter() || !bitmap.Pixmap())
        return;
    QPainter& p = *qt->Painter();
    p.save();
    // For pictures of black and white the two operations are the darker and
    // the lighter of the two pixels: AND keeps the ink, OR NOT turns it white.
    if (rop == SRCAND) {
        p.setCompositionMode(QPainter::CompositionMode_Darken);
        p.drawPixmap(x, y, *bitmap.Pixmap());
    } else if (rop == kMergePaint) {
        QImage inverted = bitmap.Pixmap()->toImage().convertToFormat(QImage::Format_RGB32);
        inverted.invertPixels();
        p.setCompositionMode(QPainter::CompositionMode_Lighten);
        p.drawImage(x, y, inverted);
    } else {
        p.drawPixmap(x, y, *bitmap.Pixmap());
    }
    p.restore();
}

void DrawBitmapStretched(XDC& dc, const ovBitmap& bitmap, const CRect& target)
{
    auto* qt = dynamic_cast<QtDC*>(&dc);
    if (!qt || !qt->Painter() || !bitmap.Pixmap())
        return;
    qt->Painter()->drawPixmap(QRect(target.left, target.top, target.Width(), target.Height()), *bitmap.Pixmap());
}
