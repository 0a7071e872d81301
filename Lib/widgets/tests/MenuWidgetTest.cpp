// MenuWidgetTest.cpp: menus built as Qt menus and driven through real
// widgets with synthetic mouse and key events; the fallbacks of the main menu.
#include "Lib/WinController.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/ovMenu.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

class MenuWidgets : public testing::Test
{
protected:
    MenuWidgets() { EnsureWidgetApp(); }
    QStringList Titles(QMenuBar* bar)
    {
        QStringList titles;
        for (QAction* action : bar->actions())
            titles << action->text();
        return titles;
    }
    CommandTables tables;
    ProblemList problems;
    ScopedProblemList scopedProblems{&problems};
    RecordingUi ui;
    ScopedUi scopedUi{&ui};
    LanguageScope english{kEnglish};
    TempFolder folder;
};

// Walks with the Down key to the item with the text and presses Return.
void ChooseWithKeys(QMenu* popup, const QString& text)
{
    for (int i = 0; i < 10 && (!popup->activeAction() || popup->activeAction()->text() != text); ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
}

// The same in the popup that opens next, once it is shown; an empty text cancels.
void ChooseInNextPopup(const QString& text)
{
    QTimer::singleShot(0, [text] {
        QMenu* popup = ActivePopupMenu();
        ASSERT_NE(popup, nullptr);
        if (text.isEmpty())
            QTest::keyClick(popup, Qt::Key_Escape);
        else
            ChooseWithKeys(popup, text);
    });
}

} // namespace

TEST_F(MenuWidgets, TheMinimalMenuBecomesAMenuBarWithCommandCodes)
{
    ovMenu menu(&tables.List(), nullptr);
    menu.LoadMenuFile((folder.Path() / "no-such-menu.txt").string());
    QMenuBar* bar = menu.MenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Titles(bar), QStringList({"&File", "&Help"}));
    QAction* open = menu.FindAction(tables.Code("File_Load"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "&Open...");
    EXPECT_EQ(bar->actions()[0]->menu()->actions().size(), 4);
    EXPECT_EQ(bar->actions()[1]->menu()->actions().size(), 7);
    EXPECT_TRUE(bar->actions()[0]->menu()->actions()[2]->isSeparator());
}

TEST_F(MenuWidgets, TheMainMenuFallsBackToTheMinimalMenu)
{
    const std::string menuFile = (folder.Path() / "menu.lua").string();
    const std::string script = (folder.Path() / "TransformMenu.lua").string();
    TempFolder::Write(menuFile, "return 1\n");
    ovMenu menu(&tables.List(), nullptr);

    menu.LoadViaScript((folder.Path() / "missing.lua").string(), script);
    EXPECT_EQ(Titles(menu.MenuBar()), QStringList({"&File", "&Help"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Menu-file not found"), std::string::npos);

    menu.LoadViaScript(menuFile, script);
    EXPECT_NE(ui.boxes.back().find("Script-file not found"), std::string::npos);

    TempFolder::Write(script, "error('broken on purpose')\n");
    menu.LoadViaScript(menuFile, script);
    EXPECT_NE(ui.boxes.back().find("Error in Menu-Definition"), std::string::npos);
    EXPECT_NE(ui.boxes.back().find("broken on purpose"), std::string::npos);
    EXPECT_EQ(Titles(menu.MenuBar()), QStringList({"&File", "&Help"}));

    TempFolder::Write(script, "return 42 == 0\n");   // no text
    menu.LoadViaScript(menuFile, script);
    EXPECT_EQ(Titles(menu.MenuBar()), QStringList({"&File", "&Help"}));

    TempFolder::Write(script, "local f = mfile\nreturn '<\\nOnly;Nur\\nUndo -> Undo\\n>\\n'\n");
    const size_t boxes = ui.boxes.size();
    menu.LoadViaScript(menuFile, script);
    EXPECT_EQ(ui.boxes.size(), boxes);
    EXPECT_EQ(Titles(menu.MenuBar()), QStringList({"Only"}));
    ASSERT_NE(menu.FindAction(tables.Code("Undo")), nullptr);

    EXPECT_THROW(menu.LoadMenuFile(folder.Path().string()), std::runtime_error);
}

TEST_F(MenuWidgets, PlaceholdersHiddenSubmenusFlagsAndKeys)
{
    KeyDispatcher keys(&tables.List());
    keys.AddPlainKey('Z', true, false, "Undo", KeyDispatcher::kNone);
    ovMenu menu(&tables.List(), &keys);
    const std::string text = "<\nFile\n<\nRecent\nRECENTFILES\n>\nFirst -> Undo\nFAVORITETEMPLATES -> #900\n>\n"
                             "<\nDum&p\nX -> #1\n>\n<\n&OMR\nY -> #2\n>\n"
                             "<\nEdit\n[*]Checked -> #3\n[/]Grayed -> #4\n>\n>\n";
    menu.Definition().ParseText(text);
    menu.SetBarFlag(0);
    menu.BuildMenu();
    EXPECT_EQ(Titles(menu.MenuBar()), QStringList({"File", "Edit"}));
    ASSERT_NE(menu.RecentFilesPopup(), nullptr);
    EXPECT_EQ(menu.RecentFilesPopup()->actions()[0]->text(), "RECENTFILES");
    EXPECT_EQ(menu.FavoriteTemplatesPopup(), menu.MenuBar()->actions()[0]->menu());
    EXPECT_EQ(menu.FavoriteTemplatesPosition(), 2);
    EXPECT_EQ(menu.FindAction(tables.Code("Undo"))->text(), "First\tCtrl+Z");
    EXPECT_TRUE(menu.FindAction(3)->isChecked());
    EXPECT_FALSE(menu.FindAction(4)->isEnabled());

    ovMenu::SetExtendedFunctions(true);
    menu.Definition().ParseText(text);
    menu.BuildMenu();
    ovMenu::SetExtendedFunctions(false);
    EXPECT_EQ(Titles(menu.MenuBar()), QStringList({"File", "Dum&p", "&OMR", "Edit"}));
}

TEST_F(MenuWidgets, TheMenuBarIsDrivenWithTheMouseAndTheKeyboard)
{
    QMainWindow window;
    ovMenu menu(&tables.List(), nullptr);
    menu.LoadMenuFile("");
    std::vector<int> chosen, hovered;
    int opened = 0;
    menu.onCommand = [&](int code) { chosen.push_back(code); };
    menu.onSelect = [&](int code) { hovered.push_back(code); };
    menu.onInitPopup = [&](QMenu*) { ++opened; };
    window.setMenuBar(menu.MenuBar());
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->actions()[0]->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[0]).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_EQ(opened, 1);
    ChooseWithKeys(file, "&Print...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen.back(), tables.Code("File_Print"));
    EXPECT_EQ(menu.LastChoice(), tables.Code("File_Print"));
    EXPECT_NE(std::find(hovered.begin(), hovered.end(), 0xFFFF), hovered.end());   // closed

    // The mouse on an item of the open popup.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[1]).center());
    QMenu* help = bar->actions()[1]->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));
    QAction* about = menu.FindAction(tables.Code("Program_About"));
    QTest::mouseMove(help, help->actionGeometry(about).center());
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(about).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.back() == tables.Code("Program_About"); }));
    EXPECT_NE(std::find(hovered.begin(), hovered.end(), tables.Code("Program_About")), hovered.end());
}

TEST_F(MenuWidgets, PopupMenusReturnTheChosenNumberOrZero)
{
    QWidget owner;
    owner.resize(200, 200);
    owner.show();
    PopupMenuBuilder builder;
    builder.AddItem("One");
    builder.AddSeparator();
    builder.AddItem("Two;Zwei");
    builder.AddItem("Three");
    ChooseInNextPopup("Two");
    EXPECT_EQ(ShowPopupMenu(&owner, builder, 0x142), 2);
    ChooseInNextPopup("");
    EXPECT_EQ(ShowPopupMenu(&owner, builder, 0x142), 0);
    EXPECT_EQ(ActivePopupMenu(), nullptr);
}

TEST_F(MenuWidgets, ColumnBreaksBecomeAGridOfButtons)
{
    QWidget owner;
    owner.show();
    ovMenu menu(nullptr, nullptr);
    menu.SetItems({"a", "b", "", "c", "d", "e"});
    QMenu* popup = menu.Popup();
    ASSERT_EQ(popup->actions().size(), 1);
    auto* holder = qobject_cast<QWidgetAction*>(popup->actions()[0]);
    ASSERT_NE(holder, nullptr);
    const QList<QToolButton*> buttons = holder->defaultWidget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 5);
    // Two columns: a b | c d e.
    EXPECT_EQ(buttons[0]->defaultAction()->data().toInt(), 1);
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitForWindowExposed(popup);
        QToolButton* d = buttons[3];
        QTest::mouseClick(d, Qt::LeftButton);
    });
    EXPECT_EQ(ShowPopupMenuAt(menu, &owner, 10, 10, 0x142), 4);
    EXPECT_FALSE(popup->isVisible());
    const int leftColumnX = buttons[0]->geometry().x(), rightColumnX = buttons[2]->geometry().x();
    EXPECT_LT(leftColumnX, rightColumnX);
    EXPECT_EQ(buttons[1]->geometry().x(), leftColumnX);
    EXPECT_EQ(buttons[4]->geometry().x(), rightColumnX);
}

namespace {

// The owner window of a menu: records the menu's messages.
class MenuOwner : public WinController
{
public:
    bool OnInitPopup(HMENU menu, int index) override
    {
        log.push_back("init " + std::to_string(index));
        popup = menu;
        return true;
    }
    bool OnMenuSelect(int item, int flags, HMENU) override
    {
        log.push_back(flags == 0xFFFF ? std::string("closed") : "select " + std::to_string(item));
        return true;
    }
    bool OnCommand(int id, bool) override
    {
        log.push_back("command " + std::to_string(id));
        return true;
    }
    std::vector<std::string> log;
    HMENU popup = nullptr;
};

} // namespace

TEST_F(MenuWidgets, TheOwnerWindowGetsTheMenuMessages)
{
    if (!WindowClassDef::IsRegistered("MenuOwnerTest"))
        WindowClassDef("MenuOwnerTest", nullptr).Register();
    MenuOwner owner;
    WinMaker maker("MenuOwnerTest", nullptr);
    maker.SetSize(300, 200);
    maker.ModifyStyle(0, WS_VISIBLE);
    const HWND h = maker.Create(&owner, "Owner");
    ovMenu menu(nullptr, nullptr);
    menu.SetFromText("One\nTwo\n");
    menu.SetOwner(h);
    QTimer::singleShot(0, [] {
        QMenu* popup = ActivePopupMenu();
        ASSERT_NE(popup, nullptr);
        ChooseWithKeys(popup, "Two");
    });
    EXPECT_EQ(ShowPopupMenuAt(menu, WidgetOf(h), 5, 5, 0x142), 2);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    ASSERT_GE(owner.log.size(), 4u);
    EXPECT_EQ(owner.log.front(), "init 0");
    EXPECT_EQ(owner.popup, MenuHandleOf(menu.Popup()));
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "select 2"), owner.log.end());
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "closed"), owner.log.end());
    EXPECT_EQ(owner.log.back(), "command 2");   // posted: it runs after the menu closed
    DestroyWindow(h);
}
