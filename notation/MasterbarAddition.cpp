// MasterbarAddition.cpp: the base of objects attached to a bar across all staves.
#include "notation/MasterbarAddition.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "document/MasterBar.h"
#include "notation/MoverSettings.h"

#include <algorithm>

MasterbarAddition::MasterbarAddition(const MasterbarAddition& other)
    : SpannedPosition(other), _pOwner(other._pOwner)
{
}

void MasterbarAddition::WriteText(std::string& out) const
{
    if (xmode != SCALED) {
        out += " xmode=";
        out += XModeNames().GetName(xmode);
    }
    if (xorig != INNER) {
        out += " xorig=";
        out += XOriginNames().GetName(xorig);
    }
}

void MasterbarAddition::Dump() const
{
    const CPoint p = GetPos();
    Trace(" pos     = %d,%d\n", p.x, p.y);
    Trace(" xrel1 = %d  xrel2= %d\n", x, x2);
}

void MasterbarAddition::ExtendYRange(int& top, int& bottom) const
{
    const CRect box = GetBounds();
    const int y = GetPos().y;
    top = std::min(top, y + box.top);
    bottom = std::max(bottom, y + box.bottom);
}

void MasterbarAddition::ScaleOffsetY(double factor)
{
    const CPoint p = GetPos();
    SetPos(CPoint(p.x, Round(p.y * factor)));
}

void MasterbarAddition::MoveTo(int px, int py, MoverSettings&)
{
    SetPos(CPoint(px, py));
    StoreXPos();
}

BarInterval MasterbarAddition::GetBarInterval() const
{
    return _pOwner ? MasterBarInterval(*_pOwner, xorig) : BarInterval();
}

void MasterbarAddition::StoreXPos()
{
    StoreBarXPos(*this, GetBarInterval(), GetPos().x, GetX2());
}

void MasterbarAddition::ApplyXPos()
{
    int left = 0;
    int width = 0;
    ApplyBarXPos(*this, GetBarInterval(), GetX2(), left, width);
    SetX(left);
    SetX2(width);
    UpdateBounds();
}
