// StaffbarAddition.cpp: the bar-relative x placement of staff-bar and master-bar additions.
#include "notation/StaffbarAddition.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/MoverSettings.h"
#include "voices/StaffBar.h"

#include <algorithm>

void StoreBarXPos(SpannedPosition& pos, const BarInterval& bar, int p, int e)
{
    const int o = bar.origin;
    const int w = bar.width;
    switch (pos.xmode) {
    case SpannedPosition::FIXED:
        pos.x = static_cast<int16_t>(p - o);
        break;
    case SpannedPosition::LINKED:
        pos.x = static_cast<int16_t>(p - o);
        pos.x2 = static_cast<int16_t>(e + (p - o) - w);
        break;
    case SpannedPosition::SCALED:
        // a bar without width keeps its per-mille values (nothing to divide by)
        if (w != 0) {
            pos.x = static_cast<int16_t>((p - o) * 1000 / w);
            pos.x2 = static_cast<int16_t>(((p - o) * 1000 + e * 1000) / w);
        }
        break;
    case SpannedPosition::CENTERED:
        if (w != 0)
            pos.x = static_cast<int16_t>((p - o) * 1000 / w);
        break;
    default:
        break;
    }
}

void ApplyBarXPos(const SpannedPosition& pos, const BarInterval& bar, int currentWidth, int& left, int& width)
{
    const int o = bar.origin;
    const int w = bar.width;
    width = currentWidth;
    switch (pos.xmode) {
    case SpannedPosition::LINKED:
        left = o + pos.x;
        width = w + pos.x2 - pos.x;
        break;
    case SpannedPosition::SCALED:
        left = o + w * pos.x / 1000;
        width = w * pos.x2 / 1000 + o - left;
        break;
    case SpannedPosition::CENTERED:
        left = o + w * pos.x / 1000;
        break;
    default:
        left = o + pos.x;
        break;
    }
}

void DumpAdditionPosition(const IShapeBase& shape, const SpannedPosition& pos)
{
    const CPoint p = shape.GetPos();
    Trace(" pos     = %d,%d\n", p.x, p.y);
    Trace(" xrel1 = %d  xrel2= %d\n", pos.x, pos.x2);
}

void ExtendAdditionYRange(const IShapeBase& shape, int& top, int& bottom)
{
    const CRect box = shape.GetBounds();
    const int y = shape.GetPos().y;
    top = std::min(top, y + box.top);
    bottom = std::max(bottom, y + box.bottom);
}

void ScaleAdditionOffsetY(IShapeBase& shape, double factor)
{
    const CPoint p = shape.GetPos();
    shape.SetPos(CPoint(p.x, Round(p.y * factor)));
}

StaffbarAddition::StaffbarAddition(const StaffbarAddition& other)
    : SpannedPosition(other), _pOwner(other._pOwner)
{
}

void StaffbarAddition::WriteText(std::string& out) const
{
    WriteModeAndOrigin(out, SCALED);
}

void StaffbarAddition::Dump() const
{
    DumpAdditionPosition(*this, *this);
}

void StaffbarAddition::ExtendYRange(int& top, int& bottom) const
{
    ExtendAdditionYRange(*this, top, bottom);
}

void StaffbarAddition::ScaleOffsetY(double factor)
{
    ScaleAdditionOffsetY(*this, factor);
}

void StaffbarAddition::OnDrop(MoverSettings& settings)
{
    if (MasterStaff* staff = _pOwner ? _pOwner->_pMS : nullptr)
        staff->SetUpdateFlags(64);
    settings.changed |= 1;
}

void StaffbarAddition::MoveTo(int px, int py, MoverSettings&)
{
    SetPos(CPoint(px, py));
    StoreXPos();
}

BarInterval StaffbarAddition::GetBarInterval() const
{
    const MasterBar* bar = _pOwner ? _pOwner->_pMB : nullptr;
    return bar ? MasterBarInterval(*bar, xorig) : BarInterval();
}

void StaffbarAddition::StoreXPos()
{
    StoreBarXPos(*this, GetBarInterval(), GetPos().x, GetX2());
}

void StaffbarAddition::ApplyXPos()
{
    int left = 0;
    int width = 0;
    ApplyBarXPos(*this, GetBarInterval(), GetX2(), left, width);
    SetX(left);
    SetX2(width);
    UpdateBounds();
}

BarInterval MasterBarInterval(const MasterBar& bar, int origin)
{
    BarInterval interval;
    if (origin == SpannedPosition::OUTER) {
        interval.origin = 0;
        interval.width = bar._endX - bar._xPos;
    } else {
        interval.origin = bar.GetLeadWidth();
        interval.width = bar._endX - bar.GetContentXPos();
    }
    return interval;
}
