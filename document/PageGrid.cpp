// PageGrid.cpp: snapping to the page grid, and both grids' binary and Oxel forms.
#include "document/PageGrid.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"

#include <ostream>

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
