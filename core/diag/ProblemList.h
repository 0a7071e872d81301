// ProblemList.h: the problem messages that the program collects instead of
// interrupting the user, and the calls that report them.
//
// A report adds a message and sounds "Beep"; the user reads the reason later
// with the command "ShowRecentErrorMessage". The application object holds the
// list and registers it with SetProblemList; until then (and in tools without
// an application object) reports go to a program-wide list of this file.
#pragma once

#include "platform/ScopedHook.h"

#include <string>
#include <utility>
#include <vector>

class ProblemList
{
public:
    void Add(std::string message) { _problems.push_back(std::move(message)); }

    // In the order of reporting; entries are never removed while the program runs.
    const std::vector<std::string>& Messages() const { return _problems; }
    bool Empty() const { return _problems.empty(); }
    std::size_t Count() const { return _problems.size(); }
    // The newest message; "" when there is none.
    const std::string& Newest() const;

private:
    std::vector<std::string> _problems;
};

// The registered list, else the program-wide one.
ProblemList& TheProblemList();
// Registers the application's list (not owned); null goes back to the
// program-wide list.
void SetProblemList(ProblemList* list);
using ScopedProblemList = ScopedHook<&SetProblemList>;   // tests

// Adds the message and plays "Beep"; returns whether a sound was played.
// A format of at most 2048 characters is formatted with printf rules (the
// result cut to 2047 bytes); a longer one is added as it stands.
bool ReportProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, only while debug reports are on (the extended functions);
// otherwise nothing happens and the result is false.
bool DebugReportProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The application's extended-functions flag, as far as DebugReportProblem
// is concerned (off until App::Init sets it).
void SetDebugProblemReports(bool on);
using ScopedDebugProblemReports = ScopedHook<&SetDebugProblemReports>;   // tests
bool GetDebugProblemReports();
