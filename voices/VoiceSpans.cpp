// VoiceSpans.cpp: the voice's span list: joining system parts, bar deletions and deleted events.
#include "voices/Voice.h"

#include "document/MasterStaff.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "voices/Event.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

void Voice::AddSpan(SpannedObject* span)
{
    const size_t primary = _spans.size() - static_cast<size_t>(std::max(_spanTailCount, 0));
    _spans.insert(_spans.begin() + static_cast<long>(primary), span);
}

int Voice::UnbreakSpans()
{
    if (_spanTailCount == 0)
        return static_cast<int>(_spans.size());
    const size_t primary = _spans.size() - static_cast<size_t>(_spanTailCount);
    for (size_t i = 0; i < primary; ++i) {
        SpannedObject* s = _spans[i];
        if (!s->IsBroken() || s->_barto < 0)
            continue;
        s->OnBrokenStart();
        if (s->_to) {
            s->_barto = -1;
        } else {
            MSpan* last = s;
            while (last->_next)
                last = last->_next;
            s->_barto = last->_barto;
        }
        s->_next = nullptr;
    }
    for (size_t i = primary; i < _spans.size(); ++i) {
        SpannedObject* copy = _spans[i];
        copy->_from = nullptr;
        copy->_to = nullptr;
        delete copy;
    }
    _spans.resize(primary);
    _spanTailCount = 0;
    for (SpannedObject* s : _spans)
        s->_prev = s->_next = nullptr;
    return static_cast<int>(_spans.size());
}

void Voice::UnbreakSpansReaching(int first, int last)
{
    if (_spanTailCount <= 0)
        return;
    // Joining a span takes only parts out of the tail: the primary spans keep their places.
    const size_t primary = _spans.size() - static_cast<size_t>(_spanTailCount);
    for (size_t i = 0; i < primary; ++i) {
        SpannedObject* s = _spans[i];
        if (!s->IsBroken() || s->_barto < 0)
            continue;
        MSpan* end = s;
        while (end->_next)
            end = end->_next;
        if (s->GetFromBar() > last || end->GetToBar() < first)
            continue;
        UnbreakSpan(s);
    }
}

void Voice::UnbreakSpan(SpannedObject* first)
{
    if (_spanTailCount <= 0 || !first || first->_prev || !first->_next || first->_barto < 0)
        return;
    MSpan* end = first;
    while (end->_next)
        end = end->_next;
    first->OnBrokenStart();
    first->_barto = first->_to ? static_cast<int16_t>(-1) : end->_barto;
    const size_t primary = _spans.size() - static_cast<size_t>(_spanTailCount);
    for (MSpan* part = first->_next; part;) {
        MSpan* next = part->_next;
        const auto at = std::find(_spans.begin() + static_cast<std::ptrdiff_t>(primary), _spans.end(), part);
        if (at != _spans.end()) {
            SpannedObject* copy = *at;
            _spans.erase(at);
            --_spanTailCount;
            copy->_from = nullptr;
            copy->_to = nullptr;
            delete copy;
        }
        part = next;
    }
    first->_next = nullptr;
}

std::vector<const SpannedObject*> Voice::CutSpans() const
{
    std::vector<const SpannedObject*> cut;
    for (size_t i = 0; i + static_cast<size_t>(std::max(_spanTailCount, 0)) < _spans.size(); ++i)
        if (_spans[i]->_next)
            cut.push_back(_spans[i]);
    return cut;
}

std::vector<std::pair<int32_t, int32_t>> Voice::SpanTailOrder() const
{
    std::vector<std::pair<int32_t, int32_t>> order;
    if (_spanTailCount <= 0)
        return order;
    const size_t primary = _spans.size() - static_cast<size_t>(_spanTailCount);
    order.reserve(static_cast<size_t>(_spanTailCount));
    for (size_t i = primary; i < _spans.size(); ++i) {
        const MSpan* head = _spans[i];
        int32_t depth = 0;
        for (; head->_prev && depth <= static_cast<int32_t>(_spans.size()); ++depth)
            head = head->_prev;
        const auto at = std::find(_spans.begin(), _spans.begin() + static_cast<std::ptrdiff_t>(primary), head);
        order.emplace_back(at == _spans.begin() + static_cast<std::ptrdiff_t>(primary)
                               ? -1
                               : static_cast<int32_t>(at - _spans.begin()),
                           depth);
    }
    return order;
}

bool Voice::PutSpanTailInOrder(const std::vector<std::pair<int32_t, int32_t>>& order)
{
    if (order.size() != static_cast<size_t>(std::max(_spanTailCount, 0)))
        return false;
    const std::vector<std::pair<int32_t, int32_t>> now = SpanTailOrder();
    if (now == order)
        return true;
    const size_t primary = _spans.size() - order.size();
    std::vector<SpannedObject*> tail(order.size(), nullptr);
    for (size_t i = 0; i < now.size(); ++i) {
        const auto at = std::find(order.begin(), order.end(), now[i]);
        if (now[i].first < 0 || at == order.end() || tail[static_cast<size_t>(at - order.begin())])
            return false;
        tail[static_cast<size_t>(at - order.begin())] = _spans[primary + i];
    }
    std::copy(tail.begin(), tail.end(), _spans.begin() + static_cast<std::ptrdiff_t>(primary));
    return true;
}

void Voice::DeleteSpan(SpannedObject* span)
{
    auto erase = [this](SpannedObject* s) {
        _spans.erase(std::remove(_spans.begin(), _spans.end(), s), _spans.end());
        delete s;
    };
    if (!span->IsBroken()) {
        erase(span);
        return;
    }
    MSpan* first = span;
    while (first->_prev)
        first = first->_prev;
    int parts = 0;
    for (MSpan* p = first; p;) {
        MSpan* next = p->_next;
        erase(static_cast<SpannedObject*>(p));
        ++parts;
        p = next;
    }
    _spanTailCount -= parts - 1;
}

void Voice::DeleteSpansInBars(int first, int n)
{
    for (size_t i = 0; i < _spans.size();) {
        SpannedObject* s = _spans[i];
        if (s->GetFromBar() >= first && s->GetToBar() < first + n) {
            // The staff must not go on shifting notes by an octave line that is gone.
            if (auto* o = dynamic_cast<Ottava*>(s); o && GetMasterStaff())
                GetMasterStaff()->RemoveOctChange(o);
            _spans.erase(_spans.begin() + static_cast<long>(i));
            delete s;
        } else {
            ++i;
        }
    }
}

void Voice::ClampSpansToBars(int a, int n)
{
    for (SpannedObject* s : _spans) {
        if (!s->_from && s->_barfrom >= a && s->_barfrom <= a + n - 1)
            s->_barfrom = static_cast<int16_t>(a + n);
        if (!s->_to && s->_barto >= a && s->_barto <= a + n - 1)
            s->_barto = static_cast<int16_t>(a - 1);
    }
}

void Voice::ShiftSpanBars(int a, int n)
{
    for (SpannedObject* s : _spans) {
        if (s->_barfrom >= a)
            s->_barfrom = static_cast<int16_t>(std::max(s->_barfrom - n, 0));
        if (s->_barto >= a)
            s->_barto = static_cast<int16_t>(std::max(s->_barto - n, 0));
    }
}

namespace {

// What deleting `e` does to span `s`: its ends move to the neighbours, or it goes (true) with the
// event it begins and ends at, or with one of two neighbours it joins; an octave line keeps its
// range over the neighbours and goes only with its one event; a pedal line forgets a change at it.
bool DetachEventFromSpan(Voice& voice, SpannedObject* s, Event* e)
{
    bool remove = false;
    if (auto* o = dynamic_cast<Ottava*>(s)) {
        if (o->_from == e && o->_to == e) {
            if (voice.GetMasterStaff())
                voice.GetMasterStaff()->RemoveOctChange(o);
            remove = true;
        } else if (o->_from == e) {
            o->_from = e->_next;
        } else if (o->_to == e) {
            o->_to = e->_prev;
        }
    } else {
        if (s->_from == e) {
            if (s->_to == e || (s->_to == e->_next && !s->IsWedge()))
                remove = true;
            else
                s->_from = e->_next;
        }
        if (!remove && s->_to == e) {
            if ((s->_from == e->_prev && !s->IsWedge()) || !s->_from)
                remove = true;
            else
                s->_to = e->_prev;
        }
    }
    if (!remove)
        if (auto* pedal = dynamic_cast<PedalLine*>(s))
            if (const int at = pedal->FindInner(e); at >= 0)
                pedal->RemoveChange(at);
    return remove;
}

// Only a span ending at the event or holding it among its inner events changes; a note moved
// among many slurs must not pay for the casts of every one.
bool MayReach(const SpannedObject& s, const Event* e)
{
    return s._from == e || s._to == e || s.Inner();
}

// Takes the span at `i` out of the voice's list. The parts a span was cut into at the systems'
// ends share its events and go with it: a part of the tail leaves the tail one shorter, or its
// last primary span would be taken for a part and dropped when the parts are joined again.
void EraseSpan(std::vector<SpannedObject*>& spans, int32_t& tailCount, size_t i)
{
    if (i >= spans.size() - static_cast<size_t>(std::max(tailCount, 0)))
        --tailCount;
    spans.erase(spans.begin() + static_cast<long>(i));
}

} // namespace

void Voice::DetachEventFromSpans(Event* e)
{
    for (size_t i = 0; i < _spans.size();) {
        SpannedObject* s = _spans[i];
        if (!MayReach(*s, e) || !DetachEventFromSpan(*this, s, e)) {
            ++i;
            continue;
        }
        EraseSpan(_spans, _spanTailCount, i);
        delete s;
    }
}

struct Voice::SpanReach
{
    std::unordered_set<const Event*> going;
    std::vector<SpannedObject*> spans;                          // in the list's order; null: gone
    std::unordered_map<const Event*, std::vector<size_t>> at;   // into `spans`, by their ends
    std::vector<size_t> inner;                                  // those with inner events

    void Note(size_t i)
    {
        const SpannedObject& s = *spans[i];
        for (const Event* end : {s._from, s._to})
            if (going.count(end))
                at[end].push_back(i);
    }
};

void Voice::DeleteEvents(const std::vector<Event*>& events, int staffFlags)
{
    if (events.size() < 2) {
        for (Event* e : events)
            DeleteEvent(e, staffFlags);
        return;
    }
    SpanReach reach;
    reach.going.insert(events.begin(), events.end());
    for (SpannedObject* s : _spans) {
        const bool inner = s->Inner() != nullptr;
        if (!inner && !reach.going.count(s->_from) && !reach.going.count(s->_to))
            continue;
        reach.spans.push_back(s);
        if (inner)
            reach.inner.push_back(reach.spans.size() - 1);
        else
            reach.Note(reach.spans.size() - 1);
    }
    for (Event* e : events)
        DeleteEventAmong(e, staffFlags, &reach);
}

void Voice::DetachEventFromSpans(Event* e, SpanReach& reach)
{
    std::vector<size_t> look = reach.inner;
    if (const auto found = reach.at.find(e); found != reach.at.end()) {
        look.insert(look.end(), found->second.begin(), found->second.end());
        reach.at.erase(found);
    }
    // In the order of the list, as the walk over the whole list meets them.
    std::sort(look.begin(), look.end());
    look.erase(std::unique(look.begin(), look.end()), look.end());
    for (const size_t i : look) {
        SpannedObject* s = reach.spans[i];
        if (!s || !MayReach(*s, e))
            continue;
        if (!DetachEventFromSpan(*this, s, e)) {
            // An end moved on to a neighbour that goes later is met again there.
            if (!s->Inner())
                reach.Note(i);
            continue;
        }
        if (const auto at = std::find(_spans.begin(), _spans.end(), s); at != _spans.end())
            EraseSpan(_spans, _spanTailCount, static_cast<size_t>(at - _spans.begin()));
        delete s;
        reach.spans[i] = nullptr;
    }
}

void Voice::ResetSlurDirections()
{
    for (SpannedObject* s : _spans)
        if (auto* slur = dynamic_cast<Slur*>(s))
            slur->ResetForcedDirection();
}

namespace {

// Every slur of `spans` whose course from its first part to its last `reaches` (given the first
// part and the last) lets the layout choose its side again, in each of its parts.
template <class Reaches>
void ResetSlurDirectionsWhere(const std::vector<SpannedObject*>& spans, Reaches reaches)
{
    for (SpannedObject* s : spans) {
        auto* slur = dynamic_cast<Slur*>(s);
        if (!slur || slur->_prev)
            continue;
        const MSpan* last = slur;
        while (last->_next)
            last = last->_next;
        if (!reaches(*slur, *last))
            continue;
        for (MSpan* part = slur; part; part = part->_next)
            if (auto* piece = dynamic_cast<Slur*>(part))
                piece->ResetForcedDirection();
    }
}

}   // namespace

void Voice::ResetSlurDirectionsOver(const Event& e)
{
    ResetSlurDirectionsWhere(_spans, [&e](const Slur& slur, const MSpan& last) {
        // A part without its event reaches to the edge of its bars.
        const Event* from = slur._from;
        const Event* to = last._to;
        const bool startsBefore = from ? from->_ibar < e._ibar || (from->_ibar == e._ibar && from->_time <= e._time)
                                       : slur.GetFromBar() <= e._ibar;
        const bool endsAfter = to ? to->_ibar > e._ibar || (to->_ibar == e._ibar && to->_time >= e._time)
                                  : last.GetToBar() >= e._ibar;
        return startsBefore && endsAfter;
    });
}

void Voice::ResetSlurDirectionsFrom(int bar)
{
    ResetSlurDirectionsWhere(_spans, [bar](const Slur&, const MSpan& last) {
        return (last._to ? last._to->_ibar : last.GetToBar()) >= bar;
    });
}

void Voice::CopySlursFrom(const Event* source, Event* target)
{
    if (!source || !target || !target->_pVoice)
        return;
    Voice& into = *target->_pVoice;
    std::vector<std::pair<int, int>> wanted;   // events from start to end, direction
    const size_t primary = _spans.size() - static_cast<size_t>(std::max(_spanTailCount, 0));
    for (size_t i = 0; i < primary; ++i) {
        const auto* slur = dynamic_cast<const Slur*>(_spans[i]);
        if (!slur || slur->_from != source || !slur->_to)
            continue;
        int k = 0;
        for (const Event* e = source; e && e != slur->_to; e = e->_next)
            ++k;
        wanted.emplace_back(k, slur->_dir);
    }
    for (const auto& [k, dir] : wanted) {
        Event* end = target;
        for (int i = 0; i < k && end->_next; ++i)
            end = end->_next;
        into.AddSpan(new Slur(&into, target, end, dir, Slur::SOLID));
    }
}
