// main.cpp: the entry point of tavrin.
#include "mainwindow/EmergencyPath.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The main window needs a screen to show on: a display, and a Qt platform
// that draws on it (a run with QT_QPA_PLATFORM=offscreen has none).
bool CanShowWindows()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform ? platform : "";
    return name.rfind("offscreen", 0) != 0 && name.rfind("minimal", 0) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Users' runs keep their work when the program breaks: the open document is
    // saved for the next start before the program stops.
    InstallEmergencyPath();
    if (CanShowWindows())
        InstallMainWindow();
    // A batch job's process ends with its output.
    SetEndProcessAfterBatchJob(true);
    return RunProgram(args);
}
