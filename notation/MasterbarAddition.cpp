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
    WriteModeAndOrigin(out, SCALED);
}

void MasterbarAddition::Dump() const
{
    DumpAdditionPosition(*this, *this);
}

void MasterbarAddition::ExtendYRange(int& top, int& bottom) const
{
    ExtendAdditionYRange(*this, top, bottom);
}

void MasterbarAddition::ScaleOffsetY(double factor)
{
    ScaleAdditionOffsetY(*this, factor);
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
