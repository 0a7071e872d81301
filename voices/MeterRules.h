// MeterRules.h: the display record kept with a meter change (the meter's own rules are in core/MusicTerms/Meter.h).
#pragma once

#include "core/MusicTerms/Meter.h"

#include <cstdint>

class BinaryStream;

// How a meter change is shown.
struct MeterDisplay
{
    uint8_t simpleForm = 0;   // 0 n over d, 1 n only, 2 n over a note of d
    uint8_t spare = 0;
    int8_t shift = 0;         // vertical shift of a simple meter, staff steps
    bool plus = true;         // plus signs between the parts of a combined meter

    void Reset() { *this = MeterDisplay(); }
    void Serialize(BinaryStream& s);   // 7 bytes: three bytes and a stream bool
};
