// SmoothScroll.cpp: the smooth-scroll threads of piece view.
#include "mainwindow/SmoothScroll.h"

#include <cstdlib>

SmoothScroller::SmoothScroller(std::function<void(int)> post, std::shared_ptr<StepClock> clock)
    : _post(std::move(post)), _clock(clock ? std::move(clock) : std::make_shared<SteadyStepClock>())
{
}

SmoothScroller::~SmoothScroller()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (Running& r : _threads)
        if (r.thread.joinable())
            r.thread.join();
}

void SmoothScroller::Start(int distance)
{
    if (distance == 0)
        return;
    JoinEnded();
    auto done = std::make_shared<bool>(false);
    Running running;
    running.done = done;
    running.thread = std::thread([this, distance, done] { Run(distance, done); });
    _threads.push_back(std::move(running));
}

void SmoothScroller::Run(int distance, const std::shared_ptr<bool>& done)
{
    const int sign = distance < 0 ? -1 : 1;
    int left = std::abs(distance);
    std::unique_lock<std::mutex> lock(_mutex);
    const StepClock::TimePoint start = _clock->Now();
    int steps = 0;
    while (left > kStep && !_stop) {
        lock.unlock();
        _post(sign * kStep);
        lock.lock();
        ++steps;
        // Each step's moment counts from the start, not from the last wake-up.
        _clock->WaitUntil(lock, _wake, start + steps * kInterval, _stop);
        left -= kStep;
    }
    if (!_stop && left > 0) {
        lock.unlock();
        _post(sign * left);
        lock.lock();
    }
    *done = true;
}

void SmoothScroller::JoinEnded()
{
    std::vector<Running> still;
    for (Running& r : _threads) {
        bool ended = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ended = *r.done;
        }
        if (ended)
            r.thread.join();
        else
            still.push_back(std::move(r));
    }
    _threads = std::move(still);
}

void SmoothScroller::WaitForAll()
{
    for (Running& r : _threads)
        if (r.thread.joinable())
            r.thread.join();
    _threads.clear();
}
