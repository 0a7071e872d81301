// EventList.h: a voice's doubly linked chain of events (the links are the events' _prev and _next).
#pragma once

class Event;
class Voice;

class EventList
{
public:
    EventList() = default;
    explicit EventList(Voice* owner) : _owner(owner) {}

    void Init() { _first = _last = nullptr; }
    bool IsEmpty() const { return _first == nullptr; }
    void Append(Event* e);
    void InsertBefore(Event* position, Event* e);
    void AppendList(EventList& other);                       // other is left empty
    void InsertListBefore(Event* position, EventList& other);  // other is left empty
    Event* Remove(Event* e);
    void DeleteAll();
    void Clear() { DeleteAll(); }
    Event* FindFirstAfterBar(int bar) const;
    Event* FindLastInBar(int bar, Event* start) const;
    Event* WalkToLast() const;

    Event* _first = nullptr;
    Event* _last = nullptr;
    Voice* _owner = nullptr;
};
