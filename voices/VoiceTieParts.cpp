// VoiceTieParts.cpp: the voice's ties beyond making and deleting them: open ties, toggling,
// drum keys, the list by index, the groups' heads built again, parts across system lines,
// layout by bar, and the click on a tie.
#include "voices/Voice.h"

#include "core/text/Language.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "notation/SymbolTools.h"
#include "notation/TieGroup.h"
#include "voices/Event.h"
#include "voices/SONote.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

bool IsContinuation(const TieGroup& g)
{
    return (g._groupFlags & TieGroup::kSecondPart) != 0;
}

// A group reads its chords' pitch request (0x04), which the chord layout turns into 0x10 when it
// has placed the heads. So that a group still sees a chord laid out since it changed, the chord
// shows 0x04 again while the group looks; the request itself stays as it was.
//
// Heads are matched by their keys: a head whose key was not worked out yet (a chord read but
// not laid out) takes the key of its step and alteration first, as its layout would give it.
//
// A group that ties two chords holds no ties until it is first looked at here: a record of the
// voice taken before that (an undo step's after state, taken right after the edit that tied the
// chords) reads it back without them, marked as read. Such a group is built from its chords as
// the new group was, not taken as it was read: it would keep no tie at all. (An open tie's group
// read without the tie of its head is kept as read: its writer reports the head it lacks.)
bool UpdateGroup(TieGroup& g)
{
    Event* ends[2] = {g._fromEvent, IsContinuation(g) || !g._otherPart ? g._toEvent : g._otherPart->_toEvent};
    const bool unbuilt = g._ties.empty() && !(g._groupFlags & TieGroup::kIncomplete);
    if (unbuilt)
        g._groupFlags &= static_cast<uint8_t>(~TieGroup::kLoaded);
    uint8_t kept[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (!ends[i])
            continue;
        kept[i] = ends[i]->_fmtflags;
        if ((ends[i]->_fmtflags & kFmtPitchDone) || unbuilt)
            ends[i]->_fmtflags |= kFmtPitch;
        if (auto* chord = dynamic_cast<SONote*>(ends[i]); chord && !ends[i]->IsOnAnyPercussionStaff())
            for (Note& n : chord->_notes)
                if (n._midiKey == 255)
                    n.CalcMidiKey();
    }
    const bool valid = g.Update();
    for (int i = 0; i < 2; ++i)
        if (ends[i])
            ends[i]->_fmtflags = static_cast<uint8_t>((ends[i]->_fmtflags & ~kFmtPitch) | (kept[i] & kFmtPitch));
    return valid;
}

}  // namespace

bool Voice::TieFromPrevious(Event* e, bool onlyIfFree)
{
    return e && e->_prev && TieToNext(e->_prev, onlyIfFree);
}

bool Voice::EnsureOpenTieStart(Event* e)
{
    auto* chord = dynamic_cast<SONote*>(e);
    if (!chord || chord->_tieStarts > 0)
        return false;
    CreateOpenTieStart(chord);
    return true;
}

bool Voice::EnsureOpenTieEnd(Event* e)
{
    auto* chord = dynamic_cast<SONote*>(e);
    if (!chord || chord->_tieEnds > 0)
        return false;
    CreateOpenTieEnd(chord);
    return true;
}

bool Voice::ToggleTie(Event* e)
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    if (!chord)
        return false;
    if (chord->_tieStarts > 0)
        return DeleteTiesFrom(e);
    return TieToNextIfFree(e);
}

void Voice::RefreshDrumKeys(SONote* chord)
{
    const MasterStaff* staff = GetMasterStaff();
    const Drummap* map = staff ? staff->_pDrummap.get() : nullptr;
    if (!chord || !map)
        return;
    for (Note& n : chord->_notes) {
        const int key = map->GetSound(n._line, n._head & 0xff);
        n._midiKey = static_cast<uint8_t>(key < 0 ? 255 : key);
    }
}

void Voice::DeleteTieGroup(TieGroup* g)
{
    if (!g)
        return;
    const bool split = (g->_groupFlags & TieGroup::kFirstPart) != 0;
    if (!split && (IsContinuation(*g) || (g->_groupFlags & TieGroup::kOpenStart)))
        DeleteTiesTo(g->_toEvent);
    else
        DeleteTiesFrom(g->_fromEvent);
}

int Voice::GetTieGroupIndex(const TieGroup* g) const
{
    const auto it = std::find(_tieGroups.begin(), _tieGroups.end(), g);
    return it == _tieGroups.end() ? -1 : static_cast<int>(it - _tieGroups.begin());
}

TieGroup* Voice::GetTieGroup(int index) const
{
    if (index < 0 || index >= static_cast<int>(_tieGroups.size()))
        return nullptr;
    return _tieGroups[static_cast<size_t>(index)];
}

void Voice::RefreshTiesFrom(Event* e)
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    if (!chord || chord->_tieStarts == 0)
        return;
    for (TieGroup* g : _tieGroups)
        if (g->_fromEvent == e && !IsContinuation(*g))
            UpdateGroup(*g);
}

bool Voice::RefreshTieGroup(TieGroup* g)
{
    return g && UpdateGroup(*g);
}

int Voice::TieGroupBar(const TieGroup& g)
{
    const Event* e = g._fromEvent ? g._fromEvent : g._toEvent;
    return e ? e->_ibar : -1;
}

void Voice::BreakTies()
{
    // Only the primary groups: the parts appended here start on the next line.
    const size_t primary = _tieGroups.size() - static_cast<size_t>(std::clamp(_tieTailCount, 0,
                                                                              static_cast<int>(_tieGroups.size())));
    for (size_t i = 0; i < primary; ++i) {
        TieGroup* g = _tieGroups[i];
        if ((g->_groupFlags & TieGroup::kIncomplete) || !g->_fromEvent || !g->_toEvent)
            continue;
        const int from = g->_fromEvent->_ibar;
        const int to = g->_toEvent->_ibar;
        if (from >= to || to <= LastBarOfLine(from))
            continue;
        _tieGroups.push_back(g->Split().release());
        ++_tieTailCount;
    }
}

void Voice::UnbreakTies()
{
    for (size_t i = 0; i < _tieGroups.size();) {
        TieGroup* g = _tieGroups[i];
        if (!IsContinuation(*g)) {
            ++i;
            continue;
        }
        g->Join();
        delete g;
        _tieGroups.erase(_tieGroups.begin() + static_cast<long>(i));
    }
    _tieTailCount = 0;
}

void Voice::MarkTiesForLayout()
{
    for (TieGroup* g : _tieGroups)
        g->_groupFlags |= TieGroup::kLoaded;
}

namespace {

// Whether one of the group's chords (or its continuation's) lies in the bars first..last; a
// group without its chords is looked at wherever it stands.
bool GroupReaches(const TieGroup& g, int first, int last)
{
    const Event* ends[3] = {g._fromEvent, g._toEvent, g._otherPart ? g._otherPart->_toEvent : nullptr};
    if (!ends[0] && !ends[1])
        return true;
    for (const Event* e : ends)
        if (e && e->_ibar >= first && e->_ibar <= last)
            return true;
    return false;
}

}  // namespace

void Voice::DropInvalidTies()
{
    DropInvalidTies(INT_MIN, INT_MAX);
}

void Voice::DropInvalidTies(int first, int last)
{
    const bool all = first == INT_MIN && last == INT_MAX;
    for (size_t i = 0; i < _tieGroups.size();) {
        TieGroup* g = _tieGroups[i];
        if (IsContinuation(*g) || (!all && !GroupReaches(*g, first, last)) || UpdateGroup(*g)) {
            ++i;
            continue;
        }
        // The chords lose their counts with the group, and a split group its continuation.
        if (TieGroup* part = (g->_groupFlags & TieGroup::kFirstPart) ? g->_otherPart : nullptr) {
            if (auto* to = dynamic_cast<SONote*>(part->_toEvent); to && to->_tieEnds > 0)
                to->DecTieEnds();
            _tieGroups.erase(std::find(_tieGroups.begin(), _tieGroups.end(), part));
            delete part;
            --_tieTailCount;
        }
        if (auto* from = dynamic_cast<SONote*>(g->_fromEvent); from && from->_tieStarts > 0)
            from->DecTieStarts();
        if (auto* to = dynamic_cast<SONote*>(g->_toEvent); to && to->_tieEnds > 0)
            to->DecTieEnds();
        _tieGroups.erase(std::find(_tieGroups.begin(), _tieGroups.end(), g));
        delete g;
        MarkPlaybackOutdated();
    }
    // The chords' change of pitch has been seen by their groups.
    for (TieGroup* g : _tieGroups)
        for (Event* e : {g->_fromEvent, g->_toEvent})
            if (e && (all || (e->_ibar >= first && e->_ibar <= last)))
                e->_fmtflags &= static_cast<uint8_t>(~kFmtPitchDone);
}

void Voice::LayoutTies(int a, int b, int placedTo)
{
    for (TieGroup* g : _tieGroups) {
        const int bar = TieGroupBar(*g);
        if (bar < a || (b >= 0 && bar > b))
            continue;
        // The event a part is placed at must be there.
        const bool endOnly = IsContinuation(*g) || (g->_groupFlags & TieGroup::kOpenStart);
        if (endOnly ? !g->_toEvent : !g->_fromEvent)
            continue;
        g->Layout(placedTo);
    }
}

SymbolToolRequest Voice::CreateTieTool(int bar, const ToolClick& click)
{
    if (bar < 0 || bar >= GetBarCount() || GetBarRecord(bar)._count <= 0)
        return SymbolToolRequest();
    for (TieGroup* g : _tieGroups) {
        if (TieGroupBar(*g) != bar)
            continue;
        SymbolToolRequest request = g->CreateTool(click);
        if (!request)
            continue;
        if (request.kind == SymbolToolRequest::kMover) {
            request.command = SymbolToolRequest::kVoiceWrapCommand;
            request.undoCaption = _7_("Move tie", "", "", "", "", "", "");
        }
        return request;
    }
    return SymbolToolRequest();
}
