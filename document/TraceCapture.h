// TraceCapture.h: collects what Trace writes while it lives, so the dumps that
// objects write to the trace can be put into a dump text.
#pragma once

#include "core/diag/LogSink.h"

#include <string>
#include <utility>

class TraceCapture : public LogSink
{
public:
    // Takes the log window's place; the window that was open comes back at the end.
    TraceCapture() : _previous(GetLogWin()) { SetLogWin(this); }
    ~TraceCapture() override { SetLogWin(_previous); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    void AddText(const char* text) override { _text += text; }
    // The text so far; the capture starts empty again.
    std::string Take() { return std::exchange(_text, std::string()); }

private:
    LogSink* _previous;
    std::string _text;
};

// What `write` sends to the trace, as a text.
template <typename Write>
std::string CaptureTrace(Write&& write)
{
    TraceCapture capture;
    write();
    return capture.Take();
}
