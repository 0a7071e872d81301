// VoiceSpanEvents.cpp: bar, synchronisation node and successor of an event for core's span.
#include "voices/VoiceSpanEvents.h"

#include "voices/Event.h"

int32_t VoiceSpanEvents::Bar(const Event& e) const
{
    return e._ibar;
}

int32_t VoiceSpanEvents::SyncNode(const Event& e) const
{
    return e._iSyncnode;
}

const Event* VoiceSpanEvents::Next(const Event& e) const
{
    return e._next;
}

void RegisterVoices()
{
    static const VoiceSpanEvents events;
    SetSpanEvents(&events);
}
