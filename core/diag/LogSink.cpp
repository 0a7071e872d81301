// LogSink.cpp: the registration point of the log window.
#include "core/diag/LogSink.h"

#include <utility>

namespace {

LogSink* gLogWin = nullptr;

std::function<void()>& Opener()
{
    static std::function<void()> opener;
    return opener;
}

} // namespace

LogSink* GetLogWin()
{
    return gLogWin;
}

void SetLogWin(LogSink* window)
{
    gLogWin = window;
}

void OpenLogWin()
{
    if (gLogWin == nullptr && Opener())
        Opener()();
}

void SetLogWinOpener(std::function<void()> opener)
{
    Opener() = std::move(opener);
}
