// ThreadPriority.cpp: POSIX real-time scheduling and the Linux per-thread nice value.
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

ThreadPriorityResult RaiseCurrentThreadPriority(const ThreadPriorityRequest& request)
{
    if (request.realTime) {
        const int policy = request.firstInFirstOut ? SCHED_FIFO : SCHED_RR;
        const int low = sched_get_priority_min(policy);
        const int high = sched_get_priority_max(policy);
        if (low >= 0 && high >= low) {
            sched_param param{};
            param.sched_priority = std::clamp(request.realTimeLevel, low, high);
            if (pthread_setschedparam(pthread_self(), policy, &param) == 0)
                return ThreadPriorityResult::RealTime;
        }
    }
    if (request.niceStep == 0)
        return ThreadPriorityResult::Unchanged;
    // On Linux a nice value belongs to a thread when it is set by the thread's own id; the
    // step is taken from the nice value the program runs at.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (now == -1 && errno != 0)
        return ThreadPriorityResult::Unchanged;
    const int wanted = std::clamp(now + request.niceStep, -20, 19);
    if (wanted != now && setpriority(PRIO_PROCESS, tid, wanted) == 0)
        return ThreadPriorityResult::Nice;
    // An unprivileged user may lower a thread but not raise it beyond its limit: the
    // highest the limit allows is still better than nothing.
    if (wanted < now) {
        rlimit limit{};
        if (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            const int lowest = 20 - static_cast<int>(limit.rlim_cur);
            if (lowest < now && setpriority(PRIO_PROCESS, tid, std::max(wanted, lowest)) == 0)
                return ThreadPriorityResult::Nice;
        }
    }
    return ThreadPriorityResult::Unchanged;
}

bool CurrentThreadIsRealTime()
{
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return false;
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

bool MoveOffCallingThreadsProcessor(pthread_t helper)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0)
        return false;
    const int here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2)
        return false;
    CPU_CLR(here, &allowed);
    return pthread_setaffinity_np(helper, sizeof allowed, &allowed) == 0;
}

void SleepUntilSteady(std::chrono::steady_clock::time_point due)
{
    // The steady clock is CLOCK_MONOTONIC here, so its count is that clock's time.
    const std::chrono::nanoseconds since = due.time_since_epoch();
    if (since.count() <= 0)
        return;
    timespec at{};
    at.tv_sec = static_cast<time_t>(since.count() / 1000000000);
    at.tv_nsec = static_cast<long>(since.count() % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

PriorityInheritingMutex::PriorityInheritingMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Where the system has no priority inheritance the mutex is a plain one.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    if (pthread_mutex_init(&_mutex, &attributes) != 0) {
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
        pthread_mutex_init(&_mutex, &attributes);
    }
    pthread_mutexattr_destroy(&attributes);
}

PriorityInheritingMutex::~PriorityInheritingMutex()
{
    pthread_mutex_destroy(&_mutex);
}

void PriorityInheritingMutex::lock()
{
    pthread_mutex_lock(&_mutex);
}

void PriorityInheritingMutex::unlock()
{
    pthread_mutex_unlock(&_mutex);
}
