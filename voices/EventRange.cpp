// EventRange.cpp: counting and searching a selected stretch of one voice.
#include "voices/EventRange.h"

#include "voices/Event.h"
#include "voices/Voice.h"

int EventRange::Count() const
{
    int n = 0;
    for (const Event* e = first; e; e = e->_next) {
        ++n;
        if (e == last)
            break;
    }
    return n;
}

bool EventRange::Contains(const Event* event) const
{
    return EventChainContains(first, last, event);
}
