// PieceSelectionCopy.cpp: copying (and moving) the selected event ranges of a
// piece to a place in a voice, with the ties and slurs between the copies.
#include "document/Piece.h"

#include "document/MasterStaff.h"
#include "notation/EventAddition.h"
#include "voices/Event.h"
#include "voices/EventList.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

bool EndsTie(const Event* e)
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    return chord && chord->_tieEnds > 0;
}

// A copy of `h` for the target voice: its own duration, the original's staff
// offset and manual beam marks, the target staff's kind of notation.
Event* CopyFor(const Event& h, Voice& target)
{
    Event* l = h.Clone();
    l->UpdateDuration();
    l->_pVoice = &target;
    l->_extern = h._extern;
    l->_beamUser = h._beamUser;
    l->MoveToStaff(h._pVoice ? h._pVoice->GetStaffType() : target.GetStaffType());
    return l;
}

void OwnAdditions(Event* e)
{
    for (EventAddition* a : e->_additions)
        a->SetOwner(e);
}

// The events of a range in order; a range whose last event is not reached from its first
// ends at its voice's end.
std::vector<Event*> RangeEvents(const EventRange& r)
{
    std::vector<Event*> events;
    for (Event* e = r.first; e; e = e->_next) {
        events.push_back(e);
        if (e == r.last)
            break;
    }
    return events;
}

// Slurs, wedges and lines between copied events, made again between their copies, voice by
// voice of the originals.
void CopySpansOfRanges(const std::vector<std::vector<Event*>>& ranges, Voice& target,
                       const std::unordered_map<const Event*, Event*>& copies)
{
    std::vector<const Voice*> sources;
    for (const auto& events : ranges)
        for (const Event* h : events)
            if (h->_pVoice && std::find(sources.begin(), sources.end(), h->_pVoice) == sources.end())
                sources.push_back(h->_pVoice);
    for (const Voice* source : sources)
        target.CopySpansBetween(*source, copies);
}

}  // namespace

int Piece::CopySelectionTo(Voice* target, int bar, int time, bool cut, int mode)
{
    if ((_locks & 1) != 0 || !HasSelection() || _selectedRanges.empty() || target == nullptr)
        return 0;
    if (bar < 0 || bar >= target->GetBarCount())
        return 0;
    std::vector<std::vector<Event*>> ranges;
    for (const EventRange& r : _selectedRanges)
        ranges.push_back(RangeEvents(r));
    std::unordered_map<const Event*, Event*> copies;

    if (mode == 1) {
        // Each copy goes right after the one before it: after the bar's last event the next
        // event in the list is the next bar's first (or there is none, at the voice's end).
        Event* placed = nullptr;
        for (const auto& events : ranges) {
            Event* previous = nullptr;
            for (Event* h : events) {
                Event* l = CopyFor(*h, *target);
                if (!placed)
                    target->InsertEventAtTime(l, bar, time);
                else if (placed->_next)
                    target->InsertEventBefore(l, bar, placed->_next);
                else
                    target->AddEventToBar(l, bar);
                placed = l;
                OwnAdditions(l);
                copies[h] = l;
                if (previous && h != events.front() && EndsTie(h) && previous->_next == l)
                    target->TieToNextIfFree(previous);
                previous = l;
            }
            target->CountLyricLines();
        }
        CopySpansOfRanges(ranges, *target, copies);
        target->CalcEventtimesForBar(bar);
        target->SetUpdateFlagsForBar(2, bar);
    } else {
        EventList list;
        std::vector<Event*> made;
        std::vector<bool> tiedFromPrevious;   // the original was tied from the one before it in its range
        for (const auto& events : ranges) {
            for (Event* h : events) {
                Event* l = CopyFor(*h, *target);
                l->_time = h->_time;
                list.Append(l);
                made.push_back(l);
                tiedFromPrevious.push_back(h != events.front() && EndsTie(h));
                copies[h] = l;
            }
        }
        if (made.empty())
            return 0;
        const bool firstEndsTie = EndsTie(ranges.front().front());
        target->InsertEventListAt(list, bar, time);
        for (Event* l : made)
            OwnAdditions(l);
        CopySpansOfRanges(ranges, *target, copies);
        if (cut) {
            // A range's events are of one voice: it looks through its spans once for the range.
            for (const auto& events : ranges)
                if (!events.empty())
                    events.front()->_pVoice->DeleteEvents(events, 32);
            ranges.clear();
            ClearSelection();
        }
        target->Rebar(made.front(), bar, time, nullptr, false, -1);
        // Ties between the copies as between the originals, and into the first copy when the
        // original was tied into.
        Event* firstCopy = made.front();
        if (firstEndsTie && firstCopy->_prev) {
            target->DeleteTiesFrom(firstCopy->_prev);
            target->TieToNextIfFree(firstCopy->_prev);
        }
        for (size_t k = 1; k < made.size(); ++k)
            if (tiedFromPrevious[k])
                target->TieToNextIfFree(made[k - 1]);
        for (int b = bar; b < target->GetBarCount(); ++b)
            target->RegisterClefChanges(b);
        target->CalcEventtimesForBars(0, target->GetBarCount() - 1);
    }
    // The caller lays the piece out: the copy tool tells the bars it reached.
    SetUpdateFlags(kAllFormatting);
    _midiTracksValid = false;
    _location.Reset();
    return 0;
}

int Piece::CopyTargetTime(const Voice& voice, int bar, int event, bool after)
{
    if (bar < 0 || bar >= voice.GetBarCount())
        return 0;
    std::vector<const Event*> inBar;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (e->_ibar == bar)
            inBar.push_back(e);
    if (event >= 0 && event < static_cast<int>(inBar.size())) {
        const Event* e = inBar[static_cast<size_t>(event)];
        return after ? e->_time + e->_duration : e->_time;
    }
    if (inBar.empty())
        return 0;
    return inBar.back()->_time + inBar.back()->_duration;
}

bool Piece::CopySelectionTo(int staff, int voice, int bar, int event, bool simple, bool after)
{
    if (staff < 0 || staff >= NumStaves())
        return false;
    MasterStaff* s = GetStaff(staff);
    if (voice < 0 || voice >= s->NumVoices())
        return false;
    Voice* target = s->_voices[static_cast<size_t>(voice)];
    if (bar < 0 || bar >= NumBars())
        bar = NumBars() - 1;
    const int time = CopyTargetTime(*target, bar, event, after);
    if (simple)
        AppendSelectionCopy(target, bar, time, false);
    else
        InsertSelectionCopy(target, bar, time, false);
    RequestReformat();
    return true;
}
