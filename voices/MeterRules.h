// MeterRules.h: what the staves ask of a meter beyond its record: parts, split length, beam groups, order; its display record.
#pragma once

#include "core/MusicTerms/Meter.h"

#include <cstdint>

class BinaryStream;

// 2 for kinds 5 and 7, 3 for kinds 6 and 8, otherwise 1.
int MeterPartCount(const Meter& m);
// The length the MIDI rhythm analysis splits a bar at: for n/d a count by the
// numerator times 3840/d (-1 for numerators that have none, 0 for plain ones and
// for numerators above 20); the first part of a combined meter; 0 otherwise.
int MeterSplitLength(const Meter& m);
// Ticks of one automatic beam group for a beaming grade -2..2 (clamped);
// grade -127 gives 1, every event its own group.
int MeterBeamGroupLength(const Meter& m, int grade);
// Kind, then the used numerators, then the used denominators.
bool MeterLess(const Meter& a, const Meter& b);

struct MeterDisplay
{
    uint8_t simpleForm = 0;   // 0 n over d, 1 n only, 2 n over a note of d
    uint8_t spare = 0;
    int8_t shift = 0;         // vertical shift of a simple meter, staff steps
    bool plus = true;         // plus signs between the parts of a combined meter

    void Reset() { *this = MeterDisplay(); }
    void Serialize(BinaryStream& s);   // 7 bytes: three bytes and a stream bool
};
