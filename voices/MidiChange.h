// MidiChange.h: the MIDI changes (volume, program, bank, transposition) sent when an event is played.
#pragma once

#include <cstdint>

struct MidiChange
{
    uint8_t volume = 0xD0;    // bit 7 set: not set; bits 0-6 the value
    uint8_t program = 0x80;   // bit 7 set: not set
    uint8_t bank = 0x80;      // bit 7 set: not set; only meaningful with a program
    int8_t transpose = 127;   // semitones; 127 none

    void Reset() { *this = MidiChange(); }
    bool IsSet() const { return !(volume & 0x80) || !(program & 0x80) || !(bank & 0x80) || transpose != 127; }
    friend bool operator==(const MidiChange&, const MidiChange&) = default;
};
