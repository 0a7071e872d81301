// MessageLoop.h: the program's message loop, the nested loops inside it, and
// how exceptions thrown by handlers reach the code that ran the loop.
//
// A handler that throws while Qt delivers an event cannot let the exception
// pass through Qt. The host catches it, keeps it, and ends every running
// loop; each loop rethrows it when it returns, so it travels on as if it had
// passed through the loops: to the handler that opened a nested loop, and
// finally out of MessageLoop::Pump.
#pragma once

#include <exception>
#include <functional>

class MessageLoop
{
public:
    // Runs until PostQuitMessage and returns its code; rethrows an exception
    // that a handler threw.
    int Pump();

    static constexpr const char* kLoopError = "Error in the Windows message loop";
};

// Runs `fn`, which Qt called: an exception is kept and every loop ended.
// Returns false when `fn` threw.
bool CallGuarded(const std::function<void()>& fn);
// The kept exception, taken out (null when none).
std::exception_ptr TakePendingException();
// Rethrows the kept exception, if any.
void RethrowPendingException();
// How many loops run now (the program's and the nested ones).
int LoopDepth();
// Lets every window handle what waits for it (moves, shows, paints) now.
void ProcessPendingMessages();

// Marks a nested loop that is not ours (a modal dialog's, a popup menu's):
// `quit` ends it when a handler throws; the scope rethrows the kept exception
// when it ends.
class NestedLoopScope
{
public:
    explicit NestedLoopScope(std::function<void()> quit);
    ~NestedLoopScope() noexcept(false);
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;
};

// A nested loop of our own (quick popups, waiting for a window to close).
class NestedLoop
{
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
    // Runs until Quit; returns Quit's code; rethrows a handler's exception.
    int Exec();
    void Quit(int code);
    bool IsRunning() const;

private:
    struct Impl;
    Impl* _impl;
};

// The hourglass cursor while a long operation runs; RefreshCursor ends it.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor() = default;
};
void RefreshCursor();
