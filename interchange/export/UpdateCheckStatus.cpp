// UpdateCheckStatus.cpp: the error setter and the starts of the update-check record.
#include "interchange/export/UpdateCheckStatus.h"

#include <cstdarg>
#include <cstdio>

void UpdateCheckStatus::SetError(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    _code = kFailed;
    _errorText = text;
}

bool UpdateCheckStatus::StartManual(bool beta, bool shiftHeld)
{
    if (_code == kRunning)
        return false;
    _beta = beta;
    _code = kRunning;
    _automatic = false;
    _ignoreBuild = shiftHeld;
    return true;
}

void UpdateCheckStatus::FailDownload(const std::string& reason)
{
    SetError("%s", reason.c_str());
    _downloadFailed = true;
}
