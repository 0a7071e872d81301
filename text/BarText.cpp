// BarText.cpp: staff texts.
#include "text/BarText.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/AttachedText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"

#include <cstdlib>

namespace {

TextStyleManager* StaffStyles(StaffBar* bar)
{
    return bar && bar->_pMS ? bar->_pMS->_pStyles : nullptr;
}

} // namespace

BarText::BarText(StaffBar* bar, const TextParams& params) : BarText(bar, StaffStyles(bar), params) {}

BarText::BarText(StaffBar* bar, TextStyleManager* manager, const TextParams& params)
    : TextObject(manager, params)
{
    _pOwner = bar;
    xmode = SCALED;
    x = 0;
}

double BarText::StaffFactor() const
{
    if (_factorOverride > 0)
        return _factorOverride;
    return AttachedText::StaffSizeFactor(Staff());
}

void BarText::WriteText(std::string& out) const
{
    AttachedText::WriteBarTextLine<StaffbarAddition>(*this, out, "Stafftext");
}

std::unique_ptr<StaffbarAddition> BarText::Clone() const
{
    auto copy = std::make_unique<BarText>(_pOwner, GetManager(), TextParams::FromTextObject(*this));
    if (HasAction())
        copy->CreateAction(GetAction());
    copy->_factorOverride = _factorOverride;
    static_cast<SpannedPosition&>(*copy) = *this;
    return copy;
}

void BarText::Serialize(BinaryStream& s)
{
    TextObject::SerializeShape(s);
    StaffbarAddition::Serialize(s);
}

void BarText::Dump() const
{
    Trace("  x-Position: mode=%d xrel=%d xpos=%d, ", xmode, x, _x);
    Trace(" y=%d\n", _y);
    Trace("  \"%s\"\n", GetMarkupText().c_str());
}

void BarText::ScaleOffsetY(double factor)
{
    AttachedText::FollowStaffScale(*this, Staff());
    StaffbarAddition::ScaleOffsetY(factor);
}

const MasterStaff* BarText::Staff() const
{
    return _pOwner ? _pOwner->_pMS : nullptr;
}

void BarText::UpdateScale()
{
    AttachedText::UpdateScale(*this, Staff());
}

void BarText::SetPosition(int xv, int yv)
{
    AttachedText::SetScaledPosition(*this, xv, yv);
}

bool BarText::IsSame(const StaffbarAddition& other) const
{
    const auto* o = dynamic_cast<const BarText*>(&other);
    if (!o)
        return false;
    const int d = std::abs(o->_x - _x) + std::abs(o->_y - _y);
    return d < 50 && o->GetStyle() == GetStyle() && o->GetChars() == GetChars() &&
           o->GetAttributes() == GetAttributes();
}

void BarText::ChangeHRefPos(uint8_t hrefpos)
{
    AttachedText::ChangeHRefPos(*this, hrefpos);
}

void BarText::Draw(XDC& dc, CPoint anchor)
{
    dc.UnscalePoint(anchor);
    TextObject::Draw(dc, anchor);
}
