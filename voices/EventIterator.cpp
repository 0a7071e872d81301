// EventIterator.cpp: walks over stretches of an event chain.
#include "voices/EventIterator.h"

#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/EventList.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

EventIterator::EventIterator(Event* first, Event* last)
    : _first(first), _last(last), _current(first), _empty(first == nullptr || last == nullptr)
{
    if (_empty)
        _first = _last = _current = nullptr;
}

EventIterator EventIterator::FromRange(const EventList& list)
{
    return EventIterator(list._first, list._last);
}

EventIterator EventIterator::FromBar(const EventList& list, int bar)
{
    if (!list._first || !list._owner || bar < 0 || bar >= list._owner->GetBarCount())
        return EventIterator();
    Event* first = list._owner->GetBarRecord(bar)._first;
    if (!first || first->_ibar != bar)
        return EventIterator();
    Event* last = first;
    while (last->_next && last->_next->_ibar == bar)
        last = last->_next;
    return EventIterator(first, last);
}

EventIterator EventIterator::FromBars(const EventList& list, int fromBar, int toBar)
{
    if (!list._first || !list._owner)
        return EventIterator();
    Event* first = nullptr;
    const int count = list._owner->GetBarCount();
    for (int b = std::max(fromBar, 0); b <= toBar && b < count; ++b) {
        Event* e = list._owner->GetBarRecord(b)._first;
        if (e && e->_ibar == b) {
            first = e;
            break;
        }
    }
    if (!first)
        return EventIterator();
    Event* last = first;
    while (last->_next && last->_next->_ibar <= toBar)
        last = last->_next;
    return EventIterator(first, last);
}

EventIterator EventIterator::FromBarBack(int bar, Event* e)
{
    if (!e)
        return EventIterator();
    Event* first = e;
    while (first->_prev && first->_prev->_ibar >= bar)
        first = first->_prev;
    return EventIterator(first, e);
}

EventIterator EventIterator::FromEventToBar(Event* e, int bar)
{
    if (!e)
        return EventIterator();
    Event* last = e;
    while (last->_next && last->_next->_ibar <= bar)
        last = last->_next;
    return EventIterator(e, last);
}

EventIterator EventIterator::BetweenPositions(const EventList& list, int fromBar, int fromTime, int toBar, int toTime)
{
    Event* first = list._first;
    while (first && first->IsBeforePos(fromBar, fromTime))
        first = first->_next;
    if (!first)
        return EventIterator();
    Event* last = first;
    while (last->_next && last->_next->IsBeforePos(toBar, toTime))
        last = last->_next;
    return EventIterator(first, last);
}

Event* EventIterator::Next()
{
    if (_empty || _atEnd)
        return nullptr;
    if (_current == _last) {
        _atEnd = true;
        return _current;
    }
    _current = _current->_next;
    return _current;
}

void EventIterator::Prev()
{
    if (_atEnd) {
        _atEnd = false;
        return;
    }
    if (_current && _current->_prev)
        _current = _current->_prev;
}

Event* EventIterator::PeekPrev() const
{
    if (_empty)
        throw std::runtime_error("Invalid event-iterator (error #50)");
    if (_atEnd)
        return _last;
    return _current ? _current->_prev : nullptr;
}

void EventIterator::Reset()
{
    _current = _first;
    _atEnd = false;
}

void EventIterator::RestoreMark()
{
    _current = _mark;
    _atEnd = false;
}

void EventIterator::SkipGraceNotes()
{
    while (!AtEnd() && _current && _current->IsGrace())
        Next();
}

int EventIterator::StepNonGrace()
{
    if (_empty || _atEnd || _current == _last) {
        _atEnd = true;
        return 0;
    }
    int steps = 0;
    Event* e = _current;
    while (e != _last) {
        e = e->_next;
        if (!e)
            break;
        ++steps;
        if (!e->IsGrace()) {
            _current = e;
            return steps;
        }
    }
    _atEnd = true;
    return 0;
}

int EventIterator::Count() const
{
    if (_empty)
        return 0;
    int n = 1;
    for (const Event* e = _first; e != _last; e = e->_next) {
        if (!e->_next)
            throw std::runtime_error("Invalid event-iterator");
        ++n;
    }
    return n;
}

int EventIterator::CountNonGrace() const
{
    if (_empty)
        return 0;
    int n = 0;
    for (const Event* e = _first; e; e = e->_next) {
        if (!e->IsGrace())
            ++n;
        if (e == _last)
            break;
    }
    return n;
}

void EventIterator::SetFirst(Event* e)
{
    _first = e;
    if (_current && Event::IsBefore(_current, _first))
        _current = _first;
}

void EventIterator::SetLast(Event* e)
{
    _last = e;
    if (_current && Event::IsAfter(_current, _last)) {
        _current = _last;
        _atEnd = false;
    }
}

Event* FirstNonGrace(const BarRecord& record)
{
    Event* e = record._first;
    while (e && e->IsGrace())
        e = e->_next;
    return e;
}

Event* NextNonGrace(const Event* e)
{
    Event* n = e ? e->_next : nullptr;
    while (n && n->IsGrace())
        n = n->_next;
    return n;
}

bool OrderEvents(Event*& a, Event*& b)
{
    for (const Event* e = a; e; e = e->_next)
        if (e == b)
            return false;
    std::swap(a, b);
    return true;
}
