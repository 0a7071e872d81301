// SmoothScroll.h: the short-lived threads that move piece view by a bar in
// small visible steps.
//
// A thread only keeps time: each step goes to the window through the
// user-interface thread's queue (the `post` function), which applies it to
// the view and paints it. The steps fall due at fixed moments from the
// thread's start, so a late wake-up does not stretch the whole movement.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The time the steps are measured in. Tests put in one that does not wait.
class StepClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~StepClock() = default;
    virtual TimePoint Now() = 0;
    // Waits on `wake` (with `lock` held) until `deadline` or until `stop` is set.
    virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                           const bool& stop) = 0;
};

class SteadyStepClock : public StepClock
{
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const bool& stop) override
    {
        wake.wait_until(lock, deadline, [&stop] { return stop; });
    }
};

class SmoothScroller
{
public:
    // Pixels per step and the time between steps.
    static constexpr int kStep = 7;
    static constexpr std::chrono::milliseconds kInterval{6};

    // `post` hands one horizontal step (pixels, negative to the left) to the
    // user-interface thread; it is called from the scrolling threads.
    SmoothScroller(std::function<void(int)> post, std::shared_ptr<StepClock> clock);
    // Stops the threads still running (their remaining steps are dropped)
    // and waits for them.
    ~SmoothScroller();
    SmoothScroller(const SmoothScroller&) = delete;
    SmoothScroller& operator=(const SmoothScroller&) = delete;

    // A new thread scrolls `distance` pixels (negative: to the left). Threads
    // started while others run add their steps to the same view.
    void Start(int distance);
    // Waits until every thread has ended (tests; the program never waits).
    void WaitForAll();

private:
    struct Running
    {
        std::thread thread;
        std::shared_ptr<bool> done;
    };
    void Run(int distance, const std::shared_ptr<bool>& done);
    void JoinEnded();

    std::function<void(int)> _post;
    std::shared_ptr<StepClock> _clock;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::vector<Running> _threads;
};
