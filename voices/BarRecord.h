// BarRecord.h: a voice's record of one bar: first event, count, total ticks, spring, extent, stem direction.
#pragma once

#include "voices/DynDist.h"

#include <cstdint>

class BinaryStream;
class Event;

struct BarRecord
{
    // flags
    static constexpr uint8_t kChanged = 1;      // changed since the last automatic beaming
    static constexpr uint8_t kRestsStale = 2;
    static constexpr uint8_t kContentStale = 4;

    void Reset();
    void IncCount() { ++_count; _flags |= kRestsStale | kContentStale; }
    void DecCount() { --_count; _flags |= kRestsStale | kContentStale; }
    void ResetCount() { _count = 0; _flags |= kRestsStale | kContentStale; }
    void SetFlags(uint8_t f) { _flags |= f; }
    void ClearFlags(uint8_t f) { _flags &= static_cast<uint8_t>(~f); }
    bool TestFlags(uint8_t f) const { return (_flags & f) != 0; }
    bool HasOnlyRests();
    bool IsEmptyOfContent();
    bool IsSingleBarRest(Event** out) const;
    bool IsWholeBarRestOf(int n) const;
    // Total ticks, count, stem direction, auto-beam flag, a reserved byte.
    void Serialize(BinaryStream& s);

    bool _autoBeam = true;
    uint8_t _flags = kRestsStale | kContentStale;
    Event* _first = nullptr;
    bool _onlyRests = false;
    bool _emptyOfContent = false;
    int16_t _count = 0;
    int32_t _totalTicks = 0;
    DynDist _dist;
    int32_t _top = 0;
    int32_t _bottom = 0;
    uint8_t _stemDirection = 2;   // 0 up, 1 down, 2 automatic
};
