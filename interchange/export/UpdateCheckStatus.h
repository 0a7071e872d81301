// UpdateCheckStatus.h: the state and results of the update check, handed
// from the check's worker to the main window.
#pragma once

#include <cstdint>
#include <string>

struct UpdateCheckStatus
{
    // -1 no check yet; 200 running; 1 an update is offered; 100 failed
    // (_errorText says why); 2 dealt with; any other: no update offered.
    static constexpr int32_t kNone = -1, kRunning = 200, kOffered = 1, kFailed = 100, kDone = 2;

    int32_t _code = kNone;
    std::string _offerText;
    std::string _updateLocation;
    std::string _errorText;
    bool _beta = false;
    bool _automatic = false;
    bool _ignoreBuild = false;
    bool _downloadFailed = false;   // the failure was the download's (an automatic check keeps quiet about it)

    // The failure with its reason: _code 100 and the text, whatever they held.
    // The text is formatted printf-style; callers pass outside text only as
    // an argument of "%s", never as the format.
    void SetError(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // A manual start: refused (false, nothing changed) while a check runs.
    bool StartManual(bool beta, bool shiftHeld);
    // The end of a check whose information could not be fetched: it failed
    // with the reason, so the running state ends and later starts are taken.
    void FailDownload(const std::string& reason);
};
