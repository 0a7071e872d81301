// SmoothScrollTest.cpp: the steps of the smooth-scroll threads, their moments
// and stopping them, on a clock that does not wait.
#include "mainwindow/SmoothScroll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Notes the moments waited for; wakes `late` after each, or not before it is
// released when `hold` is set (the waits then end only by a stop).
class ScriptedClock : public StepClock
{
public:
    TimePoint Now() override { return now; }
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const bool& stop) override
    {
        deadlines.push_back(deadline);
        ++waits;
        if (hold)
            wake.wait(lock, [&stop] { return stop; });
        now = deadline + late;
    }
    TimePoint now{};
    std::chrono::milliseconds late{0};
    bool hold = false;
    std::vector<TimePoint> deadlines;
    std::atomic<int> waits{0};
};

struct Steps
{
    std::mutex mutex;
    std::vector<int> posted;
    std::function<void(int)> Post()
    {
        return [this](int dx) {
            std::lock_guard<std::mutex> lock(mutex);
            posted.push_back(dx);
        };
    }
};

} // namespace

TEST(SmoothScroll, StepsOfSevenPixelsWithAWaitBetweenAndTheRestLast)
{
    struct Case
    {
        int distance;
        std::vector<int> steps;
    };
    const std::vector<Case> cases = {
        {8, {7, 1}},           // one step, a wait, one pixel
        {7, {7}},              // one step and no wait
        {14, {7, 7}},
        {1, {1}},
        {-15, {-7, -7, -1}},   // to the left
        {0, {}},               // nothing, and no thread
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Steps steps;
        auto clock = std::make_shared<ScriptedClock>();
        clock->late = std::chrono::milliseconds(5);
        {
            SmoothScroller scroller(steps.Post(), clock);
            scroller.Start(c.distance);
            scroller.WaitForAll();
        }
        EXPECT_EQ(steps.posted, c.steps);
        ASSERT_EQ(clock->deadlines.size(), c.steps.empty() ? 0u : c.steps.size() - 1);
        // Every moment counts from the start: a wake-up 5 ms late does not
        // move the next moment.
        for (size_t k = 0; k < clock->deadlines.size(); ++k)
            EXPECT_EQ(clock->deadlines[k] - StepClock::TimePoint{}, std::chrono::milliseconds(6 * (k + 1)));
    }
}

TEST(SmoothScroll, AScrollerThatGoesAwayStopsItsThreadsAndDropsTheirRest)
{
    Steps steps;
    auto clock = std::make_shared<ScriptedClock>();
    clock->hold = true;
    {
        SmoothScroller scroller(steps.Post(), clock);
        scroller.Start(70);
        while (clock->waits.load() == 0)
            std::this_thread::yield();
    }
    // One step went out before the first wait; the other nine never do.
    EXPECT_EQ(steps.posted, (std::vector<int>{7}));
}
