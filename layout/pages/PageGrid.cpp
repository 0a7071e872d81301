// PageGrid.cpp: snapping to the page grid, its drawing, and both grids' binary
// and Oxel forms.
#include "layout/pages/PageGrid.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"

#include <ostream>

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

CPoint PageGrid::GridStart(CPoint marginCorner) const
{
    switch (origintype) {
    case kPaperCorner: return CPoint(0, 0);
    case kOwnOrigin: return origin;
    default: return marginCorner;
    }
}

void PageGrid::Snap(CPoint& point, CPoint marginCorner) const
{
    if (!active || delta.x <= 0 || delta.y <= 0)
        return;
    const CPoint o = GridStart(marginCorner);
    point.x = o.x + delta.x * ((delta.x / 2 + point.x - o.x) / delta.x);
    point.y = o.y + delta.y * ((delta.y / 2 + point.y - o.y) / delta.y);
}

void PageGrid::Draw(XDC& dc, const CRect& area, CPoint marginCorner) const
{
    // A spacing of zero or less would never reach the edge of the area.
    if (!visible || delta.x <= 0 || delta.y <= 0)
        return;
    const CPoint o = GridStart(marginCorner);
    if (type != 0) {
        const int y0 = FirstAtOrBeyond(o.y, delta.y, area.top);
        const int x0 = FirstAtOrBeyond(o.x, delta.x, area.left);
        for (int y = y0; y < area.bottom; y += delta.y)
            for (int x = x0; x < area.right; x += delta.x)
                dc.SetPixelScaled(x, y, kDotColor);
        return;
    }
    int k = 0;
    for (int y = o.y; y < area.bottom; y += delta.y, ++k) {
        if (y <= area.top)
            continue;
        const Pen pen(LineColor(k), 0);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(area.left, y, area.right, y);
        dc.RestorePen();
    }
    k = 0;
    for (int x = o.x; x < area.right; x += delta.x, ++k) {
        if (x <= area.left)
            continue;
        const Pen pen(LineColor(k), 0);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(x, area.top, x, area.bottom);
        dc.RestorePen();
    }
}

void PageGrid::Serialize(BinaryStream& s)
{
    s.Serialize(origin.x);
    s.Serialize(origin.y);
    s.Serialize(delta.x);
    s.Serialize(delta.y);
    s.Serialize(active);
    s.Serialize(visible);
    s.Serialize(type);
    s.Serialize(origintype);
    if (origintype < kMarginCorner || origintype > kOwnOrigin)
        origintype = kMarginCorner;
}

void PageGrid::GetParameters(ParTab& table)
{
    table.AddSize("delta", &delta.x, &delta.y);
    table.AddBool("active", &active);
    table.AddBool("visible", &visible);
    table.AddChar("type", &type);
    table.AddChar("origintype", &origintype);
    table.AddPoint("origin", &origin.x, &origin.y);
}

void PageGrid::WriteText(std::ostream& out)
{
    ParTab table;
    GetParameters(table);
    table.SetStyle(kStyleOxelBlock);
    out << "PageGrid{\n ";
    table.Write(out);
    out << "}\n";
}

void StaffGrid::Serialize(BinaryStream& s)
{
    s.Serialize(active);
    s.Serialize(visible);
    s.Serialize(halfspace);
}

void StaffGrid::GetParameters(ParTab& table)
{
    table.AddBool("active", &active);
    table.AddBool("visible", &visible);
    table.AddBool("halfspace", &halfspace);
}

void StaffGrid::WriteText(std::ostream& out)
{
    ParTab table;
    GetParameters(table);
    table.SetStyle(kStyleOxelBlock);
    out << "StaffGrid{\n ";
    table.Write(out);
    out << "}\n";
}
