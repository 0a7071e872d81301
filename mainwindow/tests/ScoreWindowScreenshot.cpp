// ScoreWindowScreenshot.cpp: opens a score in the main window, points the
// mouse at the second bar of the first staff, shows a tool's hint window
// beside the pointer there and writes a picture of the screen.
// Usage: score_window_screenshot SCORE PICTURE.png
#include "mainwindow/Program.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/HintWindow.h"
#include "mainwindow/tests/MainWindowProbe.h"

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
    HelpWinHolder hint;
    look.before = [&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        CRect bar(2000, 5000, 4000, 6000);
        int page = 0;
        if (Piece* piece = doc.GetActivePiece())
            page = std::max(0, piece->GetBarRect(bar, 1, 0));
        const CPoint origin = score.Book().GetPageOrigin(page);
        const QPoint inWindow(score.DocOffset().x + origin.x + static_cast<int>((bar.left + bar.right) / 2 * score.Scale()),
                              score.DocOffset().y + origin.y + static_cast<int>((bar.top + bar.bottom) / 2 * score.Scale()));
        QWidget* widget = WidgetOf(window.ClientWindow().Handle());
        QCursor::setPos(widget->mapToGlobal(inWindow));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        hint.SetText("Staff 1, bar 2\nLeft click: insert a bar line\nRight click: delete it");
        hint.MoveToCursor();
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
