// EventAddition.cpp: placement of attachments by x mode, the default anchor, the record and the drag.
#include "notation/EventAddition.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"

#include <algorithm>
#include "document/MasterBar.h"
#include "notation/AutoPlacement.h"
#include "notation/MoverSettings.h"
#include "voices/Event.h"
#include "voices/Voice.h"

EventAddition::EventAddition(Event* owner) : _pOwner(owner) {}

EventAddition::EventAddition(const EventAddition& other)
    : _placeFlags(other._placeFlags),
      _pOwner(other._pOwner)
{
    x = other.x;
    x2 = other.x2;
    xorig = other.xorig;
}

EventAddition::~EventAddition()
{
    TheAutoPlacement().Forget(this);
}

void EventAddition::WriteText(std::string& out) const
{
    if (generatorid != 0)
        out += " generatorid=" + std::to_string(generatorid);
}

int EventAddition::GetEventSpace() const
{
    if (_spaceOverride >= 0)
        return _spaceOverride;
    if (!_pOwner)
        return 0;
    const Event* next = _pOwner->_next;
    if (next && next->_ibar == _pOwner->_ibar)
        return next->GetX() - _pOwner->GetX();
    // the last event of its bar: up to the end of the bar's note area
    const Voice* voice = _pOwner->GetVoice();
    const MasterBar* bar = voice ? voice->GetMasterBar(_pOwner->_ibar) : nullptr;
    return bar ? bar->_endX - _pOwner->GetX() : 0;
}

void EventAddition::StoreXPos()
{
    if (!_pSymbol)
        return;
    const int p = _pSymbol->GetPos().x;
    const int length = GetX2();
    const int w = GetEventSpace();
    switch (xmode) {
    case FIXED:
        x = static_cast<int16_t>(p);
        break;
    case LINKED:
        x = static_cast<int16_t>(p);
        x2 = static_cast<int16_t>(p + length - w);
        break;
    case SCALED:
        // an event without space keeps its per-mille values (nothing to divide by)
        if (w != 0) {
            x = static_cast<int16_t>(p * 1000 / w);
            x2 = static_cast<int16_t>((p + length) * 1000 / w);
        }
        break;
    case CENTERED:
        if (w != 0)
            x = static_cast<int16_t>(p * 1000 / w);
        break;
    default:
        break;
    }
}

void EventAddition::CalcPosition()
{
    if (xmode == FIXED || !_pSymbol)
        return;
    const int w = GetEventSpace();
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    switch (xmode) {
    case LINKED:
        _pSymbol->SetPosition(CPoint(x, p.y));
        SetX2(x2 - _pSymbol->GetPos().x + w);
        break;
    case SCALED: {
        const int e = w * x / 1000;
        _pSymbol->SetPosition(CPoint(e, p.y));
        SetX2(w * x2 / 1000 - e);
        break;
    }
    case CENTERED: {
        const int length = GetX2();
        const int e = w * x / 1000;
        _pSymbol->SetAnchor(CPoint(e, a.y));
        _pSymbol->SetPosition(CPoint(e + (p.x - a.x), p.y));
        SetX2(length);
        break;
    }
    default:
        break;
    }
    UpdateBounds();
}

CPoint EventAddition::GetPos1() const
{
    return _pSymbol ? _pSymbol->GetPos1() : CPoint();
}

CPoint& EventAddition::GetPos1Ref()
{
    static CPoint none;
    return _pSymbol ? _pSymbol->GetPos1Ref() : none;
}

void EventAddition::PlaceAnchor(CPoint pt)
{
    if (!_pSymbol)
        return;
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    if (_placeFlags & kAnchorPending) {
        _placeFlags &= static_cast<uint8_t>(~kAnchorPending);
        if (_placeFlags & kAbsoluteY) {
            _placeFlags &= static_cast<uint8_t>(~kAbsoluteY);
            _pSymbol->SetPosition(CPoint(pt.x + p.x - a.x, p.y));
            _pSymbol->SetAnchor(pt);
            return;
        }
    }
    _pSymbol->MoveRefTo(pt);
}

void EventAddition::ScaleOffset(double factor)
{
    if (!_pSymbol)
        return;
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    _pSymbol->SetAnchor(CPoint(a.x, Round(a.y * factor)));
    _pSymbol->SetPosition(CPoint(p.x, Round(p.y * factor)));
}

void EventAddition::Dump() const
{
    Trace(" relposmode = %s\n", XModeNames().GetName(xmode));
    Trace(" xrel1 = %d  xrel2= %d\n", x, x2);
    const CPoint a = GetPos1();
    const CPoint p = GetPos();
    Trace(" pos1 = %d,%d\n", a.x, a.y);
    Trace(" pos = %d,%d\n", p.x, p.y);
}

void EventAddition::ExtendYRange(int& top, int& bottom) const
{
    const CRect box = GetBounds();
    const int y = GetPos().y + TheAutoPlacement().AdditionShift(*this).y;
    top = std::min(top, y + box.top);
    bottom = std::max(bottom, y + box.bottom);
}

void EventAddition::Serialize(BinaryStream& s)
{
    SpannedPosition::Serialize(s);
    if (s.Since(113))
        s.Serialize(_headIndex);
    if (s.Since(125))
        s.Serialize(generatorid);
}

void EventAddition::OnDrop(MoverSettings& settings)
{
    if (_pOwner && _pOwner->GetVoice()) {
        _pOwner->GetVoice()->SetUpdateFlags(16);
        _pOwner->GetVoice()->SetUpdateFlags(12);
    }
    _dragShift = CPoint();
    settings.changed |= 1;
}

CPoint EventAddition::HandPlacedPoint(CPoint p)
{
    if (!(_placeFlags & kPlacedByHand)) {
        _placeFlags |= kPlacedByHand;
        _dragShift = TheAutoPlacement().AdditionShift(*this);
        TheAutoPlacement().DropShift(*this);
    }
    return CPoint(p.x + _dragShift.x, p.y + _dragShift.y);
}

void EventAddition::MoveTo(int px, int py, MoverSettings& settings)
{
    if (settings.flags & 1)
        return;
    SetPos(HandPlacedPoint(CPoint(px, py)));
    StoreXPos();
}

void EventAddition::SetPos(CPoint p)
{
    if (_pSymbol)
        _pSymbol->SetPos(p);
}

CPoint EventAddition::GetPos() const
{
    return _pSymbol ? _pSymbol->GetPos() : CPoint();
}

void EventAddition::SetX(int px)
{
    if (_pSymbol)
        _pSymbol->SetPos(CPoint(px, _pSymbol->GetPos().y));
}

void EventAddition::SetY(int py)
{
    if (_pSymbol)
        _pSymbol->SetPos(CPoint(_pSymbol->GetPos().x, py));
}

void EventAddition::AddParams(ParTab& table, EventAddition& addition)
{
    table.AddNamedUChar("xmode", &addition.xmode, &XModeNames());
    table.AddUChar("generatorid", &addition.generatorid);
}
