// WinMaker.cpp: creating windows and controls as Qt widgets, and the class
// registry.
#include "Lib/WinMaker.h"

#include "Lib/Icon.h"
#include "Lib/WinController.h"
#include "Lib/WinHost.h"
#include "Lib/WindowScrollBars.h"
#include "Lib/WinControls.h"
#include "core/app/App.h"
#include "core/text/CodePage.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

std::map<std::string, WindowClassInfo>& Classes()
{
    static std::map<std::string, WindowClassInfo> classes;
    return classes;
}

std::vector<COLORREF>& BrushStore()
{
    static std::vector<COLORREF> brushes;
    return brushes;
}

COLORREF FromQColor(const QColor& c)
{
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Makes the widget of a new window and enters it in the registry.
HWND MakeWindow(const WinMaker& maker, const std::string& title, WNDPROC proc, QWidget* widget)
{
    HWND h = HandleOf(widget);
    SetClassName(h, maker._className);
    SetWindowLongPtr(h, GWL_STYLE, static_cast<LPARAM>(maker._style));
    SetWindowLongPtr(h, GWL_EXSTYLE, static_cast<LPARAM>(maker._exStyle));
    if (maker._style & WS_CHILD)
        SetWindowLongPtr(h, GWL_ID, reinterpret_cast<LPARAM>(maker._menuOrId));
    if (proc)
        SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LPARAM>(proc));
    SetWindowText(h, title);
    if (maker._style & WS_DISABLED)
        widget->setEnabled(false);
    return h;
}

void PlaceNewWindow(const WinMaker& maker, QWidget* widget)
{
    if (maker._x != CW_USEDEFAULT)
        widget->move(maker._x, maker._y);
    if (maker._width != CW_USEDEFAULT)
        widget->resize(std::max(0, maker._width), std::max(0, maker._height));
    else if (widget->isWindow())
        widget->resize(640, 480);
}

}  // namespace

WinMaker::WinMaker(const std::string& className, void* instance)
    : _instance(instance), _className(className)
{
}

HWND WinMaker::Create(WinController* controller, const std::string& title)
{
    const WindowClassInfo* cls = FindWindowClass(_className);
    if (!cls || !QApplication::instance())
        throw std::runtime_error("Internal error: Window Creation Failed.");
    QWidget* parent = WidgetOf(_parent);
    Qt::WindowFlags flags;
    if (!(_style & WS_CHILD))
        flags = (_exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    auto* widget = new WinHost(parent, flags);
    if (cls->iconId != 0 && widget->isWindow())
        widget->setWindowIcon(IconOfResource(cls->iconId));
    HWND h = MakeWindow(*this, title, cls->proc, widget);
    SyncScrollBarsWithStyle(h);
    PlaceNewWindow(*this, widget);

    CREATESTRUCT create;
    create.lpCreateParams = controller;
    create.hInstance = _instance;
    create.hMenu = _menuOrId;
    create.hwndParent = _parent;
    create.cx = widget->width();
    create.cy = widget->height();
    create.x = widget->x();
    create.y = widget->y();
    create.style = _style;
    create.lpszName = title.c_str();
    create.lpszClass = _className.c_str();
    create.dwExStyle = _exStyle;
    // The controller is bound first, then hears of its creation.
    SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));
    SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    if (IsWindow(h) && (_style & WS_VISIBLE))
        widget->show();
    if (!IsWindow(h))
        throw std::runtime_error("Internal error: Window Creation Failed.");
    return h;
}

ovChildMaker::ovChildMaker(const std::string& className, ovWindow parent, int childId)
    : WinMaker(className, reinterpret_cast<void*>(GetWindowLongPtr(parent.Handle(), GWLP_HINSTANCE)))
{
    _parent = parent.Handle();
    _style = WS_CHILD;
    SetId(childId);
}

HWND ovChildMaker::Create(WinController* controller, const std::string& title)
{
    try
    {
        return WinMaker::Create(controller, title);
    }
    catch (...)
    {
        throw std::runtime_error("Internal error: Child Window Creation Failed.");
    }
}

HWND ovChildMaker::CreateControl(const std::string& title)
{
    if (!_parent)
        throw std::logic_error("_winParent");
    QWidget* parent = WidgetOf(_parent);
    QWidget* widget = parent ? MakeControlWidget(_className, _style, _exStyle, parent) : nullptr;
    if (!widget)
        throw std::runtime_error("Internal error: Child Window Creation Failed.");
    HWND h = MakeWindow(*this, title, nullptr, widget);
    PlaceNewWindow(*this, widget);
    ConnectControlNotifications(h);
    widget->setVisible((_style & WS_VISIBLE) != 0);
    return h;
}

WindowClassDef::WindowClassDef(const std::string& className, void*)
    : _className(className), _proc(&WinController::WindowProc), _background(GetSysColor(COLOR_WINDOW))
{
}

void WindowClassDef::SetIcons(int resourceId)
{
    if (IconOfResource(resourceId).isNull())
        throw std::runtime_error("Icon load image failed");
    _iconId = resourceId;
}

void WindowClassDef::SetBackgroundRGB(int red, int green, int blue)
{
    _background = TheBrushList::Add(static_cast<COLORREF>(red + 256 * green + 65536 * blue));
}

void WindowClassDef::SetBackgroundSysColor(int index)
{
    _background = TheBrushList::Add(GetSysColor(index));
}

void WindowClassDef::Register()
{
    if (Classes().count(_className))
        throw std::runtime_error("RegisterClass failed");
    WindowClassInfo info;
    info.name = _className;
    info.style = _style;
    info.proc = _proc;
    info.background = _background;
    info.iconId = _iconId;
    Classes()[_className] = info;
}

bool WindowClassDef::IsRegistered(const std::string& className)
{
    return Classes().count(className) != 0;
}

const WindowClassInfo* FindWindowClass(const std::string& className)
{
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : &it->second;
}

COLORREF TheBrushList::Add(COLORREF colour)
{
    BrushStore().push_back(colour);
    return colour;
}

void TheBrushList::Clear() { BrushStore().clear(); }

const std::vector<COLORREF>& TheBrushList::Brushes() { return BrushStore(); }

COLORREF GetSysColor(int index)
{
    QPalette p = QApplication::instance() ? QApplication::palette() : QPalette();
    switch (index)
    {
    case COLOR_WINDOW: return FromQColor(p.color(QPalette::Base));
    case COLOR_BTNFACE: return FromQColor(p.color(QPalette::Button));
    case 8: return FromQColor(p.color(QPalette::Text));            // COLOR_WINDOWTEXT
    case 13: return FromQColor(p.color(QPalette::Highlight));      // COLOR_HIGHLIGHT
    case 14: return FromQColor(p.color(QPalette::HighlightedText));
    case 16: return FromQColor(p.color(QPalette::Dark));           // COLOR_BTNSHADOW
    case 17: return FromQColor(p.color(QPalette::PlaceholderText)); // COLOR_GRAYTEXT
    case 18: return FromQColor(p.color(QPalette::ButtonText));
    case 20: return FromQColor(p.color(QPalette::Light));          // COLOR_BTNHIGHLIGHT
    case 24: return FromQColor(p.color(QPalette::ToolTipBase));    // COLOR_INFOBK
    default: return FromQColor(p.color(QPalette::Window));
    }
}
