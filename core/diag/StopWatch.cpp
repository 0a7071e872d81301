// StopWatch.cpp: steady-clock stopwatch.
#include "core/diag/StopWatch.h"

#include "core/diag/Trace.h"

#include <chrono>
#include <limits>

namespace {

StopWatch::TickSource gTickSource = nullptr;

uint64_t Reading()
{
    if (gTickSource != nullptr)
        return gTickSource();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace

StopWatch::StopWatch(const char* format, bool enabled)
    : _enabled(enabled), _format(format)
{
    _start = Reading();
    const uint64_t second = Reading();
    _overhead = second - _start;
    _start = Reading();
}

void StopWatch::Start()
{
    _start = Reading();
}

uint64_t StopWatch::Elapsed()
{
    _now = Reading();
    // A reading cheaper than the one measured must not wrap round.
    const uint64_t span = _now - _start;
    return span > _overhead ? span - _overhead : 0;
}

void StopWatch::Report()
{
    if (!_enabled)
        return;
    const uint64_t elapsed = Elapsed();
    if (_format != nullptr && *_format != '\0')
        TraceInt(_format, CyclesToMilliseconds(elapsed));
}

void StopWatch::SetTickSource(TickSource source)
{
    gTickSource = source;
}

int CyclesToMilliseconds(uint64_t ticks)
{
    const uint64_t ms = ticks / 1000000;
    return ms > static_cast<uint64_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(ms);
}
