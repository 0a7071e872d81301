// EventRange.h: a selected stretch of one voice: its first and last event, the last reachable by the next links.
#pragma once

class Event;

struct EventRange
{
    Event* first = nullptr;
    Event* last = nullptr;

    // Events from first to last, both included.
    int Count() const;
    bool Contains(const Event* event) const;
};
