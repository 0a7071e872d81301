// WindowState.h: saving and restoring a window's show state and position in
// a section of the ini file chosen by the caller ("WindowPos", "LogWinPos").
#pragma once

#include <string>

class AppWindow;

// Show states as stored in "state".
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowNormal = 5;
// Each value of a rectangle stored for a minimised window.
inline constexpr int kMinimizedMark = -2147483648;

// Writes "state" (3 maximised, else 5), then "pos" (the top-left corner) when
// positionOnly is set, else "rect" (screen coordinates). A minimised window
// writes the mark for all four values.
void SaveWindowState(const std::string& section, const AppWindow& window, bool positionOnly);

// Reads "state" (default 5) into stateOut. With positionOnly it reads "pos"
// (default 0, 0) and moves the window there; else "rect" (default: the mark)
// and moves and sizes the window to it. Nothing moves when the state is 3,
// when the stored width is not positive, or when the stored corner is the
// mark of a minimised window. The caller shows the window with stateOut.
void LoadWindowState(const std::string& section, AppWindow& window, int& stateOut,
                     bool positionOnly);

// Reads "state" (default 5) and "pos" (default -1, -1); unless the state is 3
// the window is centred on its parent when x is -1, else moved to the point
// (but never to the mark of a minimised window).
void LoadWindowShowState(const std::string& section, AppWindow& window, int& stateOut);
