// EventList.cpp: linking and unlinking events in a voice's chain.
#include "voices/EventList.h"

#include "voices/Event.h"

void EventList::Append(Event* e)
{
    e->_prev = _last;
    e->_next = nullptr;
    if (_last)
        _last->_next = e;
    else
        _first = e;
    _last = e;
}

void EventList::InsertBefore(Event* position, Event* e)
{
    if (!position) {
        Append(e);
        return;
    }
    e->_next = position;
    e->_prev = position->_prev;
    if (position->_prev)
        position->_prev->_next = e;
    else
        _first = e;
    position->_prev = e;
}

void EventList::AppendList(EventList& other)
{
    if (!other._first)
        return;
    if (_last) {
        _last->_next = other._first;
        other._first->_prev = _last;
    } else {
        _first = other._first;
    }
    _last = other._last;
    other.Init();
}

void EventList::InsertListBefore(Event* position, EventList& other)
{
    if (!other._first)
        return;
    if (!position) {
        AppendList(other);
        return;
    }
    other._first->_prev = position->_prev;
    if (position->_prev)
        position->_prev->_next = other._first;
    else
        _first = other._first;
    other._last->_next = position;
    position->_prev = other._last;
    other.Init();
}

Event* EventList::Remove(Event* e)
{
    if (e->_prev)
        e->_prev->_next = e->_next;
    else
        _first = e->_next;
    if (e->_next)
        e->_next->_prev = e->_prev;
    else
        _last = e->_prev;
    e->_prev = nullptr;
    e->_next = nullptr;
    return e;
}

void EventList::DeleteAll()
{
    Event* e = _first;
    while (e) {
        Event* next = e->_next;
        delete e;
        e = next;
    }
    Init();
}

Event* EventList::FindFirstAfterBar(int bar) const
{
    if (!_last || _last->_ibar <= bar)
        return nullptr;
    Event* e = _last;
    while (e->_prev && e->_prev->_ibar > bar)
        e = e->_prev;
    return e;
}

Event* EventList::FindLastInBar(int bar, Event* start) const
{
    Event* e = start ? start : _first;
    if (!e)
        return nullptr;
    while (e->_next && e->_next->_ibar <= bar)
        e = e->_next;
    return e->_ibar == bar ? e : nullptr;
}

Event* EventList::WalkToLast() const
{
    Event* e = _first;
    if (!e)
        return nullptr;
    while (e->_next)
        e = e->_next;
    return e;
}
