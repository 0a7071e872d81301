// VoiceBarExchange.cpp: exchanging the events of a run of bars, with what lies wholly in them, between two voices.
#include "voices/Voice.h"

#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// The bars an object reaches, as far as its ends tell them.
struct Reach
{
    int lo = INT_MAX;
    int hi = INT_MIN;
    bool linked = false;   // a system part, joined to others by links
    bool known = true;

    void Add(int bar)
    {
        if (bar < 0) {
            known = false;
            return;
        }
        lo = std::min(lo, bar);
        hi = std::max(hi, bar);
    }
    void Add(const Event* e)
    {
        if (e)
            Add(e->_ibar);
    }
};

Reach ReachOf(const SpannedObject& span)
{
    Reach r;
    r.linked = span.IsBroken();
    // The whole chain of parts: a part alone may lie in the bars while its span leaves them.
    const MSpan* head = &span;
    for (int steps = 0; head->_prev && steps < 10000; ++steps)
        head = head->_prev;
    int steps = 0;
    for (const MSpan* part = head; part && steps < 10000; part = part->_next, ++steps) {
        r.Add(part->GetFromBar());
        r.Add(part->GetToBar());
        r.Add(part->_from);
        r.Add(part->_to);
    }
    return r;
}

Reach ReachOf(const Tuplet& tuplet)
{
    Reach r;
    // A stored bar where the mode asks for it, else the events' own.
    if (tuplet._fromMode >= 0 || !tuplet._from)
        r.Add(tuplet._fromBar);
    if (tuplet._toMode >= 0 || !tuplet._to)
        r.Add(tuplet._toBar);
    r.Add(tuplet._from);
    r.Add(tuplet._to);
    return r;
}

Reach ReachOf(const Beam& beam)
{
    Reach r;
    r.linked = beam._fromMode >= 0 || beam._toMode >= 0;
    r.Add(beam.StartBar());
    r.Add(beam.EndBar());
    r.Add(beam._from);
    r.Add(beam._to);
    for (const BeamStem& stem : beam._eventStems)
        r.Add(stem.event);
    return r;
}

Reach ReachOf(const TieGroup& group)
{
    Reach r;
    r.linked = group._otherPart != nullptr;
    r.Add(group._fromEvent);
    r.Add(group._toEvent);
    if (group._otherPart) {
        r.Add(group._otherPart->_fromEvent);
        r.Add(group._otherPart->_toEvent);
    }
    if (r.lo > r.hi)
        r.known = false;   // no end tells where it lies
    return r;
}

enum class Side { kOutside, kInside, kAcross };

Side SideOf(const Reach& r, int first, int last)
{
    if (!r.known || r.lo > r.hi)
        return Side::kAcross;
    // System parts are never taken apart from their chain: one beside the bars is refused too.
    if (r.linked)
        return (r.hi < first - 1 || r.lo > last + 1) ? Side::kOutside : Side::kAcross;
    if (r.hi < first || r.lo > last)
        return Side::kOutside;
    if (r.lo >= first && r.hi <= last)
        return Side::kInside;
    return Side::kAcross;
}

// The sides of a list's objects; false when one reaches across.
template <class T>
bool Sides(const std::vector<T*>& list, int first, int last, std::vector<bool>& inside, int& outside)
{
    inside.assign(list.size(), false);
    outside = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Side side = SideOf(ReachOf(*list[i]), first, last);
        if (side == Side::kAcross)
            return false;
        inside[i] = side == Side::kInside;
        if (!inside[i])
            ++outside;
    }
    return true;
}

// Both lists in `theirs`' order: the objects inside the bars are exchanged, those outside stay with
// their voice. `mine` keeps its objects outside in their order, `theirs` its own.
template <class T>
void ExchangeObjects(std::vector<T*>& mine, const std::vector<bool>& mineInside, std::vector<T*>& theirs,
                     const std::vector<bool>& theirsInside, Voice* me, Voice* them)
{
    std::vector<T*> myOutside, myInside, theirOutside, theirInside;
    for (size_t i = 0; i < mine.size(); ++i)
        (mineInside[i] ? myInside : myOutside).push_back(mine[i]);
    for (size_t i = 0; i < theirs.size(); ++i)
        (theirsInside[i] ? theirInside : theirOutside).push_back(theirs[i]);
    std::vector<T*> newMine, newTheirs;
    size_t kept = 0;
    for (size_t i = 0; i < theirs.size(); ++i) {
        if (theirsInside[i]) {
            theirs[i]->_pVoice = me;
            newMine.push_back(theirs[i]);
        } else {
            newMine.push_back(myOutside[kept++]);
        }
    }
    newTheirs = theirOutside;
    for (T* object : myInside) {
        object->_pVoice = them;
        newTheirs.push_back(object);
    }
    mine = std::move(newMine);
    theirs = std::move(newTheirs);
}

// The events of bars first .. last, in order, taken out of the chain; `after` gets the event that
// followed them (null at the end).
std::vector<Event*> TakeEventsOut(EventList& list, int first, int last, Event*& after)
{
    std::vector<Event*> taken;
    Event* e = list._first;
    while (e && e->_ibar < first)
        e = e->_next;
    while (e && e->_ibar <= last) {
        Event* next = e->_next;
        taken.push_back(list.Remove(e));
        e = next;
    }
    after = e;
    return taken;
}

}  // namespace

bool Voice::ExchangeBars(Voice& source, int first, int last)
{
    if (&source == this || first < 0 || first > last || last >= GetBarCount()
        || source.GetBarCount() != GetBarCount())
        return false;
    std::vector<bool> spansIn, theirSpansIn, tupletsIn, theirTupletsIn, beamsIn, theirBeamsIn, tiesIn, theirTiesIn;
    int spansOut = 0, theirSpansOut = 0, tupletsOut = 0, theirTupletsOut = 0;
    int beamsOut = 0, theirBeamsOut = 0, tiesOut = 0, theirTiesOut = 0;
    if (!Sides(_spans, first, last, spansIn, spansOut) || !Sides(source._spans, first, last, theirSpansIn, theirSpansOut)
        || !Sides(_tuplets, first, last, tupletsIn, tupletsOut)
        || !Sides(source._tuplets, first, last, theirTupletsIn, theirTupletsOut)
        || !Sides(_beams, first, last, beamsIn, beamsOut) || !Sides(source._beams, first, last, theirBeamsIn, theirBeamsOut)
        || !Sides(_tieGroups, first, last, tiesIn, tiesOut)
        || !Sides(source._tieGroups, first, last, theirTiesIn, theirTiesOut))
        return false;
    if (spansOut != theirSpansOut || tupletsOut != theirTupletsOut || beamsOut != theirBeamsOut || tiesOut != theirTiesOut)
        return false;

    // The staff keeps the octave lines of its voices: the lines that change voice are told again.
    UnregisterOttavas();
    source.UnregisterOttavas();

    Event* myAfter = nullptr;
    Event* theirAfter = nullptr;
    std::vector<Event*> mine = TakeEventsOut(_events, first, last, myAfter);
    std::vector<Event*> theirs = TakeEventsOut(source._events, first, last, theirAfter);
    for (Event* e : theirs) {
        e->_pVoice = this;
        _events.InsertBefore(myAfter, e);
    }
    for (Event* e : mine) {
        e->_pVoice = &source;
        source._events.InsertBefore(theirAfter, e);
    }
    for (int b = first; b <= last; ++b)
        std::swap(_bars[static_cast<size_t>(b)], source._bars[static_cast<size_t>(b)]);

    ExchangeObjects(_spans, spansIn, source._spans, theirSpansIn, this, &source);
    ExchangeObjects(_tuplets, tupletsIn, source._tuplets, theirTupletsIn, this, &source);
    ExchangeObjects(_beams, beamsIn, source._beams, theirBeamsIn, this, &source);
    ExchangeObjects(_tieGroups, tiesIn, source._tieGroups, theirTiesIn, this, &source);
    std::swap(_spanTailCount, source._spanTailCount);
    std::swap(_beamTailCount, source._beamTailCount);
    std::swap(_tieTailCount, source._tieTailCount);
    std::swap(_lyricLineCount, source._lyricLineCount);
    std::swap(_emptyLyricLines, source._emptyLyricLines);

    RegisterOttavas();
    source.RegisterOttavas();
    // The bars wait for their layout as after any edit of them.
    for (int b = first; b <= last; ++b) {
        SetUpdateFlagsForBar(2, b);
        source.SetUpdateFlagsForBar(2, b);
    }
    SetUpdateFlags(1 | 4 | 8 | 16);
    source.SetUpdateFlags(1 | 4 | 8 | 16);
    return true;
}
