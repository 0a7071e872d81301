// StopWatch.h: a stopwatch for the timing traces of loading, formatting,
// painting and playing.
//
// Readings are steady-clock nanoseconds; the cost of one reading, measured
// when the watch is built, is taken off every elapsed time.
#pragma once

#include "platform/ScopedHook.h"

#include <cstdint>

class StopWatch
{
public:
    // `format` is the trace format of Report (one int: milliseconds); it is
    // not copied. A disabled watch reports nothing.
    StopWatch(const char* format, bool enabled);

    void Start();
    // Time since the start (less the reading cost), in nanoseconds.
    uint64_t Elapsed();
    // When enabled and the format is not empty: TraceInt(format, milliseconds).
    void Report();

    // The readings the watches take (for tests); null restores the steady clock.
    using TickSource = uint64_t (*)();
    static void SetTickSource(TickSource source);

    uint64_t _start = 0;
    uint64_t _now = 0;
    uint64_t _overhead = 0;
    bool _enabled = false;
    const char* _format = nullptr;
};
using ScopedTickSource = ScopedHook<&StopWatch::SetTickSource>;   // tests

// Stopwatch readings (nanoseconds) as whole milliseconds.
int CyclesToMilliseconds(uint64_t ticks);
