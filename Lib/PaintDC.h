// PaintDC.h: drawing on a widget during its paint event, and the display
// device used for measuring and for screen-compatible bitmaps.
#pragma once

#include "Lib/QtDC.h"

#include <memory>

class QWidget;

class PaintDC : public QtDC
{
public:
    // Paints `widget`; only valid inside the widget's paint event.
    explicit PaintDC(QWidget* widget);
    ~PaintDC() override;

    // The part of the widget this paint asks for (the update area's bounding
    // box), in the widget's pixels; drawing outside it does not show.
    CRect ClipBox() const { return _clipBox; }

private:
    std::unique_ptr<QPainter> _owned;
    CRect _clipBox;
};

// The display: draws into a one-pixel image at the screen's resolution, so
// that text measuring matches the screen.
class DisplayDC : public QtDC
{
public:
    DisplayDC();
    ~DisplayDC() override;

    const QImage* Image() const override { return _image.get(); }

private:
    std::unique_ptr<QImage> _image;
    std::unique_ptr<QPainter> _owned;
};

// Dots per inch of the primary screen; 96 without one.
int ScreenDpi();
