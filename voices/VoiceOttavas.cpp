// VoiceOttavas.cpp: creating spans of a voice, and setting an octave shift over a stretch of events.
//
// Setting shift s over p..q widens the stretch to the neighbouring events that already
// carry s (or the shift the ends had, when s removes it), passing over events drawn on
// another staff, removes the ottavas inside, shifts the covered chords' heads by the
// change in octaves, and puts back ottavas for the parts of old lines that lie outside
// p..q before adding the new line over the whole stretch.
#include "voices/Voice.h"

#include "document/MasterStaff.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/Ottava.h"
#include "notation/Slur.h"
#include "voices/SONote.h"

#include <algorithm>

namespace {

bool OnOtherStaff(const Event* e)
{
    return e->_extern != 0;
}

// The staff's list of ottavas stays ordered by where they start.
void AddOctChange(MasterStaff* staff, Ottava* o)
{
    if (!staff || std::find(staff->_octChange.begin(), staff->_octChange.end(), o) != staff->_octChange.end())
        return;
    auto at = std::find_if(staff->_octChange.begin(), staff->_octChange.end(), [&](const Ottava* other) {
        return other->_from && o->_from && Event::IsBefore(o->_from, other->_from);
    });
    staff->_octChange.insert(at, o);
}

void RemoveOctChange(MasterStaff* staff, Ottava* o)
{
    if (staff)
        staff->_octChange.erase(std::remove(staff->_octChange.begin(), staff->_octChange.end(), o),
                                staff->_octChange.end());
}

}  // namespace

Slur* Voice::CreateSlur(Event* from, Event* to, int dir, int style)
{
    auto* slur = new Slur(this, from, to, dir, style);
    AddSpan(slur);
    return slur;
}

Crescendo* Voice::CreateCrescendo(Event* from, Event* to, int direction, bool above)
{
    auto* c = new Crescendo(this, from, to, direction, above);
    AddSpan(c);
    return c;
}

DashLine* Voice::CreateDashLine(Event* from, Event* to)
{
    auto* d = new DashLine(this, from, to);
    AddSpan(d);
    return d;
}

void Voice::AddOttava(Ottava* ottava)
{
    AddSpan(ottava);
    AddOctChange(GetMasterStaff(), ottava);
}

Event* Voice::RemoveOttavaAt(Event* e)
{
    const size_t primary = _spans.size() - static_cast<size_t>(std::max(_spanTailCount, 0));
    for (size_t i = 0; i < primary; ++i) {
        auto* o = dynamic_cast<Ottava*>(_spans[i]);
        if (!o || !o->Contains(e))
            continue;
        Event* to = o->_to;
        RemoveOctChange(GetMasterStaff(), o);
        _spans.erase(_spans.begin() + static_cast<long>(i));
        delete o;
        return to;
    }
    return nullptr;
}

void Voice::RegisterOttavas()
{
    const size_t primary = _spans.size() - static_cast<size_t>(std::max(_spanTailCount, 0));
    for (size_t i = 0; i < primary; ++i)
        if (auto* o = dynamic_cast<Ottava*>(_spans[i]))
            AddOctChange(GetMasterStaff(), o);
}

void Voice::UnregisterOttavas()
{
    // Also run while the voice goes away: a staff that no longer exists keeps nothing.
    if (!_masterStaves || _staffIndex < 0 || _staffIndex >= static_cast<int>(_masterStaves->size()))
        return;
    MasterStaff* staff = (*_masterStaves)[static_cast<size_t>(_staffIndex)];
    for (SpannedObject* s : _spans)
        if (auto* o = dynamic_cast<Ottava*>(s))
            RemoveOctChange(staff, o);
}

Ottava* Voice::CreateOttava(Event* p, Event* q, int s)
{
    if (!p || !q)
        return nullptr;
    // 1. and 2. The stretch widened to the neighbours with the same shift.
    auto widenBack = [](Event* e, int shift) {
        while (e->_prev && (e->_prev->GetOttava() == shift || OnOtherStaff(e->_prev)))
            e = e->_prev;
        return e;
    };
    auto widenForward = [](Event* e, int shift) {
        while (e->_next && (e->_next->GetOttava() == shift || OnOtherStaff(e->_next)))
            e = e->_next;
        return e;
    };
    Event* c = p;
    if (s != 0 && p->_prev && (p->_prev->GetOttava() == s || OnOtherStaff(p->_prev)))
        c = widenBack(p, s);
    else if (p->GetOttava() != 0)
        c = widenBack(p, p->GetOttava());
    while (c != p && OnOtherStaff(c))
        c = c->_next;
    Event* b = q;
    if (s != 0 && q->_next && (q->_next->GetOttava() == s || OnOtherStaff(q->_next)))
        b = widenForward(q, s);
    else if (q->GetOttava() != 0)
        b = widenForward(q, q->GetOttava());
    while (b != q && OnOtherStaff(b))
        b = b->_prev;

    // 3. The ottavas between c and b go.
    for (Event* d = c; d;) {
        Event* e = d;
        while (e != b && e->GetOttava() == 0)
            e = e->_next;
        if (e == b) {
            if (b->GetOttava() != 0)
                RemoveOttavaAt(b);
            break;
        }
        Event* to = RemoveOttavaAt(e);
        if (!to || to == b)
            break;
        d = to->_next;
    }

    // 4. The covered events take the new shift.
    for (Event* e = p; e; e = e->_next) {
        if (!OnOtherStaff(e)) {
            const int t = e->GetOttava();
            if (t != s)
                if (auto* chord = dynamic_cast<SONote*>(e))
                    for (Note& n : chord->_notes)
                        n.MoveSteps(7 * (s - t));
            e->SetOttava(s);
            e->SetStateBits(kFmtPitch);
            SetUpdateFlags(4);
        }
        if (e == q)
            break;
    }

    // 5. What lies outside p..q keeps its old line.
    Ottava* made = nullptr;
    if (c != p && c->GetOttava() != p->GetOttava()) {
        made = new Ottava(this, c, p->_prev, c->GetOttava());
        AddOttava(made);
        c = p;
    }
    if (b != q && b->GetOttava() != q->GetOttava()) {
        made = new Ottava(this, q->_next, b, b->GetOttava());
        AddOttava(made);
        b = q;
    }
    // 6. The new line.
    if (s != 0) {
        made = new Ottava(this, c, b, s);
        AddOttava(made);
    }
    if (MasterStaff* staff = GetMasterStaff())
        staff->SetUpdateFlags(8);
    return made;
}
