// EventIterator.h: a walk over a stretch of a voice's event chain (a bar, bars, a range, between positions).
#pragma once

class Event;
class EventList;
struct BarRecord;

class EventIterator
{
public:
    EventIterator() = default;
    EventIterator(Event* first, Event* last);

    static EventIterator FromRange(const EventList& list);
    static EventIterator FromBar(const EventList& list, int bar);
    static EventIterator FromBars(const EventList& list, int fromBar, int toBar);
    static EventIterator FromBarBack(int bar, Event* e);
    static EventIterator FromEventToBar(Event* e, int bar);
    static EventIterator BetweenPositions(const EventList& list, int fromBar, int fromTime, int toBar, int toTime);

    Event* Current() const { return _current; }
    Event* Next();
    void Prev();
    Event* PeekPrev() const;
    void Reset();
    void Mark() { _mark = _current; }
    void RestoreMark();
    bool AtEnd() const { return _empty || _atEnd; }
    bool IsEmpty() const { return _empty; }
    void SkipGraceNotes();
    int StepNonGrace();
    int Count() const;
    int CountNonGrace() const;
    void SetFirst(Event* e);
    void SetLast(Event* e);

    Event* _first = nullptr;
    Event* _last = nullptr;
    Event* _current = nullptr;
    Event* _mark = nullptr;
    bool _empty = true;
    bool _atEnd = false;
};

Event* FirstNonGrace(const BarRecord& record);
Event* NextNonGrace(const Event* e);
// Puts a and b in chain order; true when they were swapped.
bool OrderEvents(Event*& a, Event*& b);
