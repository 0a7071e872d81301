// ToolTip.h: the tooltips of one window's controls or rectangles. A tip shows
// after the mouse rested on its tool for the initial delay and goes away
// after the display time; both waits run on a timer from the tooltip timer
// service, which tests replace to fire the waits by hand.
#pragma once

#include "Lib/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib/ovWindow.h"

// A one-shot wait. GUI thread only.
class ToolTipTimer
{
public:
    virtual ~ToolTipTimer() = default;
    // Calls `fire` once after `milliseconds`; replaces a wait not yet over.
    virtual void Start(int milliseconds, std::function<void()> fire) = 0;
    virtual void Stop() = 0;
};

// Makes the timers tooltips wait with; by default Qt timers.
class ToolTipTimers
{
public:
    virtual ~ToolTipTimers() = default;
    virtual std::unique_ptr<ToolTipTimer> Make() = 0;
};

ToolTipTimers& TheToolTipTimers();
void SetToolTipTimers(ToolTipTimers* timers);   // null: the Qt timers again

class ScopedToolTipTimers
{
public:
    explicit ScopedToolTipTimers(ToolTipTimers* timers) { SetToolTipTimers(timers); }
    ~ScopedToolTipTimers() { SetToolTipTimers(nullptr); }
    ScopedToolTipTimers(const ScopedToolTipTimers&) = delete;
    ScopedToolTipTimers& operator=(const ScopedToolTipTimers&) = delete;
};

class ToolTipFilter;

class ovToolTip : public ovWindow
{
public:
    ovToolTip();
    ~ovToolTip() override;
    ovToolTip(const ovToolTip&) = delete;
    ovToolTip& operator=(const ovToolTip&) = delete;

    bool Create(void* instance, HWND parent, bool balloon);
    // The whole client area of `window` as one tool.
    bool AddTool(HWND window, const std::string& text);
    bool AddToolRect(HWND window, const RECT& rect, const std::string& text, int id);
    // Switching on also sets the delays to 800 ms before showing and 4000 ms
    // of showing.
    void Activate(bool on);
    bool IsActive() const { return _active; }
    int InitialDelay() const { return _initialDelay; }
    int DisplayTime() const { return _displayTime; }
    // The text shown at a point of `window` (client coordinates); empty for none.
    std::string TextAt(HWND window, int x, int y) const;
    // The text on the screen now; empty when no tip shows.
    std::string ShownText() const;

    static constexpr int kInitialDelay = 800;
    static constexpr int kDisplayTime = 4000;

private:
    struct Tool
    {
        HWND window;
        RECT rect;
        bool whole;
        std::string text;
        int id;
    };
    bool Watch(HWND window);

    std::vector<Tool> _tools;
    bool _active = true;
    // The common controls' own delays until Activate sets the program's.
    int _initialDelay = 500;
    int _displayTime = 5000;
    std::unique_ptr<ToolTipFilter> _filter;
};
