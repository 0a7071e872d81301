// ToolWindow.h: small windows that float above the main window or are docked
// into its client area, remember their state in the ini file and forward
// keys, tab changes and their close and double-click requests to their owner;
// and the tooltip wrapper (ToolTip.h).
#pragma once

#include "Lib/ToolTip.h"
#include "Lib/WinController.h"

#include <string>
#include <vector>

class ToolWindow;

// Posted to the owner: the user closed the tool window (wParam: its handle).
constexpr UINT kToolWindowClosed = WM_USER + 105;
// Posted to the owner: a double click on the caption or the free client area.
constexpr UINT kToolWindowDoubleClick = WM_USER + 102;

class ToolWinController : public WinController
{
public:
    bool OnCreate(CREATESTRUCT* create) override;
    bool OnClose() override;
    bool OnNcActivate(bool active, LPARAM lParam, LRESULT* result) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonDblclk(int x, int y, unsigned keys) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;
    bool OnKeyUp(WPARAM vkey, LPARAM keyData) override;
    bool OnSysChar(WPARAM ch, LPARAM keyData) override;
    bool OnNotify(int id, NMHDR* header) override;
    bool OnNcLButtonDblclk(int x, int y, int hitTest) override;

    virtual bool IsDocked();
    virtual void ToggleDocking() {}
    virtual void ToggleDisplay() {}

    // The right-click menu: "hide" and "set docked"/"set undocked".
    void ShowContextMenu();
    // The menu's texts in the program language (hide, then the docking item).
    static std::vector<std::string> ContextMenuTexts(bool docked);

    ToolWindow* _toolWindow = nullptr;
};

class ToolWindow
{
public:
    static constexpr const char* kClassName = "OVTOOLPOPUP";

    explicit ToolWindow(const char* section);
    ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    void LoadState();
    void SaveState();
    // Creates the window; takes `controller` (a plain one when null).
    void Create(ovWindow* owner, const std::string& title, ToolWinController* controller = nullptr);
    void SetCaption(bool on) { _captionStyle = on ? DWORD(WS_CAPTION) : 0u; }
    void SetClientSize(int width, int height);
    void InitialDisplay();
    void Show();
    void Hide();
    void Toggle();
    void MoveTo(int x, int y);
    void ToggleDock();

    HWND Handle() const { return _win.Handle(); }
    bool IsDocked() const { return _docked; }
    bool IsOpen() const { return _open; }
    int FloatingX() const { return _floatX; }
    int FloatingY() const { return _floatY; }
    void SetDocked(bool docked) { _docked = docked; }
    void SetOpen(bool open) { _open = open; }
    void SetFloatingPosition(int x, int y) { _floatX = x; _floatY = y; }
    ToolWinController* Controller() const { return _controller; }

private:
    ovWindow _win;
    ovWindow* _owner = nullptr;
    ToolWinController* _controller = nullptr;   // owned
    int _floatX = 130;
    int _floatY = 100;
    int _placedX = 0;
    int _placedY = 0;
    bool _docked = true;
    bool _open = true;
    DWORD _captionStyle = WS_CAPTION;
    const char* _section;
};

HWND GetOwnerWindow(HWND window);
bool IsOwnedBy(HWND window, HWND owner);
void CollectToolWindows(HWND owner, std::vector<HWND>& list, bool includeOwner);
// The tool windows registered so far (handles of destroyed ones stay).
const std::vector<HWND>& RegisteredToolWindows();
LRESULT SyncNcActivate(HWND owner, HWND window, bool active, LPARAM other);
// Holds a value inside 0 to maximum, with a tone for each side it crosses.
int ClampWithBeep(int value, int maximum);
