// PieceSelection.cpp: what the user has selected in a piece: runs of events within voices, or
// blocks of bars by staves; filled, split, filtered, merged and pruned here.
#include "document/Piece.h"

#include "document/MasterStaff.h"
#include "voices/EventIterator.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>

int Piece::s_selectionMode = 0;

namespace {

// The event `steps` links after `e`, not beyond `last`.
Event* Walk(Event* e, int steps, const Event* last)
{
    for (int i = 0; i < steps && e != last && e->_next; ++i)
        e = e->_next;
    return e;
}

} // namespace

void Piece::ClearSelection()
{
    _selectedRanges.clear();
    _selectedBlocks.clear();
}

// -- blocks

void Piece::SetBlockSelection(int firstBar, int firstStaff, int bars, int staves)
{
    ClearSelection();
    _selectedBlocks.push_back({firstBar, firstStaff, firstBar + bars - 1, firstStaff + staves - 1});
}

void Piece::StartBlockAt(int bar, int staff)
{
    _selectedRanges.clear();
    if (_selectedBlocks.empty()) {
        _selectedBlocks.push_back({bar, staff, bar, staff});
        return;
    }
    SelectedBlock& b = _selectedBlocks.front();
    b.firstBar = std::min(b.firstBar, bar);
    b.lastBar = std::max(b.lastBar, bar);
    b.firstStaff = std::min(b.firstStaff, staff);
    b.lastStaff = std::max(b.lastStaff, staff);
}

void Piece::AddBlockSelection(int staff, int bar, int staves, int bars)
{
    if (staff < 0 || staff >= NumStaves() || bar < 0 || bar >= NumBars())
        return;
    StartBlockAt(bar, staff);
    SelectedBlock& b = _selectedBlocks.back();
    b.lastBar = std::min(bar + bars - 1, NumBars() - 1);
    b.lastStaff = std::min(staff + staves - 1, NumStaves() - 1);
}

void Piece::SelectAllBars()
{
    ClearSelection();
    _selectedBlocks.push_back({0, 0, NumBars() - 1, NumStaves() - 1});
}

// -- events

void Piece::SelectEvent(Event* event)
{
    _selectedBlocks.clear();
    _selectedRanges.push_back({event, event});
}

void Piece::SelectAllEvents()
{
    ClearSelection();
    for (Voice* v : _voices)
        if (v->GetFirstEvent())
            _selectedRanges.push_back({v->GetFirstEvent(), v->GetLastEvent()});
}

void Piece::SelectAll()
{
    if (s_selectionMode == 1)
        SelectAllBars();
    else
        SelectAllEvents();
}

void Piece::SelectEvents(int staff, int voice, int bar, int skip, int count)
{
    if (staff < 0 || staff >= NumStaves() || bar < 0 || bar >= NumBars())
        return;
    MasterStaff* s = _staves[static_cast<size_t>(staff)];
    if (voice < 0 || voice >= s->NumVoices())
        return;
    Voice* v = s->_voices[static_cast<size_t>(voice)];
    if (bar >= v->GetBarCount())
        return;
    Event* e = v->GetBarRecord(bar)._first;
    if (!e) {
        // An empty bar: the events from the bar on start with the next filled bar.
        for (int b = bar + 1; b < v->GetBarCount() && !e; ++b)
            e = v->GetBarRecord(b)._first;
    }
    for (int i = 0; e && i < skip; ++i)
        e = e->_next;
    if (!e)
        return;
    SelectEvent(e);
    EventRange& r = _selectedRanges.back();
    for (int i = 1; i < count && r.last->_next; ++i)
        r.last = r.last->_next;
}

void Piece::SelectEventsFromRecord(const StoredSelection& record)
{
    SelectEvents(record.staff, record.voice, record.bar, record.first, record.count);
}

// -- changing an event selection

void Piece::BlockToEventRanges()
{
    if (_selectedBlocks.empty())
        return;
    const SelectedBlock block = _selectedBlocks.front();
    _selectedBlocks.clear();
    for (int s = std::max(0, block.firstStaff); s <= block.lastStaff && s < NumStaves(); ++s)
        for (Voice* voice : _staves[static_cast<size_t>(s)]->_voices) {
            Event* first = nullptr;
            Event* last = nullptr;
            voice->GetEventRange(block.firstBar, block.lastBar, first, last);
            if (first && last)
                _selectedRanges.push_back({first, last});
        }
}

void Piece::SplitSelection(int n)
{
    if (n < 1)
        return;
    BlockToEventRanges();
    const size_t present = _selectedRanges.size();
    for (size_t i = 0; i < present; ++i) {
        while (_selectedRanges[i].Count() > n) {
            EventRange& r = _selectedRanges[i];
            Event* end = Walk(r.first, n - 1, r.last);
            const EventRange run{r.first, end};
            r.first = end->_next;
            _selectedRanges.push_back(run);
        }
    }
}

void Piece::SplitSelectionByPattern(const std::vector<int>& pattern)
{
    if (pattern.empty())
        return;
    BlockToEventRanges();
    const size_t present = _selectedRanges.size();
    std::vector<bool> drop(present, false);
    const size_t length = pattern.size();
    for (size_t i = 0; i < present; ++i) {
        for (size_t j = 0;; ++j) {
            const int d = pattern[j % length];
            if (d == 0)
                break;   // a zero run would never use the range up
            EventRange& r = _selectedRanges[i];
            const int steps = std::abs(d) - 1;
            Event* end = Walk(r.first, steps, r.last);
            if (end == r.last) {
                if (d < 0)
                    drop[i] = true;
                break;
            }
            if (d > 0)
                _selectedRanges.push_back({r.first, end});
            _selectedRanges[i].first = end->_next;
        }
    }
    for (size_t i = present; i-- > 0;)
        if (drop[i])
            _selectedRanges.erase(_selectedRanges.begin() + static_cast<long>(i));
}

bool Piece::MatchesEventFilter(const Event& event, int kind) const
{
    switch (kind) {
    case 0: return event.IsRest();
    case 1: return !event.IsRest();
    case 2: return event.GetNoteValue() == _filterNoteValue;
    case 3:
    case 4: {
        const auto* chord = dynamic_cast<const SONote*>(&event);
        if (!chord)
            return false;
        return kind == 3 ? chord->GetNoteCount() == 1 : chord->GetNoteCount() > 1;
    }
    default: return false;
    }
}

void Piece::FilterSelection(int kind)
{
    BlockToEventRanges();
    const size_t present = _selectedRanges.size();
    std::vector<bool> drop(present, false);
    for (size_t i = 0; i < present; ++i) {
        const EventRange r = _selectedRanges[i];
        // Runs of equal filter results, in order.
        std::vector<EventRange> runs;
        std::vector<bool> matches;
        for (Event* e = r.first; e; e = e->_next) {
            const bool m = MatchesEventFilter(*e, kind);
            if (runs.empty() || matches.back() != m) {
                runs.push_back({e, e});
                matches.push_back(m);
            } else {
                runs.back().last = e;
            }
            if (e == r.last)
                break;
        }
        for (size_t k = 0; k + 1 < runs.size(); ++k)
            if (matches[k])
                _selectedRanges.push_back(runs[k]);
        if (!runs.empty() && matches.back())
            _selectedRanges[i] = runs.back();
        else
            drop[i] = true;
    }
    for (size_t i = present; i-- > 0;)
        if (drop[i])
            _selectedRanges.erase(_selectedRanges.begin() + static_cast<long>(i));
}

bool Piece::MergeEventRanges(const EventRange& a, EventRange& b)
{
    if (!a.first || !b.first || a.first->GetVoice() != b.first->GetVoice())
        return false;
    // x comes before y when y is reached from x along the voice's chain.
    auto before = [](const Event* x, const Event* y) {
        for (const Event* e = x->_next; e; e = e->_next)
            if (e == y)
                return true;
        return false;
    };
    if (before(a.first, b.first))
        b.first = a.first;
    if (before(b.last, a.last))
        b.last = a.last;
    return true;
}

void Piece::JoinSelections()
{
    for (size_t i = 0; i < _selectedRanges.size(); ++i)
        for (size_t k = i + 1; k < _selectedRanges.size();) {
            if (MergeEventRanges(_selectedRanges[k], _selectedRanges[i]))
                _selectedRanges.erase(_selectedRanges.begin() + static_cast<long>(k));
            else
                ++k;
        }
}

int Piece::MergeRangeAt(int index)
{
    for (;;) {
        const int count = static_cast<int>(_selectedRanges.size());
        if (count == 1)
            return 1;
        if (index >= 0 && index < count - 1)
            std::swap(_selectedRanges[static_cast<size_t>(index)], _selectedRanges.back());
        const EventRange r = _selectedRanges.back();
        bool merged = false;
        for (int k = 0; k < count - 1; ++k) {
            EventRange& p = _selectedRanges[static_cast<size_t>(k)];
            if (!p.first || !r.first || p.first->GetVoice() != r.first->GetVoice())
                continue;
            if (p.Contains(r.first)) {
                if (!p.Contains(r.last))
                    p.last = r.last;
            } else if (p.Contains(r.last)) {
                p.first = r.first;
            } else if (r.Contains(p.first)) {
                p = r;
            } else {
                continue;
            }
            _selectedRanges.pop_back();
            index = k;
            merged = true;
            break;
        }
        if (!merged)
            return count - 1;
    }
}

// -- events leaving the selection

void Piece::RemoveEventFromRanges(const Event* event)
{
    for (size_t i = 0; i < _selectedRanges.size(); ++i) {
        EventRange& r = _selectedRanges[i];
        if (r.first != event && r.last != event)
            continue;
        if (r.first == event && r.last == event)
            _selectedRanges.erase(_selectedRanges.begin() + static_cast<long>(i));
        else if (r.first == event)
            r.first = event->_next;
        else
            r.last = event->_prev;
        return;
    }
}

void Piece::RemoveRangeContaining(const Event* event)
{
    for (size_t i = 0; i < _selectedRanges.size(); ++i)
        if (_selectedRanges[i].Contains(event)) {
            _selectedRanges.erase(_selectedRanges.begin() + static_cast<long>(i));
            return;
        }
}

void Piece::RemoveVoiceRanges(int staff, int voiceNumber)
{
    std::erase_if(_selectedRanges, [&](const EventRange& r) {
        return r.first && r.first->GetMasterStaffIndex() == staff && r.first->GetVoice()
               && r.first->GetVoice()->GetVoiceIndex() == voiceNumber;
    });
}
