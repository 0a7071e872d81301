// WinHelpers.cpp: window placement and the library's exception record.
#include "Lib/WinHelpers.h"

#include <algorithm>
#include <cerrno>

POINT CenteredPosition(const RECT& window, const RECT& parent, bool clamp)
{
    int w = window.right - window.left;
    int h = window.bottom - window.top;
    POINT p{parent.left + (parent.right - parent.left - w) / 2, parent.top + (parent.bottom - parent.top - h) / 2};
    if (clamp)
    {
        p.x = std::max(0, p.x);
        p.y = std::max(0, p.y);
    }
    return p;
}

POINT ClampedToDesktop(const RECT& r, int dw, int dh)
{
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    POINT p{r.left, r.top};
    if (r.left < 0 && r.right < 50)
        p.x = 0;
    else if (r.right > dw && r.left > dw - 50)
        p.x = std::max(0, dw - w);
    if (r.top < 0 && r.bottom < 50)
        p.y = 0;
    else if (r.bottom > dh && r.top > dh - 50)
        p.y = std::max(0, dh - h);
    return p;
}

namespace {

RECT ParentRect(HWND window)
{
    HWND parent = GetParent(window);
    return parent ? GetWindowRect(parent) : GetDesktopRect(window);
}

}  // namespace

void CenterWindow(HWND window)
{
    POINT p = CenteredPosition(GetWindowRect(window), ParentRect(window), false);
    SetWindowPos(window, p.x, p.y);
}

void CenterWindowClamped(HWND window)
{
    POINT p = CenteredPosition(GetWindowRect(window), ParentRect(window), true);
    SetWindowPos(window, p.x, p.y);
}

void ClampToDesktop(HWND window)
{
    RECT desk = GetDesktopRect(window);
    POINT p = ClampedToDesktop(GetWindowRect(window), desk.right, desk.bottom);
    SetWindowPos(window, p.x, p.y);
}

void MakeVerticalBarRect(RECT& out, int top, int x, int bottom, int halfWidth)
{
    out = RECT{x - halfWidth, top, x + halfWidth, bottom};
}

WinException::WinException(const std::string& message, const std::string& detail, int code)
    : std::runtime_error(message), _code(code != 0 ? code : errno), _message(message), _detail(detail)
{
    errno = 0;
}
