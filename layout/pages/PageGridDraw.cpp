// PageGridDraw.cpp: the page grid drawn under or over the music, as lines coloured
// by their number from the grid's start or as dots at its snapping points.
#include "layout/pages/PageGridDraw.h"

#include "document/PageGrid.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"

namespace {

constexpr COLORREF kDotColor = 0x00C8C8;
constexpr COLORREF kTenthLine = 0xFAAC96;
constexpr COLORREF kEvenLine = 0xFAD2C8;
constexpr COLORREF kOddLine = 0xFAEAE5;

COLORREF LineColor(int k)
{
    if (k % 10 == 0)
        return kTenthLine;
    return k % 2 == 0 ? kEvenLine : kOddLine;
}

// The first grid coordinate at or beyond `edge` when the grid starts before it.
int FirstAtOrBeyond(int start, int step, int edge)
{
    int v = start;
    if (step > 0)
        while (v < edge)
            v += step;
    return v;
}

} // namespace

void DrawPageGrid(XDC& dc, const PageGrid& grid, const CRect& area, CPoint marginCorner)
{
    // A spacing of zero or less would never reach the edge of the area.
    if (!grid.visible || grid.delta.x <= 0 || grid.delta.y <= 0)
        return;
    const CPoint o = grid.GridStart(marginCorner);
    if (grid.type != 0) {
        const int y0 = FirstAtOrBeyond(o.y, grid.delta.y, area.top);
        const int x0 = FirstAtOrBeyond(o.x, grid.delta.x, area.left);
        for (int y = y0; y < area.bottom; y += grid.delta.y)
            for (int x = x0; x < area.right; x += grid.delta.x)
                dc.SetPixelScaled(x, y, kDotColor);
        return;
    }
    int k = 0;
    for (int y = o.y; y < area.bottom; y += grid.delta.y, ++k) {
        if (y <= area.top)
            continue;
        const Pen pen(LineColor(k), 0);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(area.left, y, area.right, y);
        dc.RestorePen();
    }
    k = 0;
    for (int x = o.x; x < area.right; x += grid.delta.x, ++k) {
        if (x <= area.left)
            continue;
        const Pen pen(LineColor(k), 0);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(x, area.top, x, area.bottom);
        dc.RestorePen();
    }
}
