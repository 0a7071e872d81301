// MeasuringDC.cpp: the device that collects bounding boxes.
#include "layout/xdc/MeasuringDC.h"

#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/FontMeasurer.h"

#include <algorithm>

CRect AlignedTextBox(int x, int y, int align, CSize size, int ascent)
{
    int left = x;
    const int horizontal = align & kTextAlignHorizontalMask;
    if (horizontal == TA_CENTER)
        left = x - size.cx / 2;
    else if (horizontal == TA_RIGHT)
        left = x - size.cx;
    int top = y;
    const int vertical = align & kTextAlignVerticalMask;
    if (vertical == TA_BASELINE)
        top = y - ascent;
    else if (vertical == TA_BOTTOM)
        top = y - size.cy;
    return CRect(left, top, left + size.cx, top + size.cy);
}

MeasuringDC::MeasuringDC() = default;

void MeasuringDC::Reset()
{
    _bounds = CRect();
    _empty = true;
    _count = 0;
}

void MeasuringDC::Add(const CRect& r)
{
    ++_count;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (_empty) {
        _bounds = r;
        _empty = false;
        return;
    }
    _bounds.left = std::min(_bounds.left, r.left);
    _bounds.top = std::min(_bounds.top, r.top);
    _bounds.right = std::max(_bounds.right, r.right);
    _bounds.bottom = std::max(_bounds.bottom, r.bottom);
}

int MeasuringDC::PenHalf() const
{
    const Pen* pen = CurrentPen();
    if (pen->IsNull())
        return 0;
    return std::max(pen->Width(), 1) / 2;
}

void MeasuringDC::AddPoints(const std::vector<CPoint>& points, bool withPen)
{
    if (points.empty())
        return;
    CRect box(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const CPoint& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    const int half = withPen ? PenHalf() : 0;
    Add(CRect(box.left - half, box.top - half, box.right + half + 1, box.bottom + half + 1));
}

void MeasuringDC::DevLine(CPoint a, CPoint b)
{
    if (CurrentPen()->IsNull())
        return;
    AddPoints({a, b}, true);
}

void MeasuringDC::DevPolyline(const std::vector<CPoint>& points)
{
    if (!CurrentPen()->IsNull())
        AddPoints(points, true);
}

void MeasuringDC::DevPolygon(const std::vector<CPoint>& points)
{
    AddPoints(points, !CurrentPen()->IsNull());
}

void MeasuringDC::DevPolyBezier(const std::vector<CPoint>& points)
{
    // The control points hold the curve (convex hull).
    if (!CurrentPen()->IsNull())
        AddPoints(points, true);
}

void MeasuringDC::DevRectangle(const CRect& r)
{
    Add(r);
}

void MeasuringDC::DevRoundRect(const CRect& r, int, int)
{
    Add(r);
}

void MeasuringDC::DevEllipse(const CRect& r)
{
    Add(r);
}

void MeasuringDC::DevFillSolid(const CRect& r, COLORREF)
{
    Add(r);
}

void MeasuringDC::DevSetPixel(int x, int y, COLORREF)
{
    Add(CRect(x, y, x + 1, y + 1));
}

void MeasuringDC::DevText(int x, int y, const std::string& text)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    Add(AlignedTextBox(x, y, GetTextAlign(), m.TextExtent(font, text), m.Ascent(font)));
}

void MeasuringDC::DevGlyph(int x, int y, char32_t code)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    const CRect ink = m.GlyphInk(font, code);
    if (ink.right <= ink.left || ink.bottom <= ink.top) {
        ++_count;
        return;
    }
    // The glyph's box as placed by the alignment of its advance cell.
    const CRect cell = AlignedTextBox(x, y, GetTextAlign(),
                                      CSize(m.GlyphAdvance(font, code), m.Ascent(font) + m.Descent(font)),
                                      m.Ascent(font));
    const int baseline = cell.top + m.Ascent(font);
    Add(CRect(cell.left + ink.left, baseline + ink.top, cell.left + ink.right, baseline + ink.bottom));
}

int MeasuringDC::DevTextInRect(const std::string& text, CRect& r, unsigned flags)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    const std::vector<std::string> lines = BreakTextLines(m, font, text, r.Width(), flags);
    const int height = (m.Ascent(font) + m.Descent(font)) * static_cast<int>(lines.size());
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, m.TextExtent(font, line).cx);
    if (flags & DT_CALCRECT) {
        r.right = r.left + width;
        r.bottom = r.top + height;
        return height;
    }
    int left = r.left;
    if (flags & DT_CENTER)
        left = r.left + (r.Width() - width) / 2;
    else if (flags & DT_RIGHT)
        left = r.right - width;
    Add(CRect(left, r.top, left + width, r.top + height));
    return height;
}

CSize MeasuringDC::DevTextExtent(const std::string& text) const
{
    return TheFontMeasurer().TextExtent(CurrentFont()->Description(), text);
}

void MeasuringDC::DevInvertRect(const CRect& r)
{
    Add(r);
}

void MeasuringDC::DevFocusRect(const CRect& r)
{
    Add(r);
}

void MeasuringDC::DevPatBlt(const CRect& r, uint32_t)
{
    Add(r);
}

void MeasuringDC::DevAndBitmap(const Bitmap32& bitmap, int x, int y)
{
    Add(CRect(x, y, x + bitmap.Width(), y + bitmap.Height()));
}

void MeasuringDC::DevCopyBitmap(const Bitmap32& bitmap, int x, int y)
{
    Add(CRect(x, y, x + bitmap.Width(), y + bitmap.Height()));
}
