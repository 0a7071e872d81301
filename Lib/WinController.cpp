// WinController.cpp: the dispatch of messages to handlers, reflection of
// child notifications, and the window procedures of controllers.
#include "Lib/WinController.h"

#include <algorithm>

WinController::~WinController() = default;

bool WinController::OnCreate(CREATESTRUCT*) { return false; }
bool WinController::OnClose() { return false; }
bool WinController::OnActivate(int, bool, ovWindow) { return false; }
bool WinController::OnNcActivate(bool, LPARAM, LRESULT*) { return false; }
bool WinController::OnEnable(bool) { return false; }
bool WinController::OnSetFocus(ovWindow) { return false; }
bool WinController::OnKillFocus(ovWindow) { return false; }
bool WinController::OnSize(int, int, int) { return false; }
bool WinController::OnPaint() { return false; }
bool WinController::OnEraseBkgnd(HDC) { return false; }
bool WinController::OnCommand(int, bool) { return false; }
bool WinController::OnControl(ovWindow, int, int) { return false; }
bool WinController::OnInitPopup(HMENU, int) { return false; }
bool WinController::OnEnterIdle() { return false; }
bool WinController::OnInitSysPopup(HMENU, int) { return false; }
bool WinController::OnMenuSelect(int, int, HMENU) { return false; }
bool WinController::OnMouseMove(int, int, unsigned) { return false; }
bool WinController::OnLButtonDown(int, int, unsigned) { return false; }
bool WinController::OnLButtonDblclk(int, int, unsigned) { return false; }
bool WinController::OnLButtonUp(int, int, unsigned) { return false; }
bool WinController::OnRButtonDown(int, int, unsigned) { return false; }
bool WinController::OnRButtonDblclk(int, int, unsigned) { return false; }
bool WinController::OnRButtonUp(int, int, unsigned) { return false; }
bool WinController::OnCaptureChanged(ovWindow) { return false; }
bool WinController::OnKeyDown(WPARAM, LPARAM) { return false; }
bool WinController::OnKeyUp(WPARAM, LPARAM) { return false; }
bool WinController::OnChar(WPARAM, LPARAM) { return false; }
bool WinController::OnSysChar(WPARAM, LPARAM) { return false; }
bool WinController::OnHScroll(int) { return false; }
bool WinController::OnVScroll(int) { return false; }
bool WinController::OnMouseWheel(int, int, int, WPARAM) { return false; }
bool WinController::OnReserved() { return false; }
bool WinController::OnNotify(int, NMHDR*) { return false; }
bool WinController::OnTimer(WPARAM) { return false; }
bool WinController::OnMidiInData() { return false; }
bool WinController::OnDropFiles(HDROP) { return false; }
bool WinController::OnNcLButtonDown(int, int, int) { return false; }
bool WinController::OnNcLButtonDblclk(int, int, int) { return false; }
bool WinController::OnMouseLeave() { return false; }
bool WinController::OnMouseHWheel(int, int, int, WPARAM) { return false; }
bool WinController::OnDrawItem(DRAWITEMSTRUCT*) { return false; }
bool WinController::OnUserMessage(UINT, WPARAM, LPARAM, int*) { return false; }
bool WinController::OnReflectNotify(NMHDR*, int*) { return false; }
bool WinController::OnReflectCommand(HWND, int, int, int*) { return false; }
bool WinController::OnReflectDrawItem(DRAWITEMSTRUCT*, int*) { return false; }
bool WinController::OnReflectMeasureItem(MEASUREITEMSTRUCT*, int*) { return false; }
bool WinController::OnDeviceChange(WPARAM) { return false; }
bool WinController::OnQueryEndSession(LPARAM, LRESULT*) { return false; }
bool WinController::OnEndSession(WPARAM, LPARAM, LRESULT*) { return false; }

WinSubController* SubControllerOf(HWND h)
{
    return h ? reinterpret_cast<WinSubController*>(GetWindowLongPtr(h, GWLP_USERDATA)) : nullptr;
}

namespace {

int SignedLow(LPARAM v) { return GET_X_LPARAM(v); }
int SignedHigh(LPARAM v) { return GET_Y_LPARAM(v); }
int Low(WPARAM v) { return LOWORD(v); }
int High(WPARAM v) { return HIWORD(v); }

}  // namespace

bool WinController::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto x = SignedLow(lParam);
    auto y = SignedHigh(lParam);
    auto keys = static_cast<unsigned>(wParam);
    switch (msg)
    {
    case WM_CREATE: return OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_CLOSE:
        OnClose();
        return true;
    case WM_ACTIVATE: return OnActivate(Low(wParam), High(wParam) != 0, ovWindow(LParamToHandle(lParam)));
    case WM_NCACTIVATE: return OnNcActivate(wParam != 0, lParam, result);
    case WM_ENABLE: return OnEnable(wParam != 0);
    case WM_SETFOCUS: return OnSetFocus(ovWindow(reinterpret_cast<HWND>(wParam)));
    case WM_KILLFOCUS: return OnKillFocus(ovWindow(reinterpret_cast<HWND>(wParam)));
    case WM_SIZE:
        return OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)),
                      static_cast<int>(wParam));
    case WM_PAINT: return OnPaint();
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
    {
        if (lParam == 0)
            return OnCommand(Low(wParam), High(wParam) == 1);
        HWND child = LParamToHandle(lParam);
        int status = 1;
        if (WinSubController* sub = SubControllerOf(child))
            sub->OnReflectCommand(child, Low(wParam), High(wParam), &status);
        if (status == 0)
            return true;
        if (status == 1)
            return OnControl(ovWindow(child), Low(wParam), High(wParam));
        return false;
    }
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        int status = 1;
        if (header)
            if (WinSubController* sub = SubControllerOf(header->hwndFrom))
                sub->OnReflectNotify(header, &status);
        if (status == 0)
            return true;
        if (status == 1)
            return OnNotify(static_cast<int>(wParam), header);
        return false;
    }
    case WM_DRAWITEM:
    {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        int status = 1;
        HWND child = GetDlgItem(_h.Handle(), static_cast<int>(wParam));
        if (WinSubController* sub = SubControllerOf(child))
            sub->OnReflectDrawItem(item, &status);
        if (status == 0)
            return true;
        if (status == 1)
            return OnDrawItem(item);
        return false;
    }
    case WM_MEASUREITEM:
    {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        int status = 1;
        HWND child = GetDlgItem(_h.Handle(), static_cast<int>(wParam));
        if (WinSubController* sub = SubControllerOf(child))
            sub->OnReflectMeasureItem(item, &status);
        return status == 0;
    }
    case WM_INITMENUPOPUP:
        if (High(static_cast<WPARAM>(lParam)) == 0)
            return OnInitPopup(reinterpret_cast<HMENU>(wParam), Low(static_cast<WPARAM>(lParam)));
        return OnInitSysPopup(reinterpret_cast<HMENU>(wParam), Low(static_cast<WPARAM>(lParam)));
    case WM_ENTERIDLE: return OnEnterIdle();
    case WM_MENUSELECT: return OnMenuSelect(Low(wParam), High(wParam), reinterpret_cast<HMENU>(lParam));
    case WM_MOUSEMOVE: return OnMouseMove(x, y, keys);
    case WM_LBUTTONDOWN: return OnLButtonDown(x, y, keys);
    case WM_LBUTTONDBLCLK: return OnLButtonDblclk(x, y, keys);
    case WM_LBUTTONUP: return OnLButtonUp(x, y, keys);
    case WM_RBUTTONDOWN: return OnRButtonDown(x, y, keys);
    case WM_RBUTTONDBLCLK: return OnRButtonDblclk(x, y, keys);
    case WM_RBUTTONUP: return OnRButtonUp(x, y, keys);
    case WM_CAPTURECHANGED: return OnCaptureChanged(ovWindow(LParamToHandle(lParam)));
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP: return OnKeyUp(wParam, lParam);
    case WM_CHAR: return OnChar(wParam, lParam);
    case WM_SYSCHAR: return OnSysChar(wParam, lParam);
    case WM_HSCROLL: return OnHScroll(Low(wParam));
    case WM_VSCROLL: return OnVScroll(Low(wParam));
    case WM_MOUSEWHEEL: return OnMouseWheel(static_cast<std::int16_t>(High(wParam)), x, y, wParam);
    case WM_TIMER: return OnTimer(wParam);
    case MM_MIM_DATA: return OnMidiInData();
    case WM_DROPFILES: return OnDropFiles(reinterpret_cast<HDROP>(wParam));
    case WM_NCLBUTTONDOWN: return OnNcLButtonDown(x, y, static_cast<int>(wParam));
    case WM_NCLBUTTONDBLCLK: return OnNcLButtonDblclk(x, y, static_cast<int>(wParam));
    case WM_MOUSELEAVE: return OnMouseLeave();
    case WM_DEVICECHANGE: return OnDeviceChange(wParam);
    case WM_QUERYENDSESSION: return OnQueryEndSession(lParam, result);
    case WM_ENDSESSION: return OnEndSession(wParam, lParam, result);
    default:
        break;
    }
    if (msg < WM_USER)
        return false;
    if (msg <= kLastUserMessage)
    {
        int handled = 0;
        bool answered = OnUserMessage(msg, wParam, lParam, &handled);
        return answered && handled != 0;
    }
    *result = 0;
    return true;
}

LRESULT WinController::WindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* controller = reinterpret_cast<WinController*>(GetWindowLongPtr(h, GWLP_USERDATA));
    if (msg == WM_MEASUREITEM)
        return DefWindowProc(h, msg, wParam, lParam);
    if (controller)
    {
        LRESULT result = 0;
        if (controller->Dispatch(msg, wParam, lParam, &result))
            return result;
        return DefWindowProc(h, msg, wParam, lParam);
    }
    if (msg == WM_NCCREATE && lParam)
    {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        controller = static_cast<WinController*>(create->lpCreateParams);
        if (controller)
        {
            controller->_h.SetHandle(h);
            SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LPARAM>(controller));
        }
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

LRESULT WinSubController::WindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WinSubController* sub = SubControllerOf(h);
    if (!sub)
        return DefWindowProc(h, msg, wParam, lParam);
    LRESULT result = 0;
    if (sub->Dispatch(msg, wParam, lParam, &result))
        return result;
    return CallWindowProc(sub->_prevProc, h, msg, wParam, lParam);
}

// -- ovWindow

void ovWindow::GetNaturalSize(int& width, int& height)
{
    width = 0;
    height = 0;
}

std::string ovWindow::GetText() const
{
    auto length = SendMessage(_h, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return {};
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    auto n = SendMessage(_h, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(std::max<LRESULT>(0, n)));
    return buffer;
}

void ovWindow::ModifyStyle(DWORD remove, DWORD add) const
{
    auto style = static_cast<DWORD>(GetWindowLongPtr(_h, GWL_STYLE));
    SetWindowLongPtr(_h, GWL_STYLE, static_cast<LPARAM>((style & ~remove) | add));
}

void ovWindow::ModifyExStyle(DWORD remove, DWORD add) const
{
    auto style = static_cast<DWORD>(GetWindowLongPtr(_h, GWL_EXSTYLE));
    SetWindowLongPtr(_h, GWL_EXSTYLE, static_cast<LPARAM>((style & ~remove) | add));
}

void ovWindow::Refresh() const
{
    InvalidateRect(_h, nullptr, true);
    UpdateWindow(_h);
}

void ovWindow::CaptureMouse()
{
    ::SetCapture(_h);
    ++_captureCount;
}

void ovWindow::ReleaseMouse()
{
    --_captureCount;
    if (_h && ::GetCapture() == _h)
        ::ReleaseCapture();
}

void ovWindow::Destroy()
{
    DestroyWindow(_h);
    _h = nullptr;
}

// -- ovSimpleControl

ovSimpleControl::ovSimpleControl(HWND h) : ovWindow(h), _id(static_cast<int>(GetWindowLongPtr(h, GWL_ID)))
{
}

void ovSimpleControl::GetNaturalSize(int& width, int& height)
{
    width = 0;
    height = 0;
}

void ovSimpleControl::Subclass(WinSubController* sub)
{
    sub->_prevProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(_h, GWLP_WNDPROC));
    sub->_prevUserData = GetWindowLongPtr(_h, GWLP_USERDATA);
    sub->_h.SetHandle(_h);
    SetWindowLongPtr(_h, GWLP_USERDATA, reinterpret_cast<LPARAM>(sub));
    SetWindowLongPtr(_h, GWLP_WNDPROC, reinterpret_cast<LPARAM>(&WinSubController::WindowProc));
}

void ovSimpleControl::Unsubclass()
{
    if (!IsWindow(_h))
        return;
    WinSubController* sub = SubControllerOf(_h);
    if (!sub)
        return;
    SetWindowLongPtr(_h, GWLP_WNDPROC, reinterpret_cast<LPARAM>(sub->_prevProc));
    SetWindowLongPtr(_h, GWLP_USERDATA, sub->_prevUserData);
}
