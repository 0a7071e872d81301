// Assert.cpp: the report of a broken invariant, written before the program stops.
#include "core/diag/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Static initialisation runs on the thread that starts the program, which is
// the GUI thread. Before it has run (other files' static initialisation) no
// other thread exists yet.
std::thread::id theGuiThread;
const bool theGuiThreadKnown = (theGuiThread = std::this_thread::get_id(), true);

// Taken (and so cleared) by the first failure: a failure inside the handler stops at once.
std::atomic<AssertFailureHandler> theAssertFailureHandler{nullptr};

} // namespace

bool IsGuiThread()
{
    return !theGuiThreadKnown || std::this_thread::get_id() == theGuiThread;
}

void SetAssertFailureHandler(AssertFailureHandler handler)
{
    theAssertFailureHandler = handler;
}

void TavrinAssertFailed(const char* condition, const char* file, int line)
{
    char report[1024];
    std::snprintf(report, sizeof report, "%s:%d: internal error: assertion \"%s\" failed", file, line, condition);
    std::fprintf(stderr, "%s\n", report);
    std::fflush(stderr);
    if (AssertFailureHandler handler = theAssertFailureHandler.exchange(nullptr))
        handler(report);
    std::abort();
}
