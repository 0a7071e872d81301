// WinController.h: the controller of a window: one virtual handler per
// message, and the dispatch that unpacks each message into its handler.
//
// A handler returns true when it handled the message; false lets the default
// handling run (Qt's own for messages that came from Qt events). The slot
// order below is the protocol; keep it.
#pragma once

#include "Lib/ovWindow.h"

class WinController
{
public:
    WinController() = default;
    WinController(const WinController&) = delete;
    WinController& operator=(const WinController&) = delete;
    // Tears the object down only; the window stays (its owner destroys it).
    virtual ~WinController();

    virtual bool OnCreate(CREATESTRUCT* create);
    // WM_CLOSE always counts as handled: a window closes only when its
    // controller destroys it.
    virtual bool OnClose();
    virtual bool OnActivate(int state, bool minimized, ovWindow other);
    virtual bool OnNcActivate(bool active, LPARAM lParam, LRESULT* result);
    virtual bool OnEnable(bool enabled);
    virtual bool OnSetFocus(ovWindow lost);
    virtual bool OnKillFocus(ovWindow gets);
    virtual bool OnSize(int width, int height, int sizeType);
    virtual bool OnPaint();
    virtual bool OnEraseBkgnd(HDC dc);
    virtual bool OnCommand(int id, bool fromAccelerator);
    virtual bool OnControl(ovWindow control, int id, int notifyCode);
    virtual bool OnInitPopup(HMENU menu, int index);
    virtual bool OnEnterIdle();
    virtual bool OnInitSysPopup(HMENU menu, int index);
    virtual bool OnMenuSelect(int item, int flags, HMENU menu);
    virtual bool OnMouseMove(int x, int y, unsigned keys);
    virtual bool OnLButtonDown(int x, int y, unsigned keys);
    virtual bool OnLButtonDblclk(int x, int y, unsigned keys);
    virtual bool OnLButtonUp(int x, int y, unsigned keys);
    virtual bool OnRButtonDown(int x, int y, unsigned keys);
    virtual bool OnRButtonDblclk(int x, int y, unsigned keys);
    virtual bool OnRButtonUp(int x, int y, unsigned keys);
    virtual bool OnCaptureChanged(ovWindow gains);
    virtual bool OnKeyDown(WPARAM vkey, LPARAM keyData);
    virtual bool OnKeyUp(WPARAM vkey, LPARAM keyData);
    virtual bool OnChar(WPARAM ch, LPARAM keyData);
    virtual bool OnSysChar(WPARAM ch, LPARAM keyData);
    virtual bool OnHScroll(int code);
    virtual bool OnVScroll(int code);
    // `delta` in units of 120 per notch; x and y in screen coordinates.
    virtual bool OnMouseWheel(int delta, int x, int y, WPARAM wParam);
    virtual bool OnReserved();
    virtual bool OnNotify(int id, NMHDR* header);
    virtual bool OnTimer(WPARAM id);
    virtual bool OnMidiInData();
    virtual bool OnDropFiles(HDROP drop);
    virtual bool OnNcLButtonDown(int x, int y, int hitTest);
    virtual bool OnNcLButtonDblclk(int x, int y, int hitTest);
    virtual bool OnMouseLeave();
    // The horizontal wheel; Dispatch does not route WM_MOUSEHWHEEL, the Qt
    // host calls this directly (same arguments as OnMouseWheel).
    virtual bool OnMouseHWheel(int delta, int x, int y, WPARAM wParam);
    virtual bool OnDrawItem(DRAWITEMSTRUCT* item);
    // WM_USER to 0x6000: counts as handled only when the handler returns
    // true and sets *handled to non-zero.
    virtual bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int* handled);
    // Reflected notifications of the control a sub-controller subclasses.
    // *status starts at 1: leave it 1 to let the parent's handler run, 0 when
    // consumed, anything else for "not handled, parent skipped".
    virtual bool OnReflectNotify(NMHDR* header, int* status);
    virtual bool OnReflectCommand(HWND control, int id, int notifyCode, int* status);
    virtual bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status);
    virtual bool OnReflectMeasureItem(MEASUREITEMSTRUCT* item, int* status);
    virtual bool OnDeviceChange(WPARAM event);
    virtual bool OnQueryEndSession(LPARAM lParam, LRESULT* result);
    virtual bool OnEndSession(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Unpacks the message into its handler; true when it counts as handled,
    // with the answer in *result.
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The window procedure of the program's own window classes.
    static LRESULT WindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

    ovWindow _h;   // the window this controller handles
};

// The controller of a subclassed control (owner-drawn and special controls).
class WinSubController : public WinController
{
public:
    static LRESULT WindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

    WNDPROC _prevProc = nullptr;   // the control's procedure before subclassing
    LPARAM _prevUserData = 0;      // its user data before subclassing
};

// The sub-controller in a window's user-data slot, or null.
WinSubController* SubControllerOf(HWND h);
