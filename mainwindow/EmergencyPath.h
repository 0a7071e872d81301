// EmergencyPath.h: the program's last act when one of its own invariants breaks
// (a failed assertion) or it faults (SIGSEGV, SIGBUS, SIGFPE): the open
// document is saved as the automatic save does, where the next start's
// restore finds it, the crash is reported on stderr and in the log, and then
// the program stops as it would have. Only the program's entry point installs
// it; tests keep the hard stop.
#pragma once

class MainCommandPool;

void InstallEmergencyPath();

// The pool whose document the emergency path saves, for the life of this
// object (the program's run); nothing is saved while none is set.
class ScopedEmergencyDocument
{
public:
    explicit ScopedEmergencyDocument(MainCommandPool* pool);
    ~ScopedEmergencyDocument();
    ScopedEmergencyDocument(const ScopedEmergencyDocument&) = delete;
    ScopedEmergencyDocument& operator=(const ScopedEmergencyDocument&) = delete;

private:
    MainCommandPool* _previous;
};

// The path itself, without the stop: saves the document (true when it was
// written) and reports `reason`. Runs once per process; later calls do nothing.
bool RunEmergencyPath(const char* reason);
