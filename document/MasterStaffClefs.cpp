// MasterStaffClefs.cpp: the clef changes of a staff over stretches and copies, the clef each staff
// bar starts with, and the octave lines registered on the staff.
#include "document/MasterStaff.h"

#include "core/diag/Trace.h"
#include "core/text/BoundedFormat.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "notation/Ottava.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

BarTime StartOf(const Ottava& o)
{
    return o._from ? BarTime{o._from->_ibar, o._from->_time} : BarTime{0, 0};
}

// The end lies after the last event's own length.
BarTime EndOf(const Ottava& o)
{
    if (!o._to)
        return StartOf(o);
    return BarTime{o._to->_ibar, o._to->_time + std::max(0, o._to->GetDuration())};
}

} // namespace

int MasterStaff::FindClefChange(const BarTime& at) const
{
    for (size_t i = 0; i < _clefChanges.size(); ++i)
        if (_clefChanges[i].Position() == at)
            return static_cast<int>(i);
    return -1;
}

std::pair<int, int> MasterStaff::ClefChangesInBar(int bar) const
{
    const int first = FirstClefChangeFrom(bar);
    int end = first;
    while (end < static_cast<int>(_clefChanges.size()) && _clefChanges[static_cast<size_t>(end)].bar == bar)
        ++end;
    return {first, end};
}

int MasterStaff::FirstClefChangeFrom(int bar) const
{
    const BarTime at{bar, 0};
    for (size_t i = 0; i < _clefChanges.size(); ++i)
        if (!(_clefChanges[i].Position() < at))
            return static_cast<int>(i);
    return static_cast<int>(_clefChanges.size());
}

void MasterStaff::SetClefForRange(Clef clef, const BarTime& from, BarTime to)
{
    const Clef old = GetClefAt(from);
    if (old == clef)
        return;
    SetClefAt(clef, from);
    int end = 0;
    for (Voice* v : _voices) {
        if (to.bar < 0 || to.bar >= v->GetBarCount())
            continue;
        const BarRecord& r = v->GetBarRecord(to.bar);
        end = std::max(end, r._totalTicks);
    }
    if (to.time >= end) {
        if (to.bar + 1 >= NumBars())
            return;   // the new clef holds to the end
        to = BarTime{to.bar + 1, 0};
    }
    if (HasClefChangeAt(to))
        return;
    SetClefAt(old, to);
}

void MasterStaff::UpdateBarClefs()
{
    // A bar that had a change is measured again: its lead loses the room of a change taken
    // away even where the clef stays (a change to the clef already in force).
    for (auto& sb : _bars) {
        if (sb->HasClefChange())
            sb->Invalidate();
        sb->ClearClefChange();
    }
    if (_clefChanges.empty()) {
        for (auto& sb : _bars)
            sb->SetClef(_startClef.Kind());
        MarkClefChangeEvents();
        return;
    }
    for (int i = 0; i < NumBars(); ++i)
        _bars[static_cast<size_t>(i)]->SetClef(GetClefAt(BarTime{i, 0}).Kind());
    for (ClefChange& c : _clefChanges) {
        if (c.bar < 0 || c.bar >= NumBars())
            continue;
        StaffBar& sb = *_bars[static_cast<size_t>(c.bar)];
        if (c.time > 0) {
            sb.SetClefChange(false, false);
        } else if (c.bar == 0) {
            sb.SetClef(_startClef.Kind());
            sb.SetClefChange(true, false);
        } else {
            sb.SetClefChange(true, true);
            c.atBar = true;
        }
        sb.SetUpdateFlags(1);
    }
    MarkClefChangeEvents();
}

void MasterStaff::MarkClefChangeEvents()
{
    // A clef change inside a bar takes its room before the event it stands at: that event
    // carries the mark. A change set or deleted since must move the mark, and the events
    // whose mark moved are laid out again (else they keep, or lack, the clef's room until
    // the voice is read anew, and a redo would differ from the step).
    auto insideBar = [this](const Event& e) {
        const ClefChange* c = GetClefChangeAt(BarTime{e._ibar, e._time});
        return c && c->time > 0 && !c->atBar;
    };
    auto relayout = [](Event& e) {
        e.SetStateBits(kFmtLayoutMask);
        if (Voice* v = e.GetVoice())
            v->SetUpdateFlags(4);
    };
    auto remark = [&relayout](Event& e, bool on) {
        if (e.GetAuxFlag() == on)
            return;
        e.SetAuxFlag(on);
        relayout(e);
    };
    for (Voice* voice : _voices)
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            if (e->GetAuxFlag() && !insideBar(*e))
                remark(*e, false);
    for (const ClefChange& c : _clefChanges) {
        if (c.time <= 0 || c.atBar)
            continue;
        Event* first = nullptr;
        Event* marked = nullptr;
        for (Voice* voice : _voices) {
            if (c.bar < 0 || c.bar >= voice->GetBarCount())
                continue;
            const BarRecord& record = voice->GetBarRecord(c.bar);
            Event* e = record._first;
            for (int i = 0; e && i < record._count; ++i, e = e->_next)
                if (e->_time == c.time && !e->IsGrace()) {
                    if (!marked && e->GetAuxFlag())
                        marked = e;
                    if (!first)
                        first = e;
                    break;
                }
        }
        if (!marked && first)
            remark(*first, true);
        // The clef itself may have changed, and with it the room it takes.
        if (marked)
            relayout(*marked);
    }
}

void MasterStaff::CopyClefChanges(const MasterStaff& source, int first, int last, int to)
{
    if (source._type != _type)
        return;
    const int end = to + last - first;
    // The bars after the block keep the clef they had: it is taken before the block's clefs come
    // in (a clef set at the block's start holds on past its end) and set again after them.
    const bool keepsAfter = end + 1 < NumBars();
    const Clef after = keepsAfter ? GetClefAt(BarTime{end + 1, 0}) : Clef();
    if (first == 0 && to > 0)
        SetClefAt(source.GetClefAt(BarTime{0, 0}), BarTime{to, 0});
    for (int i = source.FirstClefChangeFrom(first); i < static_cast<int>(source._clefChanges.size()); ++i) {
        const ClefChange& c = source._clefChanges[static_cast<size_t>(i)];
        if (c.bar > last)
            break;
        SetClefAt(c.clef, BarTime{to - first + c.bar, c.time});
    }
    if (keepsAfter && !(GetClefAt(BarTime{end + 1, 0}) == after))
        SetClefAt(after, BarTime{end + 1, 0});
}

// -- octave lines

void MasterStaff::AddOttava(Ottava* ottava)
{
    if (!ottava)
        return;
    const BarTime start = StartOf(*ottava);
    const auto it = std::find_if(_octChange.begin(), _octChange.end(),
                                 [&](const Ottava* o) { return !(StartOf(*o) < start); });
    _octChange.insert(it, ottava);
}

void MasterStaff::RemoveOctChange(Ottava* ottava)
{
    Trace("RemoveOctChange(Ottava* pOttava)\n");
    Trace("_octChange.size()=%d\n", static_cast<int>(_octChange.size()));
    const auto it = std::find(_octChange.begin(), _octChange.end(), ottava);
    if (it != _octChange.end())
        _octChange.erase(it);
}

void MasterStaff::RemoveOttavasOfVoice(Voice* voice)
{
    if (!voice)
        return;
    for (SpannedObject* span : voice->_spans)
        if (auto* o = dynamic_cast<Ottava*>(span))
            _octChange.erase(std::remove(_octChange.begin(), _octChange.end(), o), _octChange.end());
}

void MasterStaff::SortOttavas()
{
    std::stable_sort(_octChange.begin(), _octChange.end(),
                     [](const Ottava* a, const Ottava* b) { return StartOf(*a) < StartOf(*b); });
}

int MasterStaff::GetOttavaShiftAt(const BarTime& at) const
{
    if (_octChange.empty())
        return 0;
    size_t i = 0;
    while (i < _octChange.size() && StartOf(*_octChange[i]) < at)
        ++i;
    if (i == _octChange.size()) {
        const Ottava& last = *_octChange.back();
        return at < EndOf(last) ? last._ottavaKind : 0;
    }
    if (StartOf(*_octChange[i]) == at)
        return _octChange[i]->_ottavaKind;
    if (i == 0)
        return 0;
    const Ottava& before = *_octChange[i - 1];
    return at < EndOf(before) ? before._ottavaKind : 0;
}

void MasterStaff::RefreshOttavas()
{
    // The positions are read from the lines' events, so a new order is all they need.
    SortOttavas();
}

std::string MasterStaff::DumpOttavasText() const
{
    if (_octChange.empty())
        return "\n     Keine Ottavas.";
    std::string text = "\nOttavas in Masterstaff:";
    for (const Ottava* o : _octChange) {
        const BarTime s = StartOf(*o);
        const BarTime e = EndOf(*o);
        int n = o->_ottavaKind * 7;
        n = n < 1 ? n - 1 : n + 1;
        text += FormatBounded(32, "\n%x ", static_cast<unsigned>(reinterpret_cast<uintptr_t>(o) & 0xffffffffu));
        text += FormatBounded(96, "von (T%d, %2d/8tel) bis (T%d, %2d/8tel): [%d]", s.bar, s.time / 480, e.bar,
                              e.time / 480, n);
    }
    return text + "\n\n";
}
