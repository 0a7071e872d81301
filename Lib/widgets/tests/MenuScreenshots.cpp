// MenuScreenshots.cpp: pictures of the main menu bar with an open menu, a
// popup with columns, quick popups of numbers and of note values over a
// window, and the note-value list box, for a person to look
// at. Run under a display (scripts/screenshots-menus uses Xvfb); the
// pictures go to the folder given as the only argument.
#include "Lib/ODListBox.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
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

class NotePanel : public WinController, public WindowManager
{
public:
    bool OnSize(int, int, int) override
    {
        RelayoutToClient();
        return true;
    }
};

// Shows the popup over the window, marks one cell and moves the mouse over
// another, and saves it composed over the window's picture: a plain X server
// has no compositor to blend the translucent shadow.
bool ShootPopup(QWidget& window, std::unique_ptr<QuickPopup> popup, int marked, int hovered,
                const std::string& folder, const char* name)
{
    QuickPopupController& c = *popup->Controller();
    QWidget* w = popup->Widget();
    c.SetMarked(marked);
    bool done = false;
    const QPoint at = window.mapToGlobal(QPoint(300, 200));
    c.ShowAt(&done, at.x(), at.y());
    Settle(300);
    const PopupCell cell = c.IndexToCell(hovered);
    const QPointF inside = c.CellRect(cell.row, cell.column).center();
    QMouseEvent move(QEvent::MouseMove, inside, w->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    Settle(200);
    QImage scene = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&scene);
        painter.drawImage(window.mapFromGlobal(w->pos()), w->grab().toImage());
    }
    const bool ok = Save(scene.copy(QRect(window.mapFromGlobal(w->pos()) - QPoint(40, 40), w->size() + QSize(80, 80))),
                         folder, name);
    w->hide();
    return ok;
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
    ok = ShootPopup(window, CreateNumberPopup(HandleOf(&window), 1, 14, -4), 2, 5, folder, "quick-popup.png") && ok;
    // The note values with their dotted row, the quarter marked, the dotted eighth under the mouse.
    ok = ShootPopup(window, CreateNoteValuePopup(HandleOf(&window), 0, 7, true), 2, 10, folder,
                    "quick-popup-notes.png") && ok;

    // The note-value list in a panel of the window core.
    NotePanel panel;
    if (!WindowClassDef::IsRegistered("NotePanelClass"))
        WindowClassDef("NotePanelClass", nullptr).Register();
    WinMaker maker("NotePanelClass", nullptr);
    maker.SetSize(220, 460);
    maker.SetPosition(60, 60);
    panel._window = ovWindow(maker.Create(&panel, "Note values"));
    panel._buttonKind = 0;
    panel.BeginLayout();
    panel.BeginHBox(1, 1);
    ODListBox* values = panel.AddODListBox("values", "", {160, 1, 400, 1});
    panel.EndBox();
    panel.Layout();
    for (const char* row : {"-Note values", ":", ":", ":", ":", ":", ":", ":", "-", "-Tuplets", "Triplet", "Quintuplet"})
        values->AddString(row);
    values->SetCurSel(3);
    ShowWindow(panel._window.Handle(), true);
    panel.RelayoutToClient();
    Settle(300);
    ok = Save(WidgetOf(panel._window.Handle())->grab().toImage(), folder, "note-value-list.png") && ok;
    return ok ? 0 : 1;
}
