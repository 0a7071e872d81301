// WinMaker.h: creating windows of the program's own classes and child
// controls, and registering window classes.
#pragma once

#include "Lib/ovWindow.h"

#include <string>
#include <vector>

class WinController;

// The parameters of one window creation; the constructor sets the defaults.
class WinMaker
{
public:
    WinMaker(const std::string& className, void* instance);
    virtual ~WinMaker() = default;

    void ModifyStyle(DWORD remove, DWORD add) { _style = (_style & ~remove) | add; }
    void ModifyExStyle(DWORD remove, DWORD add) { _exStyle = (_exStyle & ~remove) | add; }
    void SetPosition(int x, int y) { _x = x; _y = y; }
    void SetSize(int width, int height) { _width = width; _height = height; }
    void SetParent(HWND parent) { _parent = parent; }
    void SetId(int id) { _menuOrId = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)); }

    // Creates the window with `controller` bound to it; the controller's
    // OnCreate has run when this returns. Throws "Internal error: Window
    // Creation Failed." when the class is not registered.
    HWND Create(WinController* controller, const std::string& title);

    void* _instance;
    std::string _className;
    DWORD _style = WS_OVERLAPPEDWINDOW;
    DWORD _exStyle = 0;
    int _x = CW_USEDEFAULT;
    int _y = 0;
    int _width = CW_USEDEFAULT;
    int _height = 0;
    HWND _parent = nullptr;
    HMENU _menuOrId = nullptr;
};

// A maker for child windows: WS_CHILD, the parent and the child id.
class ovChildMaker : public WinMaker
{
public:
    ovChildMaker(const std::string& className, ovWindow parent, int childId);

    // A child of a program class; any failure becomes "Internal error: Child
    // Window Creation Failed.".
    HWND Create(WinController* controller, const std::string& title);
    // A child of a control class ("BUTTON", "STATIC", "EDIT", "LISTBOX",
    // "COMBOBOX", "SCROLLBAR", ...) without a controller.
    HWND CreateControl(const std::string& title);
};

// One window class to register.
class WindowClassDef
{
public:
    WindowClassDef(const std::string& className, void* instance);
    ~WindowClassDef() = default;

    void SetClassStyle(UINT style) { _style = style; }
    // The class icons from the program's picture of `resourceId`; throws
    // "Icon load image failed" when there is none.
    void SetIcons(int resourceId);
    void SetBackgroundRGB(int red, int green, int blue);
    void SetBackgroundSysColor(int index);
    void SetProc(WNDPROC proc) { _proc = proc; }
    // Throws "RegisterClass failed" for a name registered already.
    void Register();

    static bool IsRegistered(const std::string& className);

private:
    std::string _className;
    UINT _style = 0;
    WNDPROC _proc;
    COLORREF _background;
    int _iconId = 0;
};

// The class record of a registered class (for the Qt host).
struct WindowClassInfo
{
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    COLORREF background = 0xFFFFFF;
    int iconId = 0;
};
const WindowClassInfo* FindWindowClass(const std::string& className);

// The background colours of the registered classes: kept for the whole run.
class TheBrushList
{
public:
    static COLORREF Add(COLORREF colour);
    static void Clear();
    static const std::vector<COLORREF>& Brushes();
};

// System colours by index (COLOR_WINDOW 5, COLOR_BTNFACE 15, ...), from the
// application palette.
COLORREF GetSysColor(int index);
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;
