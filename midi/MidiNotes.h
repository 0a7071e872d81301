// MidiNotes.h: note-on and note-off events paired into notes with a duration.
#pragma once

#include "midi/MidiEvent.h"

#include <cstdint>
#include <map>
#include <vector>

struct MidiNote
{
    int32_t start = 0;
    int32_t duration = 0;   // 0 until the note has ended
    uint8_t key = 0;
    uint8_t velocity = 0;
};

// A queue of at most eight values, oldest first.
class Fifo
{
public:
    static constexpr int kCapacity = 8;
    void Push(int value);   // throws std::runtime_error "capacity exceeded" when full
    int Pop();              // throws std::runtime_error "out of range (fifo)" when empty
    bool Empty() const { return _count == 0; }
    bool Full() const { return _count == kCapacity; }
    int Size() const { return _count; }
    void Clear() { _count = 0; }

private:
    int32_t _count = 0;
    int32_t _values[kCapacity] = {};
};

// Notes in the order of their note-ons, from events in absolute times. A ninth
// sounding note of one key is dropped, a note-off without a sounding note ignored
// (both traced); notes that never end or last 0 ticks are left out.
void PairNotes(const std::vector<MidiEvent>& events, std::vector<MidiNote>& notes);
void DropUnendedNotes(std::vector<MidiNote>& notes);
// Gap between consecutive onsets -> count; a chord (gap below 1) counts the previous gap again.
void AddOnsetGaps(const std::vector<MidiNote>& notes, std::map<int, int>& histogram);
// weights[key mod 12] grows per note: mode 0 by one, 1 by 127 - key, 2 by the velocity,
// 3 by (127 - key) x velocity / 100.
void AddPitchClassWeights(const std::vector<MidiNote>& notes, std::vector<int>& weights, int mode);
