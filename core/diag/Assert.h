// Assert.h: TAVRIN_ASSERT guards our own invariants. It stays on in Debug and
// test builds (TAVRIN_CHECKED) whatever NDEBUG says, and costs nothing in a
// release build. Bad input is never asserted: it throws a typed error.
#pragma once

[[noreturn]] void TavrinAssertFailed(const char* condition, const char* file, int line);

// What the program does after a failed assertion has been reported and before
// it stops: its emergency save. Unset (the default, and in tests) the stop is
// immediate. The handler runs once; a failure inside it stops at once.
using AssertFailureHandler = void (*)(const char* report);
void SetAssertFailureHandler(AssertFailureHandler handler);

#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
#define TAVRIN_ASSERT(condition) \
    ((condition) ? (void)0 : TavrinAssertFailed(#condition, __FILE__, __LINE__))
#else
#define TAVRIN_ASSERT(condition) ((void)0)
#endif

// The model and the program-wide hooks belong to the GUI thread (the thread
// that starts the program); only Trace and WriteLog may be called from any
// thread. AssertGuiThread checks that rule where it is on, as TAVRIN_ASSERT.
bool IsGuiThread();
#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
#define AssertGuiThread() TAVRIN_ASSERT(IsGuiThread())
#else
#define AssertGuiThread() ((void)0)
#endif
