// PieceViewScreenshot.cpp: opens a score, shows its first piece in piece view,
// steps the given number of bars to the right and writes a picture of the
// score window with its scroll bars (drawn off screen, so it needs no
// display). BARS "pages" stays in page view.
// Usage: piece_view_screenshot SCORE PICTURE.png [BARS|pages]
#include "document/Doc.h"
#include "mainwindow/Program.h"

#include "commands/tables/CommandManagerList.h"
#include "mainwindow/tests/MainWindowProbe.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: piece_view_screenshot SCORE PICTURE.png [BARS|pages]\n");
        return 2;
    }
    const std::string picture = argv[2];
    const bool pages = argc == 4 && std::string(argv[3]) == "pages";
    const int bars = argc == 4 && !pages ? std::atoi(argv[3]) : 0;
    bool written = false;
    MainWindowLook look;
    look.before = [&](MainController& window) {
        CommandManagerList& list = CommandManagerList::Get();
        if (!pages)
            list.Execute(list.Find("ViewPiece"));
        for (int i = 0; i < bars; ++i)
            list.Execute(list.Find("ScrollBarRight"));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QWidget* widget = WidgetOf(window.ClientWindow().Handle());
        written = widget->grab().toImage().save(QString::fromStdString(picture));
    };
    InstallProbeWindow(look, 500);
    const int code = RunProgram({argv[1]});
    if (!look.looked || !written) {
        std::fprintf(stderr, "piece_view_screenshot: no picture was written (exit code %d)\n", code);
        return 1;
    }
    std::printf("%s\n", picture.c_str());
    return code;
}
