// VoiceBarExchange.cpp: exchanging the events of a run of bars, with what lies wholly in them, between two voices.
#include "voices/Voice.h"

#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRecord.h"
#include "voices/BarWideEvent.h"
#include "voices/Event.h"
#include "voices/LyricsOwnership.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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

// The events and bar records of bars first .. last change places between the two voices.
void SwapEventsOfBars(Voice& a, Voice& b, int first, int last)
{
    Event* afterA = nullptr;
    Event* afterB = nullptr;
    std::vector<Event*> fromA = TakeEventsOut(a._events, first, last, afterA);
    std::vector<Event*> fromB = TakeEventsOut(b._events, first, last, afterB);
    for (Event* e : fromB) {
        e->_pVoice = &a;
        a._events.InsertBefore(afterA, e);
    }
    for (Event* e : fromA) {
        e->_pVoice = &b;
        b._events.InsertBefore(afterB, e);
    }
    for (int bar = first; bar <= last; ++bar)
        std::swap(a._bars[static_cast<size_t>(bar)], b._bars[static_cast<size_t>(bar)]);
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

    SwapEventsOfBars(*this, source, first, last);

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

namespace {

// Two writing streams over strings of their own, each object's bytes compared as it is written.
class Comparer
{
public:
    explicit Comparer(const std::function<void(BinaryStream&)>& prepare)
    {
        _a.OpenWriteMemory(&_bytesA);
        _b.OpenWriteMemory(&_bytesB);
        if (prepare) {
            prepare(_a);
            prepare(_b);
        }
    }
    // Whether the two objects write the same bytes, each in its own stream.
    template <class Write>
    bool Same(Write&& writeA, Write&& writeB)
    {
        const int32_t a = _a.GetPos(), b = _b.GetPos();
        writeA(_a);
        writeB(_b);
        const int32_t endA = _a.GetPos(), endB = _b.GetPos();
        return endA - a == endB - b
               && _bytesA.compare(static_cast<size_t>(a), static_cast<size_t>(endA - a), _bytesB,
                                  static_cast<size_t>(b), static_cast<size_t>(endB - b))
                      == 0;
    }
    bool SameEvents(Event* x, Event* y)
    {
        if (x->_ibar != y->_ibar)
            return false;
        const auto write = [](Event* e) {
            return [e](BinaryStream& s) {
                uint32_t id = s.GetObjectId(e);
                s.Serialize(id);
                e->Write(s);
            };
        };
        return Same(write(x), write(y));
    }

private:
    std::string _bytesA, _bytesB;
    BinaryStream _a, _b;
};

struct Range
{
    int first = INT_MAX;
    int last = INT_MIN;
    bool known = true;

    void Add(int bar)
    {
        first = std::min(first, bar);
        last = std::max(last, bar);
    }
    void Add(const Reach& r)
    {
        if (!r.known || r.lo > r.hi) {
            known = false;
            return;
        }
        Add(r.lo);
        Add(r.hi);
    }
};

// The objects of the two lists that differ, from the front and from the back, add the bars they
// reach in either list.
template <class T, class Write>
void AddDifferingObjects(Comparer& comparer, const std::vector<T*>& mine, const std::vector<T*>& theirs,
                         Write&& write, Range& range)
{
    const auto same = [&](T* a, T* b) {
        const Reach ra = ReachOf(*a), rb = ReachOf(*b);
        return ra.known && rb.known && ra.lo == rb.lo && ra.hi == rb.hi && ra.linked == rb.linked
               && comparer.Same(write(a, mine), write(b, theirs));
    };
    size_t front = 0;
    while (front < mine.size() && front < theirs.size() && same(mine[front], theirs[front]))
        ++front;
    size_t backMine = mine.size(), backTheirs = theirs.size();
    while (backMine > front && backTheirs > front && same(mine[backMine - 1], theirs[backTheirs - 1])) {
        --backMine;
        --backTheirs;
    }
    for (size_t i = front; i < backMine; ++i)
        range.Add(ReachOf(*mine[i]));
    for (size_t i = front; i < backTheirs; ++i)
        range.Add(ReachOf(*theirs[i]));
}

// Widens the range over every object of the list that reaches both into it and out of it;
// false when an object's reach is not known, or, unless `overParts`, when a system part lies
// beside it. A part's reach is its whole chain's, so widening over it takes in every system the
// chain crosses; bars exchanged between voices may not, for a chain is never taken apart.
template <class T>
bool WidenOver(const std::vector<T*>& list, Range& range, bool& widened, bool overParts = false)
{
    for (const T* object : list) {
        const Reach r = ReachOf(*object);
        const Side side = SideOf(r, range.first, range.last);
        if (side != Side::kAcross)
            continue;
        if (!r.known || r.lo > r.hi || (r.linked && !overParts))
            return false;
        // A part counts as across while it lies in or beside the bars: only a range that grew
        // asks for another pass.
        const int first = range.first, last = range.last;
        range.Add(r.lo);
        range.Add(r.hi);
        widened = widened || range.first != first || range.last != last;
    }
    return true;
}

}  // namespace

bool Voice::FindDifferingBars(Voice& other, const std::function<void(BinaryStream&)>& prepare, int& first, int& last)
{
    first = 0;
    last = -1;
    if (&other == this || other.GetBarCount() != GetBarCount())
        return false;
    // The staves the voice reaches belong to no bar: a voice that came to reach others differs
    // beyond any bars.
    if (_lowestStaff != other._lowestStaff || _highestStaff != other._highestStaff
        || _trackVolume != other._trackVolume || _storedByte != other._storedByte)
        return false;
    Comparer comparer(prepare);
    Range range;
    // The events, from the front until they part, then from the back down to there.
    Event* a = _events._first;
    Event* b = other._events._first;
    while (a && b && comparer.SameEvents(a, b)) {
        a = a->_next;
        b = b->_next;
    }
    if (a || b) {
        Event* frontA = a;
        Event* frontB = b;
        Event* backA = _events._last;
        Event* backB = other._events._last;
        bool reachedA = !frontA, reachedB = !frontB;
        while (!reachedA && !reachedB && comparer.SameEvents(backA, backB)) {
            reachedA = backA == frontA;
            reachedB = backB == frontB;
            backA = backA->_prev;
            backB = backB->_prev;
        }
        // The events between the two walks' stops differ, in either voice.
        for (Event* e = frontA; e && !reachedA; e = e->_next) {
            range.Add(e->_ibar);
            if (e == backA)
                break;
        }
        for (Event* e = frontB; e && !reachedB; e = e->_next) {
            range.Add(e->_ibar);
            if (e == backB)
                break;
        }
    }
    AddDifferingObjects(comparer, _spans, other._spans,
                        [](SpannedObject* span, const std::vector<SpannedObject*>&) {
                            return [span](BinaryStream& s) {
                                uint32_t id = s.GetObjectId(static_cast<MSpan*>(span));
                                s.Serialize(id);
                                span->SerializeTyped(s);
                            };
                        },
                        range);
    AddDifferingObjects(comparer, _tuplets, other._tuplets,
                        [](Tuplet* t, const std::vector<Tuplet*>&) { return [t](BinaryStream& s) { t->Write(s); }; },
                        range);
    AddDifferingObjects(comparer, _beams, other._beams,
                        [](Beam* beam, const std::vector<Beam*>&) {
                            return [beam](BinaryStream& s) { beam->Serialize(s); };
                        },
                        range);
    AddDifferingObjects(comparer, _tieGroups, other._tieGroups,
                        [](TieGroup* g, const std::vector<TieGroup*>& list) {
                            return [g, &list](BinaryStream& s) { g->Serialize(s, list); };
                        },
                        range);
    if (!range.known || range.first > range.last)
        return false;
    range.first = std::max(range.first, 0);
    range.last = std::min(range.last, GetBarCount() - 1);
    if (range.first > range.last)
        return false;
    // Whatever reaches across the bars' ends belongs to them too.
    for (bool widened = true; widened;) {
        widened = false;
        if (!WidenOver(_spans, range, widened) || !WidenOver(other._spans, range, widened)
            || !WidenOver(_tuplets, range, widened) || !WidenOver(other._tuplets, range, widened)
            || !WidenOver(_beams, range, widened) || !WidenOver(other._beams, range, widened)
            || !WidenOver(_tieGroups, range, widened) || !WidenOver(other._tieGroups, range, widened))
            return false;
        range.first = std::max(range.first, 0);
        range.last = std::min(range.last, GetBarCount() - 1);
    }
    first = range.first;
    last = range.last;
    return true;
}

bool Voice::WidenOverReaches(int& first, int& last) const
{
    if (first < 0 || first > last || last >= GetBarCount())
        return false;
    Range range;
    range.Add(first);
    range.Add(last);
    for (bool widened = true; widened;) {
        widened = false;
        if (!WidenOver(_spans, range, widened, true) || !WidenOver(_tuplets, range, widened, true)
            || !WidenOver(_beams, range, widened, true) || !WidenOver(_tieGroups, range, widened, true))
            return false;
        range.first = std::max(range.first, 0);
        range.last = std::min(range.last, GetBarCount() - 1);
    }
    first = range.first;
    last = range.last;
    return true;
}

bool Voice::HoldsBarWideEvent(int first, int last) const
{
    for (int bar = std::max(first, 0); bar <= last && bar < GetBarCount(); ++bar)
        for (const Event* e = GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
            if (dynamic_cast<const BarWideEvent*>(e))
                return true;
    return false;
}

bool Voice::SameOutsideBars(Voice& other, const std::function<void(BinaryStream&)>& prepare, int first, int last)
{
    if (&other == this || other.GetBarCount() != GetBarCount() || first < 0 || first > last || last >= GetBarCount()
        || _spanTailCount != other._spanTailCount || _beamTailCount != other._beamTailCount
        || _tieTailCount != other._tieTailCount)
        return false;
    if (HoldsBarWideEvent(first, last) || other.HoldsBarWideEvent(first, last))
        return false;
    Comparer comparer(prepare);
    const auto settings = [](Voice* voice) {
        return [voice](BinaryStream& s) {
            voice->_stemOptions.SerializeForVoice(s);
            s.Serialize(voice->_storedFlag);
            SerializeVoiceLyricSettings(s, voice->_pLyricSettings);
        };
    };
    if (!comparer.Same(settings(this), settings(&other)))
        return false;
    const auto entry = [](BarRecord& record) { return [&record](BinaryStream& s) { record.Serialize(s); }; };
    for (int bar = 0; bar < GetBarCount(); ++bar)
        if ((bar < first || bar > last)
            && !comparer.Same(entry(_bars[static_cast<size_t>(bar)]), entry(other._bars[static_cast<size_t>(bar)])))
            return false;
    return true;
}

VoiceBars::VoiceBars() = default;
VoiceBars::~VoiceBars() = default;

namespace {

// The objects of a list lying wholly in the bars, with their places in it; false when one
// reaches across them.
template <class T>
bool InsideWithPlaces(const std::vector<T*>& list, int first, int last, std::vector<T*>& inside,
                      std::vector<int32_t>& places)
{
    std::vector<bool> in;
    int outside = 0;
    if (!Sides(list, first, last, in, outside))
        return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (in[i]) {
            inside.push_back(list[i]);
            places.push_back(static_cast<int32_t>(i));
        }
    return true;
}

void SerializePlaces(BinaryStream& s, std::vector<int32_t>& places, int32_t limit)
{
    int32_t n = static_cast<int32_t>(places.size());
    s.Serialize(n);
    if (!s._writing) {
        if (n < 0 || n > limit)
            s.Damaged("bar record: object count out of range");
        places.assign(static_cast<size_t>(n), 0);
    }
    for (int32_t& place : places)
        s.Serialize(place);
}

// The list with `incoming` at `places` (ascending) and `mine`'s objects outside the bars in the
// others, in their order; those of `mine` inside go to `outgoing` with their places. False,
// nothing changed, when an object reaches across or a place does not fit.
template <class T>
bool PlanExchange(const std::vector<T*>& mine, int first, int last, const std::vector<T*>& incoming,
                  const std::vector<int32_t>& places, std::vector<T*>& result, std::vector<T*>& outgoing,
                  std::vector<int32_t>& outgoingPlaces)
{
    std::vector<bool> in;
    int outside = 0;
    if (!Sides(mine, first, last, in, outside) || incoming.size() != places.size())
        return false;
    const size_t size = static_cast<size_t>(outside) + incoming.size();
    for (size_t k = 0; k < places.size(); ++k)
        if (places[k] < 0 || static_cast<size_t>(places[k]) >= size || (k > 0 && places[k] <= places[k - 1]))
            return false;
    result.clear();
    result.reserve(size);
    size_t next = 0, mineAt = 0;
    for (size_t i = 0; i < size; ++i) {
        if (next < places.size() && static_cast<size_t>(places[next]) == i) {
            result.push_back(incoming[next++]);
            continue;
        }
        while (in[mineAt])
            ++mineAt;
        result.push_back(mine[mineAt++]);
    }
    outgoing.clear();
    outgoingPlaces.clear();
    for (size_t i = 0; i < mine.size(); ++i)
        if (in[i]) {
            outgoing.push_back(mine[i]);
            outgoingPlaces.push_back(static_cast<int32_t>(i));
        }
    return true;
}

template <class T>
void TakeOver(std::vector<T*>& objects, Voice* owner)
{
    for (T* object : objects)
        object->_pVoice = owner;
}

}  // namespace

bool Voice::WriteBarsRecord(BinaryStream& s, int first, int last)
{
    if (first < 0 || first > last || last >= GetBarCount())
        return false;
    std::vector<SpannedObject*> spans;
    std::vector<Tuplet*> tuplets;
    std::vector<Beam*> beams;
    std::vector<TieGroup*> ties;
    std::vector<int32_t> spanPlaces, tupletPlaces, beamPlaces, tiePlaces;
    if (!InsideWithPlaces(_spans, first, last, spans, spanPlaces) || !InsideWithPlaces(_tuplets, first, last, tuplets, tupletPlaces)
        || !InsideWithPlaces(_beams, first, last, beams, beamPlaces)
        || !InsideWithPlaces(_tieGroups, first, last, ties, tiePlaces))
        return false;
    s.SerializeMark("VBAR");
    int32_t a = first, b = last, bars = GetBarCount();
    s.Serialize(a);
    s.Serialize(b);
    s.Serialize(bars);
    for (int bar = first; bar <= last; ++bar)
        _bars[static_cast<size_t>(bar)].Serialize(s);
    std::vector<Event*> events;
    for (Event* e = _events._first; e && e->_ibar <= last; e = e->_next)
        if (e->_ibar >= first)
            events.push_back(e);
    int32_t n = static_cast<int32_t>(events.size());
    s.Serialize(n);
    for (Event* e : events) {
        uint32_t id = s.GetObjectId(e);
        s.Serialize(id);
        e->Write(s);
    }
    SerializePlaces(s, spanPlaces, 0);
    for (SpannedObject* span : spans) {
        uint32_t id = s.GetObjectId(static_cast<MSpan*>(span));
        s.Serialize(id);
        span->SerializeTyped(s);
    }
    SerializePlaces(s, tupletPlaces, 0);
    for (Tuplet* t : tuplets)
        t->Write(s);
    SerializePlaces(s, beamPlaces, 0);
    for (Beam* beam : beams)
        beam->Serialize(s);
    SerializePlaces(s, tiePlaces, 0);
    for (TieGroup* g : ties)
        g->Serialize(s, _tieGroups);
    s.Serialize(_lyricLineCount);
    s.Serialize(_emptyLyricLines);
    return true;
}

std::unique_ptr<VoiceBars> Voice::ReadBarsRecord(BinaryStream& s)
{
    s.SerializeMark("VBAR");
    int32_t first = 0, last = -1, bars = 0;
    s.Serialize(first);
    s.Serialize(last);
    s.Serialize(bars);
    if (bars != GetBarCount() || first < 0 || first > last || last >= bars)
        return nullptr;
    auto record = std::make_unique<VoiceBars>();
    record->first = first;
    record->last = last;
    record->holder = std::make_unique<Voice>(_barList, _masterStaves);
    Voice& holder = *record->holder;
    holder.Init(_staffIndex, _voiceIndex);
    if (holder.GetBarCount() < bars)
        holder.AppendBars(bars - holder.GetBarCount());
    for (int bar = first; bar <= last; ++bar)
        holder._bars[static_cast<size_t>(bar)].Serialize(s);
    int32_t n = 0;
    s.Serialize(n);
    if (n < 0 || n > 1000000)
        return nullptr;
    std::unordered_map<uint32_t, Event*> events;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t id = 0;
        s.Serialize(id);
        int32_t kind = -1;
        s.Serialize(kind);
        std::unique_ptr<Event> e = holder.CreateEventOfKind(kind, i, n);
        e->Read(s);
        if (e->_ibar < first || e->_ibar > last)
            return nullptr;
        events[id] = e.get();
        holder._events.Append(e.release());
    }
    holder.RebuildBarRecordsAfterRead(false);
    const int32_t limit = 1000000;
    SerializePlaces(s, record->spanPlaces, limit);
    std::unordered_map<uint32_t, MSpan*> spans;
    for (size_t i = 0; i < record->spanPlaces.size(); ++i) {
        uint32_t id = 0;
        s.Serialize(id);
        int32_t kind = -1;
        s.Serialize(kind);
        std::unique_ptr<SpannedObject> span = SpannedObject::CreateEmpty(kind, &holder);
        if (!span)
            return nullptr;
        span->DeserializeTyped(s);
        spans[id] = span.get();
        holder._spans.push_back(span.release());
    }
    for (SpannedObject* span : holder._spans) {
        span->ResolveEvents(events);
        bool ok = true;
        span->ResolveLinks(spans, ok);
        if (!ok)
            return nullptr;
    }
    SerializePlaces(s, record->tupletPlaces, limit);
    for (size_t i = 0; i < record->tupletPlaces.size(); ++i) {
        auto t = std::make_unique<Tuplet>(&holder);
        t->Read(s);
        t->ResolveEvents(events);
        holder._tuplets.push_back(t.release());
    }
    SerializePlaces(s, record->beamPlaces, limit);
    for (size_t i = 0; i < record->beamPlaces.size(); ++i) {
        auto beam = std::make_unique<Beam>(&holder);
        beam->Serialize(s);
        beam->ResolveEvents(events);
        beam->CollectEvents();
        holder._beams.push_back(beam.release());
    }
    SerializePlaces(s, record->tiePlaces, limit);
    for (size_t i = 0; i < record->tiePlaces.size(); ++i) {
        auto g = std::make_unique<TieGroup>(&holder);
        g->Serialize(s, holder._tieGroups);
        holder._tieGroups.push_back(g.release());
    }
    for (TieGroup* g : holder._tieGroups)
        g->RemapAfterLoad(events, holder._tieGroups);
    s.Serialize(record->lyricLines);
    s.Serialize(record->emptyLyricLines);
    return record;
}

bool Voice::ExchangeRecordedBars(VoiceBars& bars, bool marksChanged)
{
    if (!bars.holder || bars.holder.get() == this || bars.first < 0 || bars.first > bars.last
        || bars.last >= GetBarCount() || bars.holder->GetBarCount() != GetBarCount())
        return false;
    const int first = bars.first, last = bars.last;
    Voice& holder = *bars.holder;
    std::vector<SpannedObject*> spans, spansOut;
    std::vector<Tuplet*> tuplets, tupletsOut;
    std::vector<Beam*> beams, beamsOut;
    std::vector<TieGroup*> ties, tiesOut;
    std::vector<int32_t> spanPlaces, tupletPlaces, beamPlaces, tiePlaces;
    if (!PlanExchange(_spans, first, last, holder._spans, bars.spanPlaces, spans, spansOut, spanPlaces)
        || !PlanExchange(_tuplets, first, last, holder._tuplets, bars.tupletPlaces, tuplets, tupletsOut, tupletPlaces)
        || !PlanExchange(_beams, first, last, holder._beams, bars.beamPlaces, beams, beamsOut, beamPlaces)
        || !PlanExchange(_tieGroups, first, last, holder._tieGroups, bars.tiePlaces, ties, tiesOut, tiePlaces))
        return false;

    // The staff keeps the octave lines of this voice: those that come and go are told again.
    UnregisterOttavas();
    SwapEventsOfBars(*this, holder, first, last);
    TakeOver(holder._spans, this);
    TakeOver(holder._tuplets, this);
    TakeOver(holder._beams, this);
    TakeOver(holder._tieGroups, this);
    TakeOver(spansOut, &holder);
    TakeOver(tupletsOut, &holder);
    TakeOver(beamsOut, &holder);
    TakeOver(tiesOut, &holder);
    _spans = std::move(spans);
    _tuplets = std::move(tuplets);
    _beams = std::move(beams);
    _tieGroups = std::move(ties);
    holder._spans = std::move(spansOut);
    holder._tuplets = std::move(tupletsOut);
    holder._beams = std::move(beamsOut);
    holder._tieGroups = std::move(tiesOut);
    bars.spanPlaces = std::move(spanPlaces);
    bars.tupletPlaces = std::move(tupletPlaces);
    bars.beamPlaces = std::move(beamPlaces);
    bars.tiePlaces = std::move(tiePlaces);
    std::swap(_lyricLineCount, bars.lyricLines);
    std::swap(_emptyLyricLines, bars.emptyLyricLines);
    RegisterOttavas();
    if (!marksChanged)
        return true;
    // The bars wait for their layout as after any edit of them.
    for (int b = first; b <= last; ++b)
        SetUpdateFlagsForBar(2, b);
    SetUpdateFlags(1 | 4 | 8 | 16);
    return true;
}
