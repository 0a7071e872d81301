// ProblemList.cpp: the problem list and the reporting calls.
#include "core/diag/ProblemList.h"

#include "core/diag/Assert.h"
#include "core/text/BoundedFormat.h"
#include "core/app/NamedSound.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr std::size_t kProblemBuffer = 2048;

ProblemList* gRegistered = nullptr;
bool gDebugReports = false;

ProblemList& ProgramWideList()
{
    static ProblemList list;
    return list;
}

bool AddAndBeep(const char* format, va_list args)
{
    if (format == nullptr)
        format = "";
    if (std::strlen(format) <= kProblemBuffer)
        TheProblemList().Add(VFormatBounded(kProblemBuffer, format, args));
    else
        TheProblemList().Add(format);
    return PlayNamedSound("Beep");
}

} // namespace

const std::string& ProblemList::Newest() const
{
    static const std::string none;
    return _problems.empty() ? none : _problems.back();
}

ProblemList& TheProblemList()
{
    return gRegistered ? *gRegistered : ProgramWideList();
}

void SetProblemList(ProblemList* list)
{
    AssertGuiThread();
    gRegistered = list;
}

bool ReportProblem(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool played = AddAndBeep(format, args);
    va_end(args);
    return played;
}

bool DebugReportProblem(const char* format, ...)
{
    if (!gDebugReports)
        return false;
    va_list args;
    va_start(args, format);
    const bool played = AddAndBeep(format, args);
    va_end(args);
    return played;
}

void SetDebugProblemReports(bool on)
{
    gDebugReports = on;
}

bool GetDebugProblemReports()
{
    return gDebugReports;
}
