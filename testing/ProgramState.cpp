// ProgramState.cpp: the registry of program-wide state the tests put back.
#include "testing/ProgramState.h"

#include <utility>
#include <vector>

namespace {

struct Entry
{
    const char* what;
    ProgramStateCapture capture;
    ProgramStateRestore restore;
};

// A function-local list: the registrations run during static initialisation,
// in any order relative to this file.
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool AddProgramState(const char* what, ProgramStateCapture capture)
{
    Entries().push_back({what, std::move(capture), {}});
    return true;
}

void CaptureProgramState()
{
    for (Entry& e : Entries())
        e.restore = e.capture();
}

void RestoreProgramState()
{
    for (Entry& e : Entries())
        if (e.restore)
            e.restore();
}
