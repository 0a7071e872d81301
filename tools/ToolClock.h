// ToolClock.h: the millisecond clock the tools measure their time limits
// with (double taps, key repeats, the pause before a drag counts). It reads
// the monotonic clock; tests put their own clock in its place.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start; wraps like a 32-bit tick counter.
uint32_t ToolTicks();

// Replaces the clock (an empty function puts the monotonic clock back).
void SetToolClock(std::function<uint32_t()> clock);

// A clock a test moves by hand; installed for its scope.
class ScopedToolClock
{
public:
    explicit ScopedToolClock(uint32_t start = 1000);
    ~ScopedToolClock();
    ScopedToolClock(const ScopedToolClock&) = delete;
    ScopedToolClock& operator=(const ScopedToolClock&) = delete;

    void Advance(uint32_t ms) { _now += ms; }
    uint32_t Now() const { return _now; }

private:
    uint32_t _now;
};
