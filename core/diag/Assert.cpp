// Assert.cpp: the report of a broken invariant, written before the program stops.
#include "core/diag/Assert.h"

#include <cstdio>
#include <cstdlib>

void TavrinAssertFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: internal error: assertion \"%s\" failed\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
