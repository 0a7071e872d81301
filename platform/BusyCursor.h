// BusyCursor.h: the wait cursor shown while a long file operation runs.
//
// Model code creates a BusyCursor for the length of the work. The windowed
// program installs the hook that shows and takes down the cursor; without a
// hook (batch runs, tests) the object does nothing. Nested objects show the
// cursor once: it goes when the outermost one ends.
#pragma once

#include "platform/ScopedHook.h"

// Called with true when the first BusyCursor starts and false when the last ends.
using BusyCursorHook = void (*)(bool busy);

namespace busy_cursor_detail {
inline BusyCursorHook hook = nullptr;
inline int depth = 0;
} // namespace busy_cursor_detail

// Installs `hook` (nullptr: no cursor is shown). GUI thread only.
inline void SetBusyCursorHook(BusyCursorHook hook)
{
    busy_cursor_detail::hook = hook;
}
using ScopedBusyCursorHook = ScopedHook<&SetBusyCursorHook>;

class BusyCursor
{
public:
    BusyCursor()
    {
        if (busy_cursor_detail::depth++ == 0 && busy_cursor_detail::hook)
            busy_cursor_detail::hook(true);
    }
    ~BusyCursor()
    {
        if (--busy_cursor_detail::depth == 0 && busy_cursor_detail::hook)
            busy_cursor_detail::hook(false);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
