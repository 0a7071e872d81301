// ThreadPriority.h: asking the system to run the calling thread ahead of others.
#pragma once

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
