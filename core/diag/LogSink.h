// LogSink.h: how core reaches the log window without knowing windows.
//
// The log window itself (its controls, its position store, its buttons) is
// built by the window library; it derives from LogSink, registers itself with
// SetLogWin while it is open and installs the opener that OpenLogWin calls.
// Without a window library (tests, console tools) no opener is installed and
// Trace writes to the debugger output (stderr).
#pragma once

#include "platform/ScopedHook.h"

#include <functional>

class LogSink
{
public:
    virtual ~LogSink() = default;
    // One text as Trace formatted it; line breaks are the text's own.
    virtual void AddText(const char* text) = 0;
};

// The open log window, or null while none is open.
LogSink* GetLogWin();
// Registers the open log window (not owned); null when it closes.
void SetLogWin(LogSink* window);

// Creates the log window on first use; does nothing when it is open already
// or when no opener is installed.
void OpenLogWin();
// Installs the function that creates the log window (it must call SetLogWin);
// an empty function removes it.
void SetLogWinOpener(std::function<void()> opener);
using ScopedLogWin = ScopedHook<&SetLogWin>;   // tests
using ScopedLogWinOpener = ScopedHook<&SetLogWinOpener>;
