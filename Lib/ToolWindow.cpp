// ToolWindow.cpp: tool windows and their controller.
#include "Lib/ToolWindow.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinMaker.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "Lib/QtValues.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "platform/UiServices.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

std::vector<HWND>& ToolWindowRegistry()
{
    static std::vector<HWND> registry;
    return registry;
}

void EnsureToolClass()
{
    if (WindowClassDef::IsRegistered(ToolWindow::kClassName))
        return;
    WindowClassDef def(ToolWindow::kClassName, nullptr);
    def.SetClassStyle(CS_DBLCLKS);
    def.SetBackgroundSysColor(COLOR_BTNFACE);
    def.Register();
}

}  // namespace

// ---------------------------------------------------------------- helpers

int ClampWithBeep(int value, int maximum)
{
    // The tones of 300 and 600 Hz become the desktop's bell.
    if (value < 0)
    {
        TheUi().Beep();
        value = 0;
    }
    if (value > maximum)
    {
        TheUi().Beep();
        value = maximum;
    }
    return value;
}

HWND GetOwnerWindow(HWND window) { return GetParent(window); }

bool IsOwnedBy(HWND window, HWND owner) { return window == owner || GetOwnerWindow(window) == owner; }

const std::vector<HWND>& RegisteredToolWindows() { return ToolWindowRegistry(); }

void CollectToolWindows(HWND owner, std::vector<HWND>& list, bool includeOwner)
{
    list.clear();
    for (HWND h : ToolWindowRegistry())
        if (IsWindow(h) && IsOwnedBy(h, owner))
            list.push_back(h);
    if (includeOwner)
        list.push_back(owner);
}

LRESULT SyncNcActivate(HWND owner, HWND window, bool active, LPARAM other)
{
    static std::vector<HWND> windows;
    CollectToolWindows(owner, windows, true);
    HWND otherWindow = LParamToHandle(other);
    if (other != -1 && std::find(windows.begin(), windows.end(), otherWindow) != windows.end())
        active = true;
    else if (other == -1)
        other = 0;
    else
        for (HWND h : std::vector<HWND>(windows))
            if (h != window && h != otherWindow)
                SendMessage(h, WM_NCACTIVATE, active ? 1 : 0, -1);
    DefWindowProc(window, WM_NCACTIVATE, active ? 1 : 0, other);
    return 1;
}

// ---------------------------------------------------------------- controller

bool ToolWinController::OnCreate(CREATESTRUCT*)
{
    ToolWindowRegistry().push_back(_h.Handle());
    return true;
}

bool ToolWinController::OnClose()
{
    PostMessage(GetOwnerWindow(_h.Handle()), kToolWindowClosed, reinterpret_cast<WPARAM>(_h.Handle()), 0);
    return true;
}

bool ToolWinController::OnNcActivate(bool active, LPARAM lParam, LRESULT* result)
{
    *result = SyncNcActivate(GetOwnerWindow(_h.Handle()), _h.Handle(), active, lParam);
    return true;
}

bool ToolWinController::OnLButtonDown(int x, int y, unsigned)
{
    if (!IsDocked())
        SendMessage(_h.Handle(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(x, y));
    return true;
}

bool ToolWinController::OnLButtonDblclk(int x, int y, unsigned) { return OnNcLButtonDblclk(x, y, HTCAPTION); }

bool ToolWinController::OnNcLButtonDblclk(int, int, int)
{
    PostMessage(GetOwnerWindow(_h.Handle()), kToolWindowDoubleClick, reinterpret_cast<WPARAM>(_h.Handle()), 0);
    return true;
}

namespace {

bool ForwardToOwner(HWND self, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND owner = GetOwnerWindow(self);
    if (!owner)
        return true;
    SetFocus(owner);
    SendMessage(owner, msg, wParam, lParam);
    return true;
}

}  // namespace

bool ToolWinController::OnKeyDown(WPARAM vkey, LPARAM data) { return ForwardToOwner(_h.Handle(), WM_KEYDOWN, vkey, data); }
bool ToolWinController::OnKeyUp(WPARAM vkey, LPARAM data) { return ForwardToOwner(_h.Handle(), WM_KEYUP, vkey, data); }
bool ToolWinController::OnSysChar(WPARAM ch, LPARAM data) { return ForwardToOwner(_h.Handle(), WM_SYSCHAR, ch, data); }

bool ToolWinController::OnNotify(int id, NMHDR* header)
{
    if (header && header->code == TCN_SELCHANGE)
    {
        HWND owner = GetOwnerWindow(_h.Handle());
        SendMessage(owner, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
        SetFocus(owner);
    }
    return true;
}

bool ToolWinController::IsDocked() { return false; }

std::vector<std::string> ToolWinController::ContextMenuTexts(bool docked)
{
    std::vector<std::string> texts;
    texts.push_back(_7_("hide", "verbergen", "verbergen", "skjul", "d\xF6lj", "", "skr\xFDt"));
    if (docked)
        texts.push_back(_7_("set undocked", "abdocken", "losmaken", "frig\xF8r", "lossa", "", "odpojit"));
    else
        texts.push_back(_7_("set docked", "andocken", "vastzetten", "fastg\xF8r", "docka", "", "p\xF8ipojit"));
    return texts;
}

void ToolWinController::ShowContextMenu()
{
    auto texts = ContextMenuTexts(IsDocked());
    QPointer<QMenu> menu = new QMenu(WidgetOf(_h.Handle()));
    QAction* hide = menu->addAction(ToQ(texts[0]));
    QAction* dock = menu->addAction(ToQ(texts[1]));
    QAction* chosen = nullptr;
    {
        NestedLoopScope scope([menu] {
            if (menu)
                menu->close();
        });
        chosen = menu->exec(QCursor::pos());
    }
    delete menu.data();
    if (chosen == hide)
        ToggleDisplay();
    else if (chosen == dock)
        ToggleDocking();
}

// ---------------------------------------------------------------- tool window

ToolWindow::ToolWindow(const char* section) : _section(section ? section : "") {}

ToolWindow::~ToolWindow()
{
    DestroyWindow(_win.Handle());
    _win.SetHandle(nullptr);
    delete _controller;
}

void ToolWindow::LoadState()
{
    if (!*_section)
        return;
    SetIniSection(_section);
    IniReadBool("Open", _open);
    IniReadBool("Docked", _docked);
    CPoint p(_floatX, _floatY);
    IniReadPoint("Position", p);
    _floatX = p.x;
    _floatY = p.y;
    ResetIniSection();
}

void ToolWindow::SaveState()
{
    if (!*_section)
        return;
    SetIniSection(_section);
    IniWriteBool("Open", _open);
    IniWriteBool("Docked", _docked);
    RECT r = GetWindowRect(_win.Handle());
    if (!_docked && IsWindow(_win.Handle()))
    {
        _floatX = r.left;
        _floatY = r.top;
    }
    RECT desk = GetDesktopRect(_win.Handle());
    _floatX = ClampWithBeep(_floatX, desk.right - (r.right - r.left));
    _floatY = ClampWithBeep(_floatY, desk.bottom - (r.bottom - r.top));
    IniWritePoint("Position", CPoint(_floatX, _floatY));
    ResetIniSection();
}

void ToolWindow::Create(ovWindow* owner, const std::string& title, ToolWinController* controller)
{
    if (!controller)
        controller = new ToolWinController;
    if (_controller && _controller != controller)
        delete _controller;
    _controller = controller;
    _owner = owner;
    EnsureToolClass();
    ovChildMaker maker(kClassName, owner ? *owner : ovWindow(), 0);
    maker.ModifyStyle(WS_CHILD, WS_POPUP | WS_SYSMENU | _captionStyle);
    maker.ModifyExStyle(0, WS_EX_TOOLWINDOW);
    maker.SetSize(0, 0);
    _controller->_toolWindow = this;
    _win.SetHandle(maker.Create(_controller, title));
    RECT r = GetWindowRect(_win.Handle());
    RECT desk = GetDesktopRect(_win.Handle());
    _floatX = ClampWithBeep(_floatX, desk.right - (r.right - r.left));
    _floatY = ClampWithBeep(_floatY, desk.bottom - (r.bottom - r.top));
    SetWindowPos(_win.Handle(), _floatX, _floatY);
}

void ToolWindow::SetClientSize(int width, int height)
{
    if (QWidget* w = WidgetOf(_win.Handle()))
        w->resize(width, height);
}

void ToolWindow::InitialDisplay()
{
    if (_docked)
    {
        _docked = false;
        ToggleDock();
    }
    if (_open && !IsQuiet())
    {
        ShowWindow(_win.Handle(), true);
        UpdateWindow(_win.Handle());
    }
}

void ToolWindow::Show()
{
    ShowWindow(_win.Handle(), true);
    _open = true;
}

void ToolWindow::Hide()
{
    ShowWindow(_win.Handle(), false);
    _open = false;
}

void ToolWindow::Toggle()
{
    if (_open)
        Hide();
    else
        Show();
}

void ToolWindow::MoveTo(int x, int y)
{
    _placedX = x;
    _placedY = y;
    SetWindowPos(_win.Handle(), x, y);
}

void ToolWindow::ToggleDock()
{
    if (!_open)
        return;
    QWidget* w = WidgetOf(_win.Handle());
    QWidget* owner = _owner ? WidgetOf(_owner->Handle()) : nullptr;
    if (!w)
        return;
    bool visible = w->isVisible();
    ovWindow win(_win);
    if (!_docked)
    {
        RECT r = GetWindowRect(_win.Handle());
        _floatX = r.left;
        _floatY = r.top;
        win.ModifyStyle(WS_POPUP | _captionStyle, WS_CHILD);
        win.ModifyExStyle(WS_EX_TOOLWINDOW, 0);
        w->setParent(owner, Qt::Widget);
    }
    else
    {
        win.ModifyStyle(WS_CHILD, WS_POPUP | _captionStyle);
        win.ModifyExStyle(0, WS_EX_TOOLWINDOW);
        w->setParent(owner, Qt::Tool);
        w->move(_floatX, _floatY);
    }
    w->setVisible(visible);
    _docked = !_docked;
    if (_owner && _owner->Handle())
    {
        RECT client = GetClientRect(_owner->Handle());
        SendMessage(_owner->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        InvalidateRect(_owner->Handle(), nullptr, true);
    }
}
