// RecordedGroup.h: what recording and step entry hand to a voice: played notes grouped into one event.
#pragma once

#include "core/MusicTerms/NoteValue.h"

#include <cstdint>
#include <string>
#include <vector>

struct RecordedNote
{
    int16_t start = 0;      // ticks in the bar
    int16_t length = 0;
    uint8_t key = 60;
    uint8_t velocity = 100;
};

struct RecordedGroup
{
    std::vector<RecordedNote> notes;       // empty: a rest
    int16_t start = 0;                      // nominal start in the bar
    int16_t length = 0;                     // nominal length
    NoteValue value{NVQuarter, 0, 1, 1};
    int bar = 0;
    bool tied = false;                      // continues a tie from the event before
    bool wholeBarRest = false;
    std::vector<std::string> lyricLines;    // one text per line, may be empty
};

// The answer of step entry: whether anything was appended, and whether the first bar was empty before.
struct StepEntryResult
{
    uint8_t done = 0;
    uint8_t firstBarWasEmpty = 0;
};
