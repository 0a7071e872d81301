// MenuScreenshots.cpp: pictures of the main menu bar with an open menu, a
// popup with columns, and a quick popup over a window, for a person to look
// at. Run under a display (scripts/screenshots-menus uses Xvfb); the
// pictures go to the folder given as the only argument.
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/QuickPopup.h"
#include "Lib/widgets/ShortcutFile.h"
#include "Lib/widgets/Toolbar.h"
#include "Lib/widgets/ToolbarPictures.h"
#include "Lib/widgets/ovMenu.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "core/text/Language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <string>

namespace {

void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool Save(const QImage& image, const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    const bool ok = image.save(QString::fromStdString(path));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

QImage GrabArea(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_screenshots <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    QApplication app(argc, argv);
    SetLanguage(kEnglish);
    CommandTables tables;
    KeyDispatcher keys(&tables.List());
    DefineDefaultShortcuts(keys);

    // The main window with the full menu and its "File" menu open.
    QMainWindow window;
    ovMenu menu(&tables.List(), &keys);
    menu.LoadViaScript(TAVRIN_SOURCE_DIR "/data/Config/menu.lua", TAVRIN_SOURCE_DIR "/data/Config/TransformMenu.lua");
    window.setMenuBar(menu.MenuBar());
    Toolbar toolbar(&tables.List());
    for (const char* name : {"File_New", "File_Load", "File_Save", "File_Print", "", "Undo", "Redo", "",
                             "CutBlockToClipboard", "CopyBlockToClipboard", "PushPasteTool", "", "StartPlayOrStop",
                             "StartRecord", "Stop", "TogglePaused", "TogglePlayLoop", "", "ZoomIn", "ZoomOut",
                             "SetZoomPageWidth", "SetZoomPageHeight", "", "ViewPiece", "ViewPages", "ViewPagesH",
                             "ViewPagesV", "ViewPages1", "", "SetSelmodeEvents", "SetSelmodeBars", "ToggleStepmode",
                             "ToggleKeyboardDisplay", "ToggleMixerDisplay", "ToggleLogWinDisplay", "ToggleMouseHelp",
                             "ToggleRightButtonFunction", "ToggleDisplayPitch", "File_LoadPrev", "File_LoadNext"}) {
        if (*name)
            toolbar.AddButton(name, Toolbar::kStyleButton);
        else
            toolbar.AddSeparator();
    }
    window.addToolBar(toolbar.Create(&window, MakeToolbarStrip()));
    auto* page = new QLabel("Tavrin");
    page->setAlignment(Qt::AlignCenter);
    page->setStyleSheet("background: white; color: #999; font-size: 40px;");
    window.setCentralWidget(page);
    window.setGeometry(40, 40, 900, 620);
    window.show();
    Settle(300);
    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->actions()[0]->menu();
    file->popup(bar->mapToGlobal(bar->actionGeometry(bar->actions()[0]).bottomLeft()));
    Settle(400);
    bool ok = Save(GrabArea(window.frameGeometry().adjusted(0, 0, 0, 40)), folder, "menu-bar.png");
    file->hide();

    // A popup whose items stand in three columns.
    ovMenu columns(nullptr, nullptr);
    columns.SetItems({"Page 1", "Page 2", "Page 3", "Page 4", "", "Page 5", "Page 6", "Page 7", "Page 8", "",
                      "Page 9", "Page 10"});
    columns.Popup()->popup(window.mapToGlobal(QPoint(200, 120)));
    Settle(400);
    ok = Save(columns.Popup()->grab().toImage(), folder, "menu-columns.png") && ok;
    columns.Popup()->hide();

    // A quick popup of numbers over the window, one cell marked, one under the mouse.
    std::unique_ptr<QuickPopup> popup(CreateNumberPopup(&window, 1, 14, -4));
    popup->SetMarked(2);
    bool done = false;
    const QPoint at = window.mapToGlobal(QPoint(300, 200));
    popup->ShowAt(&done, at.x(), at.y());
    Settle(300);
    const PopupCell cell = popup->IndexToCell(5);
    const QPointF inside = popup->CellRect(cell.row, cell.column).center();
    QMouseEvent move(QEvent::MouseMove, inside, popup->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(popup.get(), &move);
    Settle(200);
    // Composed by hand over the window's own picture: a plain X server has no
    // compositor to blend the translucent shadow.
    QImage scene = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&scene);
        const QPoint offset = window.mapFromGlobal(popup->pos()) + QPoint(0, 0);
        painter.drawImage(offset, popup->grab().toImage());
    }
    ok = Save(scene.copy(QRect(window.mapFromGlobal(popup->pos()) - QPoint(40, 40),
                               popup->size() + QSize(80, 80))),
              folder, "quick-popup.png") && ok;
    popup->hide();
    return ok ? 0 : 1;
}
