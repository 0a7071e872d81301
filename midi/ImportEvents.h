// ImportEvents.h: the events of a MIDI track on their way into notation,
// each a chord of notes placed in a bar, and the overlap measure that the
// quantisation compares spans by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The overlap of the intervals [a, b] and [c, d] in percent of their union
// (integer division); 0 when they do not overlap or the union is empty.
int CalcCongruence(int a, int b, int c, int d);

// A run of events [iBegin, iEnd) of an ImportEventList.
struct IndexRange
{
    int iBegin = 0;
    int iEnd = 0;
    bool Empty() const { return iBegin >= iEnd; }
};

struct ImportEvent
{
    int32_t start = 0;
    int32_t duration = 0;
    int bar = -1;                  // -1 while not placed in a bar
    std::vector<uint8_t> keys;     // the chord's notes
};

class ImportEventList
{
public:
    int Count() const { return static_cast<int>(_events.size()); }
    const ImportEvent& At(int i) const { return _events.at(static_cast<size_t>(i)); }
    void Clear() { _events.clear(); }
    void Append(const ImportEvent& event) { _events.push_back(event); }
    // An event without notes, at time 0, placed in `bar`.
    void AppendMarker(int bar);

    // The events placed in `bar`: the search goes on from range.iBegin (the
    // bars only grow along the list), so a walk over all bars is linear. False
    // with an empty range at the list's end when no event lies at or after the bar.
    bool FindEventRange(int bar, IndexRange& range) const;

private:
    std::vector<ImportEvent> _events;
};
