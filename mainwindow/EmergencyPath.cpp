// EmergencyPath.cpp: the emergency save on a failed assertion or a fatal signal.
//
// Saving after a fault is not async-signal-safe: the heap or the document may
// be what broke. It is still the user's best chance to keep the work, and it
// runs once: a second failure inside it stops the program at once.
#include "mainwindow/EmergencyPath.h"

#include "core/diag/Assert.h"
#include "core/diag/Trace.h"
#include "mainwindow/MainCommandPool.h"
#include "platform/FatalSignals.h"

#include <atomic>
#include <cstdio>

namespace {

MainCommandPool* gEmergencyPool = nullptr;
std::atomic<bool> gEmergencyRan{false};

void LastCall(const char* reason)
{
    RunEmergencyPath(reason);
}

} // namespace

ScopedEmergencyDocument::ScopedEmergencyDocument(MainCommandPool* pool) : _previous(gEmergencyPool)
{
    gEmergencyPool = pool;
}

ScopedEmergencyDocument::~ScopedEmergencyDocument()
{
    gEmergencyPool = _previous;
}

bool RunEmergencyPath(const char* reason)
{
    if (gEmergencyRan.exchange(true))
        return false;
    bool saved = false;
    if (gEmergencyPool) {
        try {
            saved = gEmergencyPool->SaveDocument(true);
        } catch (...) {
            saved = false;
        }
    }
    std::fprintf(stderr, "tavrin: %s; %s\n", reason,
                 saved ? "the document was saved and is offered again at the next start"
                       : "no changed document was saved");
    std::fflush(stderr);
    WriteLog("Tavrin crashed: %s; document %s\n", reason, saved ? "saved for the next start" : "not saved");
    return saved;
}

void InstallEmergencyPath()
{
    SetAssertFailureHandler(&LastCall);
    InstallFatalSignalHandler(&LastCall);
}
