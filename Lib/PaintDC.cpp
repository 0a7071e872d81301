// PaintDC.cpp: the widget and display devices.
#include "Lib/PaintDC.h"

#include "Lib/WinHost.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>

int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    return dpi > 0 ? dpi : 96;
}

PaintDC::PaintDC(QWidget* widget) : _owned(std::make_unique<QPainter>())
{
    if (widget) {
        const QRect area = PaintEventRect(widget);
        _clipBox = CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    }
    if (widget && _owned->begin(widget))
        Attach(_owned.get(), widget->logicalDpiX());
    else
        Attach(nullptr, ScreenDpi());
}

PaintDC::~PaintDC()
{
    RestoreObjects();
    FlushGlyphs();
    if (_owned->isActive())
        _owned->end();
    Detach();
}

DisplayDC::DisplayDC()
    : _image(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied)),
      _owned(std::make_unique<QPainter>())
{
    const int dpi = ScreenDpi();
    _image->setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    _image->setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    _image->fill(Qt::white);
    Attach(_owned->begin(_image.get()) ? _owned.get() : nullptr, dpi);
}

DisplayDC::~DisplayDC()
{
    RestoreObjects();
    FlushGlyphs();
    if (_owned->isActive())
        _owned->end();
    Detach();
}
