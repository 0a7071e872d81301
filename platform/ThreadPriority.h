// ThreadPriority.h: asking the system to run the calling thread ahead of others.
#pragma once

#include <chrono>
#include <pthread.h>

struct ThreadPriorityRequest
{
    // Real-time scheduling first (round robin, or first-in-first-out when `firstInFirstOut`),
    // at `realTimeLevel` on a scale of 1 (lowest) to 99, limited to what the system offers.
    bool realTime = false;
    bool firstInFirstOut = false;
    int realTimeLevel = 1;
    // Otherwise (or when real time is refused) this step is added to the thread's nice
    // value (negative: ahead of others; 0: left as it is).
    int niceStep = 0;
};

enum class ThreadPriorityResult
{
    RealTime,   // real-time scheduling was granted
    Nice,       // the nice value was changed
    Unchanged,  // nothing was asked for, or the system refused everything (an unprivileged user)
};

// Applies the request to the calling thread. A refusal is no error: the thread keeps
// running at its normal priority.
ThreadPriorityResult RaiseCurrentThreadPriority(const ThreadPriorityRequest& request);

// Whether the calling thread runs under real-time scheduling now.
bool CurrentThreadIsRealTime();

// Keeps a helper thread just started off the processor the calling thread
// runs on, so that the two run side by side: Linux may place a new thread on
// its creator's processor while others stand idle, and it then takes turns
// with its creator there (a whole time slice of a few milliseconds) instead
// of running beside it. The helper may run on every other processor the
// process may use; nothing changes when there is no other (false).
bool MoveOffCallingThreadsProcessor(pthread_t helper);

// Sleeps until the steady clock reaches `due`, asked of the system as that
// moment rather than as an interval: a thread held up between reading the
// clock and going to sleep does not sleep the whole interval on top.
void SleepUntilSteady(std::chrono::steady_clock::time_point due);

// A mutex a real-time thread may share with normal ones: while a lower
// thread holds it and a higher one waits, the holder runs at the waiter's
// priority, so that a busy machine cannot keep the higher thread waiting for
// a holder it does not let run. Usable with std::lock_guard.
class PriorityInheritingMutex
{
public:
    PriorityInheritingMutex();
    ~PriorityInheritingMutex();
    PriorityInheritingMutex(const PriorityInheritingMutex&) = delete;
    PriorityInheritingMutex& operator=(const PriorityInheritingMutex&) = delete;

    void lock();
    void unlock();

private:
    pthread_mutex_t _mutex;
};
