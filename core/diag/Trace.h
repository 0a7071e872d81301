// Trace.h: the diagnostic channels: Trace (log window or debugger output),
// TraceLine (the start-up trace file) and WriteLog (the dated log file).
//
// Every channel formats with printf rules into a bounded buffer; a text that
// does not fit is cut. Texts are the current language's 8-bit texts (a path
// goes in as PathForMessage gives it); what reaches stderr and the files is
// UTF-8, Czech converted from Windows-1250. The log window and the debug
// output hook get the 8-bit text. The file channels open and close their file for each
// line and lose the line silently when the file cannot be opened.
#pragma once

#include "platform/ScopedHook.h"

#include <ctime>
#include <functional>
#include <string>

// Formatted into at most 2047 bytes; to the log window when it is open
// (LogSink.h), else to the debugger output.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceInt(const char* format, int n);
void TraceDouble(const char* format, double x);
// The label (at most 241 characters, taken as text, never as a format) and
// "(x,y)=(x,y)\n".
void TracePoint(const char* label, int x, int y);
// The whole text as it is, however long: it goes out in pieces that each fit Trace's buffer.
void TraceWhole(const std::string& text);

// Appends the formatted text (at most 4095 bytes) to the trace file; nothing
// happens while no trace file is set. Callers test IsTraceLineOn() first when
// building the text costs anything.
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool IsTraceLineOn();

// Appends "yyyy-mm-dd,hh:mm'ss: " and the formatted text (at most 4095 bytes)
// to "Tavrin_yyyy-mm-dd.log" in the log folder; no line break is added.
void WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The trace file, the log folder and the log files by path: core/diag/TraceFiles.h.

// The local time that WriteLog reads (for tests); an empty function restores
// the system clock.
void SetLocalTimeSource(std::function<std::tm()> source);
std::tm LocalTimeNow();

// Where Trace writes while no log window is open (for tests); an empty
// function restores stderr.
void SetDebugOutput(std::function<void(const char* text)> output);

// Installers for one scope (tests): the default comes back at the scope's end.
using ScopedLocalTimeSource = ScopedHook<&SetLocalTimeSource>;
using ScopedDebugOutput = ScopedHook<&SetDebugOutput>;
