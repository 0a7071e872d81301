// ScopedHook.h: the one shape of a hook installer for tests: install for one scope, default back at its end.
//
// Every program-wide hook is set by a function SetX(value), where an empty
// value (null pointer, empty std::function) puts back the headless default.
// Each hook's header names its installer, e.g.
//     using ScopedUi = ScopedHook<&SetUiServices>;
// and a test writes `ScopedUi ui(&recording);` instead of pairing SetX(&mine)
// with a SetX(nullptr) that a failing assertion would skip. Hooks belong to
// the GUI thread (see docs/architecture.md).
#pragma once

#include <utility>

template <auto Set>
class ScopedHook
{
public:
    template <typename Value>
    explicit ScopedHook(Value&& value)
    {
        Set(std::forward<Value>(value));
    }
    ~ScopedHook() { Set({}); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
};
