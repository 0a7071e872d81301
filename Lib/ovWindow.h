// ovWindow.h: the window wrapper every window and control of the program is
// handled through, and the base of child-control wrappers.
//
// An ovWindow is a value: copying it copies the handle, and letting it go
// never destroys the window (ovWindow::Destroy does that, explicitly).
#pragma once

#include "Lib/WinHandles.h"

#include <string>

class WinSubController;

class ovWindow
{
public:
    ovWindow() = default;
    explicit ovWindow(HWND h) : _h(h) {}
    ovWindow(const ovWindow& other) : _h(other._h) {}      // a copy holds no capture
    ovWindow& operator=(const ovWindow& other) { _h = other._h; return *this; }
    virtual ~ovWindow() = default;

    // The size the window would like; 0 x 0 here, controls override it.
    virtual void GetNaturalSize(int& width, int& height);

    HWND Handle() const { return _h; }
    void SetHandle(HWND h) { _h = h; }
    operator HWND() const { return _h; }
    bool IsNull() const { return _h == nullptr; }

    std::string GetText() const;
    void SetText(const std::string& text) const { SetWindowText(_h, text); }
    void ModifyStyle(DWORD remove, DWORD add) const;
    void ModifyExStyle(DWORD remove, DWORD add) const;
    // Widens `rect` by the window's frame (nothing for child windows; the
    // decorations the window manager reports for shown top-level windows).
    void AdjustRect(RECT& rect, bool hasMenu) const;
    void SetTimer(WPARAM id, unsigned milliseconds) const { ::SetTimer(_h, id, milliseconds); }
    void KillTimer(WPARAM id) const { ::KillTimer(_h, id); }
    void Update() const { UpdateWindow(_h); }
    void Refresh() const;
    void CaptureMouse();
    void ReleaseMouse();
    int CaptureCount() const { return _captureCount; }
    void Destroy();
    ovWindow GetParent() const { return ovWindow(::GetParent(_h)); }
    RECT GetRect() const { return GetWindowRect(_h); }
    void Show(bool show = true) const { ShowWindow(_h, show); }
    void Enable(bool enable = true) const { EnableWindow(_h, enable); }
    void Move(int x, int y, int width, int height, bool repaint = true) const
    {
        MoveWindow(_h, x, y, width, height, repaint);
    }
    void SetFocus() const { ::SetFocus(_h); }

protected:
    HWND _h = nullptr;
    int _captureCount = 0;
};

// Base of every child-control wrapper: the window plus its control id.
class ovSimpleControl : public ovWindow
{
public:
    ovSimpleControl() = default;
    // Wraps an existing control; the id is read from the window.
    explicit ovSimpleControl(HWND h);
    ovSimpleControl(HWND h, int id) : ovWindow(h), _id(id) {}
    ~ovSimpleControl() override = default;

    void GetNaturalSize(int& width, int& height) override;
    int GetId() const { return _id; }

    // Routes the control's messages to `sub` first; what it leaves goes to the
    // procedure the control had before.
    void Subclass(WinSubController* sub);
    // Puts the previous procedure and user data back; nothing when the
    // control is gone.
    void Unsubclass();

protected:
    int _id = 0;
};
