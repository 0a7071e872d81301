// WinHelpers.h: placing windows on the desktop, the window library's
// exception record, and small rectangle helpers.
#pragma once

#include "Lib/ovWindow.h"

#include <stdexcept>
#include <string>

// Centres the window on its parent (the desktop without one); size and Z
// order stay. May give negative coordinates.
void CenterWindow(HWND window);
// The same, with negative coordinates raised to 0.
void CenterWindowClamped(HWND window);
// Keeps at least 50 pixels of the window on the desktop: a window almost
// off an edge is moved fully back inside.
void ClampToDesktop(HWND window);
// The pure rules of the three, for a window rectangle on a desktop of
// `desktopWidth` x `desktopHeight` (origin 0, 0).
POINT CenteredPosition(const RECT& window, const RECT& parent, bool clamp);
POINT ClampedToDesktop(const RECT& window, int desktopWidth, int desktopHeight);

// The rectangle from x - halfWidth to x + halfWidth and from top to bottom.
void MakeVerticalBarRect(RECT& out, int top, int x, int bottom, int halfWidth);

// An error of the window library: a code (the last system error when 0 is
// given), a message and a detail.
class WinException : public std::runtime_error
{
public:
    WinException(const std::string& message, const std::string& detail = {}, int code = 0);
    int GetError() const { return _code; }
    const std::string& GetMessage() const { return _message; }
    const std::string& GetDetail() const { return _detail; }

private:
    int _code;
    std::string _message;
    std::string _detail;
};
