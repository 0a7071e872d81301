// ToolHost.h: what the tools need of the score window they work in, without
// knowing the window: its handle (for menus and dialogs), the view moves of
// the view tool, the pixel scale and a repaint. The score window implements it
// and hands itself to every tool it takes on its stack.
#pragma once

#include "Lib/WinTypes.h"

class ToolHost
{
public:
    virtual ~ToolHost() = default;

    // The window popup menus and dialogs belong to.
    virtual HWND ToolWindow() const = 0;
    // Pixels per document unit (1/100 mm) at the current zoom.
    virtual double ToolScale() const = 0;
    // The view tool: the desk follows the mouse from (x, y) in window pixels;
    // or the zoom follows the mouse's height from y; EndDrag ends both.
    virtual void BeginHandScroll(int x, int y) = 0;
    virtual void BeginZoomDrag(int y) = 0;
    virtual void EndZoomDrag() = 0;
    virtual void EndDrag() = 0;
    // Repaints the whole window.
    virtual void RedrawView() = 0;
};
