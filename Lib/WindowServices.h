// WindowServices.h: the real services the window library installs where the
// lower libraries keep headless defaults: message boxes and key state, file
// dialogs and the folder chooser, window pictures, the log window, memory
// bitmaps of the display, the font families, picture reading and writing,
// and the top-level window core asks for.
#pragma once

#include "Lib/WinController.h"
#include "Lib/WindowManager.h"
#include "core/app/AppWindow.h"
#include "core/diag/LogSink.h"
#include "core/diag/LogWinText.h"

#include <cstdint>
#include <string>
#include <vector>

// Installs every service below; the program calls it once the Qt application
// object exists. Tests install the single services they need.
// Installs only the picture reader and writer (batch runs without windows
// read and write pictures too).
void InstallImageServices();
void InstallWindowServices();
// Puts the headless defaults back.
void RemoveWindowServices();

// Writes a picture of the window's screen area to `fileName` (type by
// extension, 96 dots per inch); false with the reason in `error`.
bool GrabWindowPicture(ovWindow* window, const std::string& fileName, std::string* error);
// The window painted into memory, one 0xAARRGGBB value a pixel, row by row;
// empty (and a size of 0, 0) when the window does not exist.
std::vector<uint32_t> GrabWindowPixels(HWND window, int& width, int& height);

// The log window: a window owned by the main window with a read-only edit
// showing the log text and the buttons "clear", "close" and "xxx" (Dump)
// under it. Its rectangle is kept in the section "LogWinPos".
class LogWindow : public WinController, public WindowManager, public LogSink
{
public:
    static constexpr const char* kClassName = "LogWinClass";
    static constexpr const char* kPlacementSection = "LogWinPos";
    // What the window asks of its owner: to close it, and to run a named command.
    static constexpr UINT kCloseRequest = WM_USER + 101;
    static constexpr UINT kCommandRequest = WM_USER + 107;
    // Opens it (or brings it forward) and registers it as the log sink.
    static LogWindow& Open(HWND owner = nullptr);
    static LogWindow* Current();
    // Stores the rectangle, unregisters and destroys the open window; the
    // setting "logWinOpen" is left to the caller.
    static void CloseCurrent();

    void AddText(const char* text) override;
    void Clear();
    const LogWinText& Text() const { return _text; }
    std::string EditText() const;

    bool OnCreate(CREATESTRUCT* create) override;
    bool OnSize(int width, int height, int type) override;
    bool OnClose() override;
    bool OnCommand(int id, bool fromAccelerator) override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;

private:
    // The owner the requests go to; null for a window without one.
    HWND Owner() const { return _owner; }

    LogWinText _text;
    HWND _owner = nullptr;
};

// A top-level window as core sees it.
class WinAppWindow : public AppWindow
{
public:
    explicit WinAppWindow(HWND window) : _window(window) {}
    bool IsMaximized() const override;
    bool IsMinimized() const override;
    CRect GetScreenRect() const override;
    void MoveTo(int x, int y) override;
    void SetScreenRect(const CRect& rect) override;
    void CenterOnParent() override;
    // Sends the command name as WM_USER + 107 (a copy while the handler runs).
    void ExecuteCommand(const std::string& name) override;

private:
    HWND _window;
};
