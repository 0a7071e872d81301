// WinHandles.h: window handles and the calls that act on them.
//
// A handle names an entry of the window registry, which holds the Qt widget
// (weakly: a destroyed widget leaves a dead handle, so IsWindow can answer),
// the window procedure, the user-data slot, the id, the styles and the class
// name. Messages sent to a handle go to its window procedure; DefWindowProc
// lets Qt's own handling of the event run, or answers the portable defaults
// when the message did not come from a Qt event.
//
// Everything here belongs to the user-interface thread, except PostMessage,
// PostMessageText and PostQuitMessage, which any thread may call.
#pragma once

#include "Lib/WinTypes.h"

#include <string>
#include <vector>

class QWidget;

// -- the registry (Qt side)
// The widget of a live handle; null for a dead or null handle.
QWidget* WidgetOf(HWND h);
// The handle of `widget`, registered on first use with Qt's own handling as
// its window procedure; null for a null widget.
HWND HandleOf(const QWidget* widget);

// -- window state
bool IsWindow(HWND h);
LPARAM GetWindowLongPtr(HWND h, int index);
// Returns the previous value; GWLP_WNDPROC takes a WNDPROC cast to LPARAM.
LPARAM SetWindowLongPtr(HWND h, int index, LPARAM value);
std::string GetClassName(HWND h);
void SetClassName(HWND h, const std::string& className);

// -- messages
LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The procedure of windows and controls that Qt handles by itself.
LRESULT NativeWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Posting: the message is delivered later on the user-interface thread, and
// only when the window still exists then. Safe from any thread.
void PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts a message whose lParam points to a copy of `text` (zero-terminated);
// the copy lives while the handler runs, so a worker thread never hands over
// a pointer to its own memory. Handlers copy what they keep.
void PostMessageText(HWND h, UINT msg, WPARAM wParam, std::string text);
// Ends the program's message loop (and every loop nested in it) with `code`.
void PostQuitMessage(int code);

// -- windows
// Destroys the window and its children: the handles die at once, the widgets
// go once the current event is done.
bool DestroyWindow(HWND h);
// Deletes the widgets of destroyed windows now. For an owner that destroys its
// window after the message loop has ended: no loop is left to delete them.
void DeleteDestroyedWindows();
HWND GetParent(HWND h);
// The direct child with this id, or null.
HWND GetDlgItem(HWND parent, int id);
std::vector<HWND> GetChildren(HWND parent);
std::string GetWindowText(HWND h);         // Windows-1252
void SetWindowText(HWND h, const std::string& text);
void ShowWindow(HWND h, bool show);
bool IsWindowVisible(HWND h);
void EnableWindow(HWND h, bool enable);
bool IsWindowEnabled(HWND h);
// Client coordinates of the parent for child windows, screen coordinates for
// top-level ones; width and height are the outer size.
void MoveWindow(HWND h, int x, int y, int width, int height, bool repaint = true);
void SetWindowPos(HWND h, int x, int y);                  // moves without sizing
void SetWindowSize(HWND h, int width, int height);        // sizes without moving
RECT GetWindowRect(HWND h);                               // outer rectangle, screen
RECT GetClientRect(HWND h);                               // (0, 0, width, height)
POINT ClientToScreen(HWND h, POINT p);
POINT ScreenToClient(HWND h, POINT p);
POINT GetCursorPos();                                     // screen coordinates
void InvalidateRect(HWND h, const RECT* rect, bool erase);
void UpdateWindow(HWND h);
// The window draws every pixel of its client area at each paint, and its scroll bars and
// their corner draw themselves: nothing beneath it is drawn first.
void SetPaintsWholeWindow(HWND h);
HWND SetFocus(HWND h);
HWND GetFocus();
// The available desktop area of the screen that shows `h` (the primary screen
// for null).
RECT GetDesktopRect(HWND h = nullptr);

// -- mouse capture
// Only one window holds the capture; the one that loses it gets
// WM_CAPTURECHANGED with the gaining window (or null) in lParam.
HWND SetCapture(HWND h);
bool ReleaseCapture();
HWND GetCapture();

// -- dropped files (WM_DROPFILES carries an HDROP valid while the handler runs)
// Windows with WS_EX_ACCEPTFILES take dropped files.
void DragAcceptFiles(HWND h, bool accept);
std::vector<std::string> DragQueryFiles(HDROP drop);     // Windows-1252 paths
POINT DragQueryPoint(HDROP drop);                         // client coordinates

// -- timers: WM_TIMER with the id arrives every `milliseconds` until killed;
// setting an existing id restarts it.
bool SetTimer(HWND h, WPARAM id, unsigned milliseconds);
bool KillTimer(HWND h, WPARAM id);
