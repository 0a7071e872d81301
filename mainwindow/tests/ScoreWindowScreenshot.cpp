// ScoreWindowScreenshot.cpp: opens a score in the main window, takes the
// bar-line insert tool, points the mouse at the second bar of the first staff,
// where the tool shows its hint window beside the pointer, and writes a
// picture of the screen.
// Usage: score_window_screenshot SCORE PICTURE.png
#include "mainwindow/Program.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "mainwindow/tests/ToolHintProbe.h"

#include <QApplication>
#include <QWidget>
#include <QCursor>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: score_window_screenshot SCORE PICTURE.png\n");
        return 2;
    }
    const std::string picture = argv[2];
    bool written = false;
    MainWindowLook look;
    look.before = [&](MainController& window) {
        // A real tool's own hint, in the language of the user interface.
        if (!PointInsertBarlineToolAt(window, 1))
            std::fprintf(stderr, "score_window_screenshot: the bar-line insert tool did not come\n");
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        written = QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture));
    };
    InstallProbeWindow(look, 1500);
    const int code = RunProgram({argv[1]});
    if (!look.looked || !written) {
        std::fprintf(stderr, "score_window_screenshot: no picture was written (exit code %d)\n", code);
        return 1;
    }
    std::printf("%s\n", picture.c_str());
    return code;
}
