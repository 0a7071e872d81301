// SpannedObject.cpp: the common part of spanned objects: construction, record, highlight, detaching parts.
#include "notation/SpannedObject.h"

#include "core/app/DebugSwitches.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/AttachedShapes.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/MoverSettings.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "voices/Event.h"
#include "voices/Voice.h"

namespace {

uint8_t NoteSizeOf(const Event* from, const Event* to)
{
    if (from)
        return from->_noteSize;
    return to ? to->_noteSize : 0;
}

}  // namespace

SpannedObject::SpannedObject(Voice* voice)
{
    _pVoice = voice;
}

SpannedObject::SpannedObject(Voice* voice, Event* from, Event* to) : MSpan(from, to)
{
    _pVoice = voice;
    _noteSize = NoteSizeOf(from, to);
}

SpannedObject::SpannedObject(Voice* voice, Event* from, int barFrom, Event* to, int barTo)
    : MSpan(from, barFrom, to, barTo)
{
    _pVoice = voice;
    _noteSize = NoteSizeOf(from, to);
}

SpannedObject::SpannedObject(const SpannedObject& other)
    : IMoveable(other), MSpan(other), Bounded(), StaffObject(other), Selectable()
{
}

void SpannedObject::OnDrop(MoverSettings& settings)
{
    _state &= static_cast<uint8_t>(~kHighlight);
    settings.changed |= MoverSettings::kRedraw;
}

SpannedObject* SpannedObject::TakeStart(SpannedObject* other)
{
    _from = other->_from;
    return other;
}

SpannedObject* SpannedObject::TakeEnd(SpannedObject* other)
{
    _to = other->_to;
    return other;
}

void SpannedObject::Serialize(BinaryStream& s)
{
    MSpan::Serialize(s);
    s.Serialize(_noteSize);
    s.Serialize(_extern);
}

void SpannedObject::DrawHighlight(int xs, int ys, int xe, int ye, XDC& dc, int dx)
{
    const Pen pen(RGB(255, 210, 100), 0);
    dc.SelectPen(&pen);
    // The staff the span is drawn on, seen from its voice's staff.
    const Event* anchor = _from ? _from : _to;
    const int staffY = dc.Scale(-GetCrossStaffOffset(anchor ? anchor->_ibar : 0));
    auto frame = [&](const Event* e, int px, int py) {
        const int x = dc.Scale(e->GetX());
        dc.DrawLine(dx + x, staffY, px, py);
        CRect box(-e->GetFullLeftWidth(), e->_yTop, e->GetFullRightWidth(), e->_yBot);
        dc.ScaleRect(box);
        dc.DrawFrame(CRect(box.left + dx + x - 2, box.top + staffY - 2, box.right + dx + x + 2, box.bottom + staffY + 2));
    };
    if (_barto == -1 && _to)
        frame(_to, xe, ye);
    if (_barfrom == -1 && _from)
        frame(_from, xs, ys);
    dc.RestorePen();
}

void SpannedObject::DrawSpanExtras(XDC& dc, int dx, int xs, int ys, int xe, int ye)
{
    if (DebugSwitches::_bbslur) {
        CRect box = _rect;
        dc.ScaleRect(box);
        const Pen red(RGB(255, 0, 0), 0);
        dc.SelectPen(&red);
        dc.DrawFrame(CRect(box.left + dx, box.top, box.right + dx, box.bottom));
        dc.RestorePen();
    }
    if (DebugSwitches::_symbolanchor || IsHighlighted())
        DrawHighlight(xs, ys, xe, ye, dc, dx);
}

void SpannedObject::DetachParts()
{
    if (!IsBroken())
        return;
    MSpan* part = this;
    while (part->_prev)
        part = part->_prev;
    while (part) {
        MSpan* next = part->_next;
        part->_prev = nullptr;
        part->_next = nullptr;
        if (part->_barfrom != -1)
            part->_from = nullptr;
        if (part->_barto != -1)
            part->_to = nullptr;
        part->UnshareInner();
        part = next;
    }
    // The parts stand alone now: the voice keeps them among its spans, not among
    // the copies it drops at the next line break.
    if (_pVoice)
        _pVoice->AdoptWholeCopies();
}

std::unique_ptr<SpannedObject> SpannedObject::CreateEmpty(int kind, Voice* voice)
{
    switch (kind) {
    case kSlur:
        return std::make_unique<Slur>(voice, 0, 0);
    case kOttava:
        return std::make_unique<Ottava>(voice);
    case kCrescendo:
        return std::make_unique<Crescendo>(voice, Crescendo::kCrescendo);
    case kDashLine:
        return std::make_unique<DashLine>(voice);
    case kPedal:
        return std::make_unique<PedalLine>(voice);
    case kShape:
        return TheAttachedShapes().MakeSpanShape(voice);   // the record makes the shape
    default:
        return nullptr;   // the voice reader reports kinds it cannot make
    }
}
