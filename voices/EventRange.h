// EventRange.h: a selected stretch of one voice: its first and last event, the last reachable by the next links.
#pragma once

#include "voices/Event.h"

struct EventRange
{
    Event* first = nullptr;
    Event* last = nullptr;

    // Events from first to last, both included.
    int Count() const
    {
        int n = 0;
        for (const Event* e = first; e; e = e->_next) {
            ++n;
            if (e == last)
                break;
        }
        return n;
    }
    bool Contains(const Event* event) const
    {
        for (const Event* e = first; e; e = e->_next) {
            if (e == event)
                return true;
            if (e == last)
                break;
        }
        return false;
    }
};
