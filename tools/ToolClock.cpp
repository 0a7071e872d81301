// ToolClock.cpp: the tools' millisecond clock and its replacement for tests.
#include "tools/ToolClock.h"

#include <chrono>

namespace {

std::function<uint32_t()>& InstalledToolClock()
{
    static std::function<uint32_t()> clock;
    return clock;
}

} // namespace

uint32_t ToolTicks()
{
    if (const auto& clock = InstalledToolClock())
        return clock();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetToolClock(std::function<uint32_t()> clock)
{
    InstalledToolClock() = std::move(clock);
}

ScopedToolClock::ScopedToolClock(uint32_t start) : _now(start)
{
    SetToolClock([this] { return _now; });
}

ScopedToolClock::~ScopedToolClock()
{
    SetToolClock({});
}
