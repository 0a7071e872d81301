// MeasuringDC.h: a device that draws nothing and collects the bounding box of
// everything it is asked to draw, in device pixels.
//
// Its resolution is 2540 dpi like the recording device's, so at scale 1 the
// box is in logical units. Text and glyph boxes come from TheFontMeasurer().
#pragma once

#include "layout/xdc/XDC.h"

class MeasuringDC : public XDC
{
public:
    MeasuringDC();

    // The union of all drawn boxes (right and bottom exclusive); empty (all
    // zero) while nothing was drawn.
    CRect Bounds() const { return _empty ? CRect() : _bounds; }
    bool IsEmpty() const { return _empty; }
    int PrimitiveCount() const { return _count; }
    void Reset();

protected:
    int DevDpi() const override { return 2540; }
    void DevLine(CPoint a, CPoint b) override;
    void DevPolyline(const std::vector<CPoint>& points) override;
    void DevPolygon(const std::vector<CPoint>& points) override;
    void DevPolyBezier(const std::vector<CPoint>& points) override;
    void DevRectangle(const CRect& r) override;
    void DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight) override;
    void DevEllipse(const CRect& r) override;
    void DevFillSolid(const CRect& r, COLORREF color) override;
    void DevSetPixel(int x, int y, COLORREF color) override;
    void DevText(int x, int y, const std::string& text) override;
    void DevGlyph(int x, int y, char32_t code) override;
    int DevTextInRect(const std::string& text, CRect& r, unsigned flags) override;
    CSize DevTextExtent(const std::string& text) const override;
    void DevInvertRect(const CRect& r) override;
    void DevFocusRect(const CRect& r) override;
    void DevPatBlt(const CRect& r, uint32_t rop) override;
    void DevAndBitmap(const Bitmap32& bitmap, int x, int y) override;
    void DevCopyBitmap(const Bitmap32& bitmap, int x, int y) override;

private:
    void Add(const CRect& r);
    void AddPoints(const std::vector<CPoint>& points, bool withPen);
    int PenHalf() const;

    CRect _bounds;
    bool _empty = true;
    int _count = 0;
};

// The box of a text drawn at (x, y) with the given alignment and size, its
// ascent above the baseline.
CRect AlignedTextBox(int x, int y, int align, CSize size, int ascent);
