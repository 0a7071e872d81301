// LyricEntry.h: one event's lyrics waiting to be placed on a voice's events.
#pragma once

#include "notation/EventLyrics.h"

#include <memory>

struct LyricEntry
{
    std::unique_ptr<EventLyrics> lyrics;
    bool forRest = false;   // may go to an event without pitch
};
