// MainWindowProbe.h: the real main window, which looks at itself once the
// message loop has run for a while: it notes its caption and the score
// window's pixels, writes a picture when asked, and ends the loop.
#pragma once

#include "Lib/WinHandles.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/FrameMenu.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProgramWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct MainWindowLook
{
    std::string caption;
    std::vector<uint32_t> scorePixels;
    int scoreWidth = 0, scoreHeight = 0;
    int menuCommands = 0;
    std::string picture;          // where to write a picture of the whole window; none when empty
    std::string pictureError;
    // Runs in the loop before the window looks at itself.
    std::function<void(MainController&)> before;
    bool looked = false;
    // The loop is left to end by itself (a command) after the look; a late
    // timer ends it otherwise and marks it.
    bool endsByItself = false;
    bool endedLate = false;
};

class ProbeWindow : public MainController
{
public:
    static constexpr WPARAM kLookTimer = 77;
    static constexpr WPARAM kLateTimer = 78;

    ProbeWindow(MainCommandPool& pool, MainWindowLook& look, unsigned delay)
        : MainController(pool), _look(look), _delay(delay) {}

    int RunMessageLoop() override
    {
        _h.SetTimer(kLookTimer, _delay);
        return MainController::RunMessageLoop();
    }

    bool OnTimer(WPARAM id) override
    {
        if (id == kLateTimer) {
            _h.KillTimer(kLateTimer);
            _look.endedLate = true;
            PostQuitMessage(0);
            return true;
        }
        if (id != kLookTimer)
            return MainController::OnTimer(id);
        _h.KillTimer(kLookTimer);
        if (_look.before)
            _look.before(*this);
        _look.caption = _h.GetText();
        _look.scorePixels = GrabWindowPixels(ClientWindow(), _look.scoreWidth, _look.scoreHeight);
        _look.menuCommands = Menu() ? Menu()->CommandCount() : 0;
        if (!_look.picture.empty()) {
            ovWindow self(_h);
            GrabWindowPicture(&self, _look.picture, &_look.pictureError);
        }
        _look.looked = true;
        if (_look.endsByItself)
            _h.SetTimer(kLateTimer, 3000);
        else
            PostQuitMessage(0);
        return true;
    }

private:
    MainWindowLook& _look;
    unsigned _delay;
};

inline void InstallProbeWindow(MainWindowLook& look, unsigned delay)
{
    SetProgramWindowFactory([&look, delay](MainCommandPool& pool) -> std::unique_ptr<ProgramWindow> {
        auto window = std::make_unique<ProbeWindow>(pool, look, delay);
        window->Create();
        window->UpdateTitle();
        return window;
    });
}
