// Assert.cpp: the report of a broken invariant, written before the program stops.
#include "core/diag/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Static initialisation runs on the thread that starts the program, which is
// the GUI thread. Before it has run (other files' static initialisation) no
// other thread exists yet.
std::thread::id theGuiThread;
const bool theGuiThreadKnown = (theGuiThread = std::this_thread::get_id(), true);

} // namespace

bool IsGuiThread()
{
    return !theGuiThreadKnown || std::this_thread::get_id() == theGuiThread;
}

void TavrinAssertFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: internal error: assertion \"%s\" failed\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
