// VoiceTies.cpp: making and deleting the ties of a voice's chords, with the chord counters.
#include "voices/Voice.h"

#include "notation/TieGroup.h"
#include "voices/Event.h"
#include "voices/SONote.h"

#include <algorithm>

namespace {

void Uncount(TieGroup* g)
{
    if (auto* from = dynamic_cast<SONote*>(g->_fromEvent); from && from->_tieStarts > 0)
        from->DecTieStarts();
    if (auto* to = dynamic_cast<SONote*>(g->_toEvent); to && to->_tieEnds > 0)
        to->DecTieEnds();
}

}  // namespace

void Voice::InsertTieGroup(TieGroup* g)
{
    const size_t primary = _tieGroups.size() - static_cast<size_t>(std::max(_tieTailCount, 0));
    _tieGroups.insert(_tieGroups.begin() + static_cast<long>(primary), g);
}

bool Voice::CreateTie(SONote* a, SONote* b, bool onlyIfFree)
{
    if (onlyIfFree && (a->_tieStarts > 0 || b->_tieEnds > 0))
        return false;
    auto* g = new TieGroup(this, a, b);
    a->IncTieStarts();
    b->IncTieEnds();
    a->SetStateBits(kFmtPitch);
    b->SetStateBits(kFmtPitch);
    SetUpdateFlags(4);
    InsertTieGroup(g);
    if (IsOnDrumMapStaff()) {
        RefreshDrumKeys(a);
        RefreshDrumKeys(b);
    }
    return true;
}

void Voice::TieChords(Event* a, Event* b)
{
    auto* x = dynamic_cast<SONote*>(a);
    auto* y = dynamic_cast<SONote*>(b);
    if (x && y)
        CreateTie(x, y, false);
}

void Voice::CreateOpenTieStart(SONote* chord)
{
    auto* g = new TieGroup(this, chord, nullptr);
    g->_groupFlags = 17;
    chord->IncTieStarts();
    chord->SetStateBits(kFmtPitch);
    SetUpdateFlags(4);
    InsertTieGroup(g);
}

void Voice::CreateOpenTieEnd(SONote* chord)
{
    auto* g = new TieGroup(this, nullptr, chord);
    g->_groupFlags = 33;
    chord->IncTieEnds();
    chord->SetStateBits(kFmtPitch);
    SetUpdateFlags(4);
    InsertTieGroup(g);
}

bool Voice::TieToNext(Event* e, bool onlyIfFree)
{
    auto* a = dynamic_cast<SONote*>(e);
    auto* b = e ? dynamic_cast<SONote*>(e->_next) : nullptr;
    return a && b && CreateTie(a, b, onlyIfFree);
}

bool Voice::TieToNextIfFree(Event* e)
{
    auto* a = dynamic_cast<SONote*>(e);
    if (!a || a->_tieStarts > 0 || !e->_next)
        return false;
    auto* b = dynamic_cast<SONote*>(e->_next);
    return b && b->_tieEnds == 0 && CreateTie(a, b, false);
}

bool Voice::DeleteTiesFrom(Event* e)
{
    auto* chord = dynamic_cast<SONote*>(e);
    if (!chord)
        return false;
    if (chord->_tieStarts == 0)
        return true;
    for (size_t i = 0; i < _tieGroups.size();) {
        TieGroup* g = _tieGroups[i];
        if (g->_fromEvent != e || (g->_groupFlags & TieGroup::kSecondPart)) {
            ++i;
            continue;
        }
        if ((g->_groupFlags & TieGroup::kFirstPart) && g->_otherPart) {
            TieGroup* part = g->_otherPart;
            _tieGroups.erase(std::remove(_tieGroups.begin(), _tieGroups.end(), part), _tieGroups.end());
            Uncount(part);
            delete part;
            --_tieTailCount;
        }
        Uncount(g);
        _tieGroups.erase(std::find(_tieGroups.begin(), _tieGroups.end(), g));
        delete g;
        i = 0;
    }
    for (Note& n : chord->_notes)
        n._flags &= static_cast<uint8_t>(~Note::kTieStart);
    MarkPlaybackOutdated();
    return true;
}

bool Voice::DeleteTiesTo(Event* e)
{
    auto* chord = dynamic_cast<SONote*>(e);
    if (!chord)
        return false;
    if (chord->_tieEnds == 0)
        return true;
    for (size_t i = 0; i < _tieGroups.size();) {
        TieGroup* g = _tieGroups[i];
        if (g->_toEvent != e) {
            ++i;
            continue;
        }
        if ((g->_groupFlags & TieGroup::kSecondPart) && g->_otherPart) {
            // A continuation goes with the part before it.
            DeleteTiesFrom(g->_otherPart->_fromEvent);
            i = 0;
            continue;
        }
        Uncount(g);
        _tieGroups.erase(_tieGroups.begin() + static_cast<long>(i));
        delete g;
        i = 0;
    }
    for (Note& n : chord->_notes)
        n._flags &= static_cast<uint8_t>(~Note::kTieEnd);
    MarkPlaybackOutdated();
    return true;
}

void Voice::DeleteTiesOf(SONote* chord)
{
    if (chord->_tieStarts > 0)
        DeleteTiesFrom(chord);
    if (chord->_tieEnds > 0)
        DeleteTiesTo(chord);
}

TieGroup* Voice::FindTieGroupFrom(const Event* e) const
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    if (!chord || chord->_tieStarts == 0)
        return nullptr;
    for (TieGroup* g : _tieGroups)
        if (g->_fromEvent == e)
            return g;
    return nullptr;
}

TieGroup* Voice::FindTieGroupTo(const Event* e) const
{
    const auto* chord = dynamic_cast<const SONote*>(e);
    if (!chord || chord->_tieEnds == 0)
        return nullptr;
    for (TieGroup* g : _tieGroups)
        if (g->_toEvent == e)
            return g;
    return nullptr;
}
