// ThreadPriorityTest.cpp: real-time scheduling and nice values of the calling thread.
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

struct Seen
{
    ThreadPriorityResult result = ThreadPriorityResult::Unchanged;
    int policy = -1;
    int level = -1;
    int nice = 0;
    bool realTime = false;
};

// Each request runs on a thread of its own, so that the test program keeps its priority.
Seen OnThread(const ThreadPriorityRequest& request)
{
    Seen seen;
    std::thread([&] {
        seen.result = RaiseCurrentThreadPriority(request);
        sched_param param{};
        pthread_getschedparam(pthread_self(), &seen.policy, &param);
        seen.level = param.sched_priority;
        seen.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        seen.realTime = CurrentThreadIsRealTime();
    }).join();
    return seen;
}

TEST(ThreadPriority, RealTimeWhereGrantedAtTheLevelAskedWithinTheSystemsRange)
{
    struct Case
    {
        bool fifo;
        int level;
        int policy;
    };
    for (const Case& c : {Case{false, 10, SCHED_RR}, Case{true, 40, SCHED_FIFO}, Case{false, 500, SCHED_RR},
                          Case{true, -3, SCHED_FIFO}}) {
        ThreadPriorityRequest request;
        request.realTime = true;
        request.firstInFirstOut = c.fifo;
        request.realTimeLevel = c.level;
        request.niceStep = -5;
        const Seen seen = OnThread(request);
        if (seen.result != ThreadPriorityResult::RealTime) {
            // Refused (no privilege): the fallback, and no real-time policy at all.
            EXPECT_EQ(seen.policy, SCHED_OTHER);
            EXPECT_FALSE(seen.realTime);
            continue;
        }
        EXPECT_EQ(seen.policy, c.policy) << c.level;
        EXPECT_TRUE(seen.realTime);
        EXPECT_EQ(seen.level, std::clamp(c.level, sched_get_priority_min(c.policy), sched_get_priority_max(c.policy)));
    }
}

TEST(ThreadPriority, NiceStepsAndNothing)
{
    const int base = getpriority(PRIO_PROCESS, 0);
    ThreadPriorityRequest lower;
    lower.niceStep = 3;   // a lower priority is always allowed
    Seen seen = OnThread(lower);
    // A process already at the lowest priority (run under `nice -n 19`) has nothing to lower.
    EXPECT_EQ(seen.result, base < 19 ? ThreadPriorityResult::Nice : ThreadPriorityResult::Unchanged);
    EXPECT_EQ(seen.nice, std::min(base + 3, 19));
    EXPECT_FALSE(seen.realTime);

    seen = OnThread(ThreadPriorityRequest{});
    EXPECT_EQ(seen.result, ThreadPriorityResult::Unchanged);
    EXPECT_EQ(seen.nice, base);
    EXPECT_EQ(seen.policy, SCHED_OTHER);
}

// The steady clock's moments are the system's monotonic clock: a sleep asked on
// another clock would end at once or years late. Never early, from now or from
// a moment past.
TEST(ThreadPriority, SleepUntilSteadyEndsAtTheMomentAskedNeverBefore)
{
    using Clock = std::chrono::steady_clock;
    for (const auto ahead : {std::chrono::milliseconds(0), std::chrono::milliseconds(3),
                             std::chrono::milliseconds(20), std::chrono::milliseconds(-5)}) {
        const Clock::time_point due = Clock::now() + ahead;
        SleepUntilSteady(due);
        EXPECT_GE(Clock::now(), due) << ahead.count() << " ms";
    }
}

// Shared by the play thread and the GUI thread: one holder at a time.
TEST(ThreadPriority, PriorityInheritingMutexLetsOneHolderInAtATime)
{
    PriorityInheritingMutex mutex;
    int inside = 0;
    int most = 0;
    long count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                const std::lock_guard<PriorityInheritingMutex> hold(mutex);
                most = std::max(most, ++inside);
                ++count;
                --inside;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(most, 1);
    EXPECT_EQ(count, 4 * 20000);
}

// A helper started from a thread allowed on several processors runs on all of
// them but the one its creator runs on; from a thread bound to one processor,
// where there is no other, it stays as it was made.
TEST(ThreadPriority, HelperMovesOffTheCreatorsProcessorWhereThereIsAnother)
{
    cpu_set_t process;
    CPU_ZERO(&process);
    ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &process))
            cpus.push_back(cpu);
    struct Row
    {
        size_t creatorCpus;
        bool moved;
    };
    for (const Row row : {Row{1, false}, Row{2, true}}) {
        if (cpus.size() < row.creatorCpus)
            GTEST_SKIP() << "the test program may run on one processor only";
        std::thread([&] {
            cpu_set_t creator;
            CPU_ZERO(&creator);
            for (size_t i = 0; i < row.creatorCpus; ++i)
                CPU_SET(cpus[i], &creator);
            ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof creator, &creator), 0);
            std::mutex gate;
            std::unique_lock<std::mutex> hold(gate);
            std::thread helper([&] { const std::lock_guard<std::mutex> wait(gate); });
            const int before = sched_getcpu();
            const bool moved = MoveOffCallingThreadsProcessor(helper.native_handle());
            const int after = sched_getcpu();
            cpu_set_t helperCpus;
            CPU_ZERO(&helperCpus);
            ASSERT_EQ(pthread_getaffinity_np(helper.native_handle(), sizeof helperCpus, &helperCpus), 0);
            hold.unlock();
            helper.join();
            EXPECT_EQ(moved, row.moved) << row.creatorCpus << " processor(s)";
            if (!row.moved) {
                EXPECT_TRUE(CPU_EQUAL(&helperCpus, &creator));
                return;
            }
            // Exactly one of the creator's two processors is left to the helper,
            // and not the one the creator ran on.
            EXPECT_EQ(CPU_COUNT(&helperCpus), 1);
            EXPECT_TRUE(CPU_ISSET(cpus[0], &helperCpus) || CPU_ISSET(cpus[1], &helperCpus));
            if (before == after) {
                EXPECT_FALSE(CPU_ISSET(before, &helperCpus));
            }
            cpu_set_t creatorAfter;
            CPU_ZERO(&creatorAfter);
            pthread_getaffinity_np(pthread_self(), sizeof creatorAfter, &creatorAfter);
            EXPECT_TRUE(CPU_EQUAL(&creatorAfter, &creator)) << "the creator's own processors changed";
        }).join();
    }
}

} // namespace
