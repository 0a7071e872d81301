// DocPaint.cpp: the document's own marks around its pages, drawn through the
// device wrapper: the paper with its shadows or the book view's spine, crop marks
// and frame for printing, margin guides, binding marks; and the piece view.
#include "document/Doc.h"

#include "core/app/AppSettings.h"
#include "document/Piece.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextFontManager.h"

namespace {

constexpr int kShadow = 80;   // 0.8 mm

} // namespace

void Doc::PaintPieceView(XDC& dc)
{
    TheTextFontManager().CreateGdiFonts(dc.GetScale());
    DrawnObjectMap* before = dc._page;
    _pieceViewActions.clear();
    dc._page = &_pieceViewActions;
    try {
        if (Piece* piece = GetActivePiece())
            piece->DrawRollView(dc);
    } catch (...) {
        dc._page = before;
        TheTextFontManager().DeleteGdiFonts();
        throw;
    }
    dc._page = before;
    TheTextFontManager().DeleteGdiFonts();
}

void Doc::DrawPaperBackground(XDC& dc, CPoint size) const
{
    // The paper bitmap is not part of this program; the paper colour stands for it.
    dc.FillSolidRectScaled(CRect(0, 0, size.x, size.y), static_cast<COLORREF>(AppSettings::_paperColor));
}

void Doc::DrawPaperShadows(XDC& dc, bool right) const
{
    const int w = _pageLayout.width, h = _pageLayout.height;
    if (right)
        dc.PatBltScaled(w, kShadow, kShadow, h, BLACKNESS);
    dc.PatBltScaled(kShadow, h, w, kShadow, BLACKNESS);
}

void Doc::DrawPaper(XDC& dc) const
{
    if (dc._printing)
        return;
    DrawPaperBackground(dc, CPoint(_pageLayout.width, _pageLayout.height));
    DrawPaperShadows(dc, true);
}

void Doc::DrawPaperSpineRight(XDC& dc) const
{
    if (dc._printing)
        return;
    DrawPaperBackground(dc, CPoint(_pageLayout.width, _pageLayout.height));
    const int a = 200;
    const int w = dc.Scale(_pageLayout.width), h = dc.Scale(_pageLayout.height);
    for (int k = 0; k < 20; ++k) {
        const int blue = (1425 - 75 * k) / 20 + 180;
        const int grey = (855 - 45 * k) / 20 + 210;
        dc.FillSolidRectXYWH(w - a + k * a / 20, 0, a / 20 + 1, h, RGB(grey, grey, blue));
    }
    DrawPaperShadows(dc, false);
}

void Doc::DrawPaperSpineLeft(XDC& dc) const
{
    if (dc._printing)
        return;
    DrawPaperBackground(dc, CPoint(_pageLayout.width, _pageLayout.height));
    const int a = 100;
    const int h = dc.Scale(_pageLayout.height);
    for (int k = 0; k < 20; ++k) {
        const int blue = 141 + 6 * k;
        const int grey = 160 + 5 * k;
        dc.FillSolidRectXYWH(k * a / 20, 0, a / 20 + 1, h, RGB(grey, grey, blue));
    }
    DrawPaperShadows(dc, true);
}

void Doc::DrawPaperFrame(XDC& dc) const
{
    dc.DrawRectangleScaled(CRect(0, 0, _pageLayout.width, _pageLayout.height));
}

void Doc::DrawCropMarks(XDC& dc) const
{
    const int w = _pageLayout.width, h = _pageLayout.height;
    dc.SelectPen(StockPen(NULL_PEN));
    for (int x : {0, w}) {
        dc.DrawLineScaled(x, -400, x, -1200);
        dc.DrawLineScaled(x, h + 400, x, h + 1200);
    }
    for (int y : {0, h}) {
        dc.DrawLineScaled(-1200, y, -400, y);
        dc.DrawLineScaled(w + 400, y, w + 1200, y);
    }
    dc.RestorePen();
}

void Doc::DrawMarginGuides(XDC& dc, int x) const
{
    const Pen pen(RGB(250, 220, 200), 0);
    dc.SelectPen(&pen);
    const int w = _pageLayout.width, h = _pageLayout.height;
    const int top = _pageLayout.topMargin;
    dc.DrawLineScaled(x, 0, x, h);
    dc.DrawLineScaled(x + _printableWidth, 0, x + _printableWidth, h);
    for (int y : {top, top + _printableHeight, top - _pageLayout.headerDistance,
                  top + _printableHeight + _pageLayout.footerDistance})
        dc.DrawLineScaled(0, y, w, y);
    dc.RestorePen();
}

void Doc::DrawBindingMarks(XDC& dc, bool leftSide) const
{
    const int x = leftSide ? 900 : _pageLayout.width - 1400;
    const int mid = _pageLayout.height / 2;
    const Pen outline(RGB(160, 160, 160), 0);
    const Brush fill(RGB(200, 200, 200));
    dc.SelectPen(&outline);
    dc.SelectBrush(&fill);
    dc.DrawRectangleScaled(CRect(x - 250, mid - 5500, x + 750, mid + 5500));
    dc.RestoreBrush();
    dc.RestorePen();
    dc.FillSolidRectScaled(CRect(x, mid - 4250, x + 500, mid - 3750), RGB(60, 60, 60));
    dc.FillSolidRectScaled(CRect(x, mid + 3750, x + 500, mid + 4250), RGB(60, 60, 60));
}
