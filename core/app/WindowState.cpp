// WindowState.cpp: window show state and position in the ini file.
#include "core/app/WindowState.h"

#include "core/app/AppWindow.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "core/app/Ini.h"

namespace {

// A window saved while minimised stored the mark, which lies far off every
// screen: moving there would lose the window.
bool IsMinimizedMark(const CPoint& pos)
{
    return pos.x == kMinimizedMark || pos.y == kMinimizedMark;
}

} // namespace

void SaveWindowState(const std::string& section, const AppWindow& window, bool positionOnly)
{
    SetIniSection(section);
    const int state = window.IsMaximized() ? kShowMaximized : kShowNormal;
    CRect rect = window.GetScreenRect();
    if (window.IsMinimized())
        rect = CRect(kMinimizedMark, kMinimizedMark, kMinimizedMark, kMinimizedMark);
    IniWriteInt("state", state);
    if (positionOnly)
        IniWritePoint("pos", CPoint(rect.left, rect.top));
    else
        IniWriteRect("rect", rect);
    ResetIniSection();
}

void LoadWindowState(const std::string& section, AppWindow& window, int& stateOut,
                     bool positionOnly)
{
    SetIniSection(section);
    IniReadIntDefault("state", kShowNormal, stateOut);
    if (positionOnly) {
        CPoint pos(0, 0);
        IniReadPoint("pos", pos);
        if (stateOut != kShowMaximized && !IsMinimizedMark(pos))
            window.MoveTo(pos.x, pos.y);
    } else {
        CRect rect(kMinimizedMark, kMinimizedMark, kMinimizedMark, kMinimizedMark);
        IniReadRect("rect", rect);
        const long width = static_cast<long>(rect.right) - rect.left;
        if (stateOut != kShowMaximized && width > 0)
            window.SetScreenRect(rect);
    }
    ResetIniSection();
}

void LoadWindowShowState(const std::string& section, AppWindow& window, int& stateOut)
{
    SetIniSection(section);
    IniReadIntDefault("state", kShowNormal, stateOut);
    CPoint pos(-1, -1);
    IniReadPoint("pos", pos);
    ResetIniSection();
    if (stateOut == kShowMaximized)
        return;
    if (pos.x == -1)
        window.CenterOnParent();
    else if (!IsMinimizedMark(pos))
        window.MoveTo(pos.x, pos.y);
}
