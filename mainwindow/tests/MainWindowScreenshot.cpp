// MainWindowScreenshot.cpp: opens a score in the main window as tavrin does
// and writes a picture of the window once it has painted.
// Usage: main_window_screenshot SCORE PICTURE.png
#include "mainwindow/Program.h"
#include "mainwindow/tests/MainWindowProbe.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: main_window_screenshot SCORE PICTURE.png\n");
        return 2;
    }
    MainWindowLook look;
    look.picture = argv[2];
    InstallProbeWindow(look, 1500);
    const int code = RunProgram({argv[1]});
    if (!look.looked) {
        std::fprintf(stderr, "main_window_screenshot: the window did not run its loop (exit code %d)\n", code);
        return 1;
    }
    if (!look.pictureError.empty()) {
        std::fprintf(stderr, "main_window_screenshot: %s\n", look.pictureError.c_str());
        return 1;
    }
    std::printf("%s: %s\n", argv[2], look.caption.c_str());
    return code;
}
