// AppWindow.h: what core asks of a top-level window: its placement on the
// screen and, for the main window, running a named command.
//
// The window library's window wrapper implements it; core keeps only the
// pointer, so the application object and the window-state store build and
// test without any windowing.
#pragma once

#include "core/stream/CRect.h"

#include <string>

class AppWindow
{
public:
    virtual ~AppWindow() = default;

    virtual bool IsMaximized() const = 0;
    virtual bool IsMinimized() const = 0;
    // The window rectangle in screen coordinates.
    virtual CRect GetScreenRect() const = 0;
    // Moves the top-left corner without changing size, Z order or activation.
    virtual void MoveTo(int x, int y) = 0;
    // Moves and sizes the window and repaints it.
    virtual void SetScreenRect(const CRect& rect) = 0;
    virtual void CenterOnParent() = 0;

    // Runs the named command at once and returns when it is done (the main
    // window's command message); other windows ignore it.
    virtual void ExecuteCommand(const std::string& name) = 0;
};
