// MainWindowScreenshot.cpp: opens a score in the main window as tavrin does
// and writes a picture of the window once it has painted; with --tools, a
// picture of the whole screen with the docked strip of tool windows and the
// navigation and text windows floating beside the main window.
// Usage: main_window_screenshot [--tools] SCORE PICTURE.png
#include "Lib/WinHandles.h"
#include "Lib/widgets/FrameParts.h"
#include "mainwindow/Program.h"
#include "mainwindow/tests/MainWindowProbe.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool tools = argc == 4 && std::strcmp(argv[1], "--tools") == 0;
    if (argc != 3 && !tools) {
        std::fprintf(stderr, "usage: main_window_screenshot [--tools] SCORE PICTURE.png\n");
        return 2;
    }
    const char* score = argv[argc - 2];
    const char* picture = argv[argc - 1];
    MainWindowLook look;
    if (tools) {
        look.before = [picture, &look](MainController& window) {
            MoveWindow(window.Handle(), 20, 20, 1100, 760);
            window.ExecuteCommand("ToggleNavWinDisplay");     // floating
            window.ExecuteCommand("ToggleVoiceWinDisplay");   // back into the strip
            if (window.NavWindow().IsDocked())
                window.ToggleNavWinDocking();
            MoveWindow(window.NavWindow().Handle(), 1130, 60, 220, 170);
            // The text window floats below it, as during a text edit.
            window.ToggleTextAttrWinDisplay();
            if (window.TextAttrWindow().IsDocked())
                window.ToggleTextAttrWinDocking();
            SetWindowPos(window.TextAttrWindow().Handle(), 700, 250);
            ProcessPendingEvents(800);
            GrabScreenPicture(window.Handle(), picture, &look.pictureError);
        };
    } else {
        look.picture = picture;
    }
    InstallProbeWindow(look, 1500);
    const int code = RunProgram({score});
    if (!look.looked) {
        std::fprintf(stderr, "main_window_screenshot: the window did not run its loop (exit code %d)\n", code);
        return 1;
    }
    if (!look.pictureError.empty()) {
        std::fprintf(stderr, "main_window_screenshot: %s\n", look.pictureError.c_str());
        return 1;
    }
    std::printf("%s: %s\n", picture, look.caption.c_str());
    return code;
}
