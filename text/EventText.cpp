// EventText.cpp: texts at events.
#include "text/EventText.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/AttachedText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/Voice.h"

namespace {

MasterStaff* StaffOf(const Event* e)
{
    return e && e->GetVoice() ? e->GetVoice()->GetMasterStaff() : nullptr;
}

} // namespace

EventText::EventText(TextStyleManager* manager, const TextParams& params) : TextObject(manager, params)
{
    generatorid = static_cast<uint8_t>(params._generatorId);
}

double EventText::StaffFactor() const
{
    if (_factorOverride > 0)
        return _factorOverride;
    return StaffObject::OxelFactorOf(StaffOf(_pOwner));
}

int EventText::UnscaledX() const
{
    return (xmode == FIXED || xmode == LINKED) ? Round(_x / StaffFactor()) : x;
}

void EventText::WriteText(std::string& out) const
{
    const double f = StaffFactor();
    const int xv = UnscaledX();
    const int yv = Round(-_y / f);
    AttachedText::AppendStyleHead(*this, out, "Eventtext");
    out += " x=" + std::to_string(xv) + " y=" + std::to_string(yv);
    SpannedPosition::WriteText(out);
    AttachedText::AppendFormat(*this, out);
    EventAddition::WriteText(out);
    AttachedText::AppendActionAndMarkup(*this, out);
}

std::unique_ptr<EventAddition> EventText::Clone() const
{
    auto copy = std::make_unique<EventText>(GetManager(), TextParams::FromTextObject(*this));
    if (HasAction())
        copy->CreateAction(GetAction());
    copy->generatorid = generatorid;
    copy->_factorOverride = _factorOverride;
    copy->x = x;
    copy->x2 = x2;
    copy->xmode = xmode;
    copy->xorig = xorig;
    return copy;
}

void EventText::Serialize(BinaryStream& s)
{
    TextObject::SerializeShape(s);
    EventAddition::Serialize(s);
}

void EventText::SetOwner(Event* owner)
{
    _pOwner = owner;
    // The event hears when an edit of the text is done (a tempo in it takes effect there).
    SetListener(owner);
    const MasterStaff* staff = StaffOf(owner);
    if (GetManager()) {
        AttachedText::FollowStaffScale(*this, staff);
        return;
    }
    if (!staff || !staff->_pStyles)
        return;
    _pManager = staff->_pStyles;
    SetFontIDs();
    Format();
}

void EventText::ScaleOffset(double factor)
{
    AttachedText::FollowStaffScale(*this, StaffOf(_pOwner));
    _y = Round(_y * factor);
}

void EventText::SetPosition(int xv, int yv)
{
    SetPosition(xv, yv, StaffFactor());
}

void EventText::SetPosition(int xv, int yv, double f)
{
    _y = Round(yv * f);
    if (xmode == FIXED || xmode == LINKED) {
        x = static_cast<int16_t>(Round(xv * f));
        _x = x;
    } else {
        x = static_cast<int16_t>(xv);
    }
}

void EventText::Dump() const
{
    Trace("  x-Position: mode=%d xrel=%d _pos.x=%d, ", xmode, x, _x);
    Trace(" y=%d\n", _y);
    Trace("  \"%s\"\n", GetMarkupText().c_str());
    TextBase::Dump();
}

void EventText::MoveTo(int x, int y, MoverSettings& settings)
{
    // The text's own rules decide whether it takes the move; the drag then leaves from
    // where the text is seen.
    const CPoint before = GetPos();
    TextObject::MoveTo(x, y, settings);
    if (GetPos() == before && before != CPoint(x, y))
        return;
    const CPoint p = HandPlacedPoint(CPoint(x, y));
    TextObject::MoveTo(p.x, p.y, settings);
}

void EventText::Draw(XDC& dc, CPoint anchor)
{
    dc.UnscalePoint(anchor);
    TextObject::Draw(dc, anchor);
}
