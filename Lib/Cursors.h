// Cursors.h: the mouse cursor of a window by its numeric id: 0 the arrow,
// 1 to 32000 the program's own cursors, above that the system's predefined
// ones (32512 the arrow, 32513 the text beam, 32649 the hand, ...).
#pragma once

#include "Lib/WinTypes.h"

// System cursor ids as the tools name them.
inline constexpr int kCursorArrow = 32512;
inline constexpr int kCursorIBeam = 32513;
inline constexpr int kCursorWait = 32514;
inline constexpr int kCursorCross = 32515;
inline constexpr int kCursorSizeAll = 32646;
inline constexpr int kCursorNo = 32648;
inline constexpr int kCursorHand = 32649;

// Sets the cursor shown over the window (nothing for a dead handle). The
// program's own cursor images are not drawn yet: their ids show the cross,
// the shape the tools' pointers are closest to.
void SetWindowCursor(HWND window, int id);
// The id last set on the window with SetWindowCursor; 0 when none.
int GetWindowCursorId(HWND window);
