// Tests of dialogs built in code, run modally and driven through their real
// widgets: keys, clicks, stored geometry in "dialogs.lua", placement, tabs,
// pictures and errors.
#include "Lib/Dialog.h"
#include "Lib/MessageLoop.h"
#include "Lib/WinHelpers.h"
#include "Lib/tests/QtTestApp.h"

#include "core/app/DialogPositionStore.h"
#include "core/app/ProcessServices.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The dialogs stand outside any namespace, as the program's do: their class
// names are the keys of "dialogs.lua".

// Runs `fn` once the dialog's loop runs.
static void WhileOpen(std::function<void()> fn)
{
    QTimer::singleShot(0, [fn] { fn(); });
}

static QWidget* DialogWidget(const ovDialog& d) { return WidgetOf(d.GetWindow().Handle()); }

class DlgSample : public TDialog<DlgSample>
{
public:
    explicit DlgSample(bool resizable = true)
    {
        _resizable = resizable;
        Init("Sample");
    }
    bool OnInitDialog() override
    {
        BeginLayout();
        AddLabeledEdit("width", "Width:", 80, 1);
        AddCheckbox("bold", "&Bold", {});
        AddGroupRadios("side", "Left|Right", {});
        EndLayout();
        ++initCount;
        return ovDialog::OnInitDialog();
    }
    void DataExchange() override
    {
        ExchangeHundredths("width", width);
        ExchangeCheck("bold", bold);
        exchanges.push_back(_exchangeMode);
    }
    bool OnCommand(int id, int code) override
    {
        commands.push_back(id);
        if (id == GetId("UNIQUE_DLG_ID15"))
            sideWhenCommanded = GetGroupSelection("side");
        if (throwOnCommand && id == 99)
            throw WinException("Disk full", "", 28);
        return ovDialog::OnCommand(id, code);
    }

    int width = 150;
    int bold = 0;
    int initCount = 0;
    int sideWhenCommanded = -2;
    bool throwOnCommand = false;
    std::vector<int> commands;
    std::vector<int> exchanges;
};

class DlgQuestion : public TDialog<DlgQuestion>
{
public:
    DlgQuestion()
    {
        Init("Question");
        _buttonKind = 2;
    }
    bool OnInitDialog() override
    {
        BeginLayout();
        AddStatic("", "Save the changes?", {});
        EndLayout();
        return ovDialog::OnInitDialog();
    }
};

class DlgTabs : public TDialog<DlgTabs>
{
public:
    DlgTabs() { Init("Tabs"); }
    bool OnInitDialog() override
    {
        BeginLayout();
        ovTabControl* tabs = AddTabControl("tabs", "", {});
        TabPageBuilder pages(*this, tabs);
        BeginZBox(1, 1);
        pages.AddPage("First");
        BeginVBox(10, 10);
        AddStatic("one", "Page one", {});
        EndBox();
        pages.AddPage("Second");
        BeginVBox(10, 10);
        AddStatic("two", "Page two", {});
        EndBox();
        EndBox();
        EndLayout();
        return ovDialog::OnInitDialog();
    }
    void OnPageShown(int id) override { shown.push_back(id); }
    std::vector<int> shown;
};

class DlgBroken : public TDialog<DlgBroken>
{
public:
    DlgBroken() { Init("Broken"); }
    bool OnInitDialog() override
    {
        BeginLayout();   // opens the three boxes of the standard frame
        for (int i = 0; i < 4; ++i)
            PopBox();   // one too many
        return ovDialog::OnInitDialog();
    }
};

namespace {

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        ovDialog::SetPositionsFolder(folder.Path().string());
        ovDialog::SetPictureFolder((folder / "pictures").string());
    }
    void TearDown() override
    {
        ovDialog::SetPositionsFolder("");
        ovDialog::SetPictureFolder("");
    }

    DialogPositionStore Stored()
    {
        DialogPositionStore store(folder.Path().string());
        store.Load();
        return store;
    }

    TempFolder folder;
};

TEST_F(DialogTest, TheClassNameGivesTheKey)
{
    DlgSample d;
    EXPECT_EQ(d.GetClassName(), "classDlgSample");
    EXPECT_EQ(d.DialogKey(), "DlgSample");
    EXPECT_EQ(d.Caption(), "Sample");
    EXPECT_EQ(d.Style(), 0x90C40040u);
}

TEST_F(DialogTest, EscapeCancelsAndTheGeometryIsStoredAnyway)
{
    DlgSample d;
    WhileOpen([&] { QTest::keyClick(DialogWidget(d), Qt::Key_Escape); });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d.commands.back(), IDCANCEL);
    EXPECT_EQ(d.exchanges, std::vector<int>{1});   // loaded, never stored
    DialogPositionStore store = Stored();
    ASSERT_TRUE(store.Contains("DlgSample"));
    EXPECT_GT(store.FindOrAdd("DlgSample").width, 0);
    EXPECT_NE(store.Text().find("DlgSample"), std::string::npos);
}

TEST_F(DialogTest, EnterConfirmsAndStoresTypedValues)
{
    DlgSample d;
    WhileOpen([&] {
        QWidget* edit = WidgetOf(d.GetItem("width"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "12,5");
        QTest::mouseClick(WidgetOf(d.GetItem("bold")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(d.width, 1250);
    EXPECT_EQ(d.bold, 1);
    EXPECT_EQ(d.exchanges, (std::vector<int>{1, 2}));
}

TEST_F(DialogTest, TheCloseBoxIsCancel)
{
    DlgSample d(false);
    WhileOpen([&] { DialogWidget(d)->close(); });
    EXPECT_EQ(d.DoModal(), 0);
    // A dialog that is not resizable never writes the positions.
    EXPECT_FALSE(std::filesystem::exists(folder / "dialogs.lua"));
}

TEST_F(DialogTest, YesAndNoButtons)
{
    struct Row
    {
        const char* button;
        int result;
    } rows[] = {{"IDYES", 1}, {"IDNO", 7}};
    for (auto r : rows)
    {
        DlgQuestion d;
        WhileOpen([&] { QTest::mouseClick(WidgetOf(d.GetItem(r.button)), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); });
        EXPECT_EQ(d.DoModal(), r.result) << r.button;
    }
}

TEST_F(DialogTest, AStoredOffScreenPositionIsBroughtBack)
{
    RECT desk = GetDesktopRect();
    struct Row
    {
        int x, y;
        int expectX, expectY;
    } rows[] = {
        {-30, 40, 0, 40},
        {desk.right + 500, desk.bottom + 500, desk.right - 300 + 1, desk.bottom - 200 + 1},
    };
    for (auto r : rows)
    {
        {
            DialogPositionStore store(folder.Path().string());
            DialogPosition& p = store.FindOrAdd("DlgSample");
            p.x = r.x;
            p.y = r.y;
            p.width = 300;
            p.height = 200;
            ASSERT_TRUE(store.Save());
        }
        DlgSample d;
        RECT placed{};
        int rootWidth = 0;
        WhileOpen([&] {
            placed = GetWindowRect(d.GetWindow().Handle());
            rootWidth = d.Root()->GetWidth();
            QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
        });
        d.DoModal();
        EXPECT_EQ(placed.left, r.expectX) << r.x;
        EXPECT_EQ(placed.top, r.expectY) << r.y;
        EXPECT_EQ(rootWidth, 300);
    }
}

TEST_F(DialogTest, PlacementNextToAPoint)
{
    RECT desk = GetDesktopRect();
    struct Row
    {
        int mode, px, py;
        const char* what;
    } rows[] = {{1, 300, 10, "below the point when there is no room above"},
                {4, desk.right - 1, 300, "left of the point at the right edge"},
                {2, 300, 100, "below"}};
    for (auto r : rows)
    {
        DlgSample d(false);
        d.SetPosition(r.px, r.py, r.mode);
        RECT placed{};
        WhileOpen([&] {
            placed = GetWindowRect(d.GetWindow().Handle());
            QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
        });
        d.DoModal();
        int w = placed.right - placed.left;
        if (r.mode == 1)
        {
            EXPECT_EQ(placed.top, r.py + 20) << r.what;
        }
        if (r.mode == 4)
        {
            EXPECT_EQ(placed.left, r.px - w - 20) << r.what;
        }
        if (r.mode == 2)
        {
            EXPECT_EQ(placed.top, r.py + 20) << r.what;
        }
    }
}

TEST_F(DialogTest, TabsSwitchPagesOfThePageBox)
{
    DlgTabs d;
    bool oneBefore = false, oneAfter = true, twoAfter = false;
    WhileOpen([&] {
        oneBefore = IsWindowVisible(d.GetItem("one"));
        auto* tabs = static_cast<QTabBar*>(WidgetOf(d.GetItem("tabs")));
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        oneAfter = IsWindowVisible(d.GetItem("one"));
        twoAfter = IsWindowVisible(d.GetItem("two"));
        QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
    });
    d.DoModal();
    EXPECT_TRUE(oneBefore);
    EXPECT_FALSE(oneAfter);
    EXPECT_TRUE(twoAfter);
    EXPECT_EQ(d.shown, std::vector<int>{d.GetId("tabs")});
}

TEST_F(DialogTest, CtrlRightClickSavesAPicturePlainRightClickDoesNot)
{
    std::vector<std::string> grabbed;
    ScopedWindowGrabber grabber([&](ovWindow*, const std::string& file, std::string*) {
        grabbed.push_back(file);
        return true;
    });
    DlgSample d;
    WhileOpen([&] {
        QWidget* w = DialogWidget(d);
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseClick(w, Qt::RightButton, Qt::ControlModifier, QPoint(3, 3));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    d.DoModal();
    ASSERT_EQ(grabbed.size(), 1u);
    EXPECT_EQ(grabbed[0], (folder / "pictures" / "DlgSample.png").string());
}

TEST_F(DialogTest, ARadioOfAGroupIsSelectedBeforeTheDialogHearsOfIt)
{
    DlgSample d;
    WhileOpen([&] {
        // "Right" is the second radio of the group (after width 13, label 12, bold 14).
        QTest::mouseClick(WidgetOf(GetDlgItem(d.GetWindow().Handle(), 16)), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseClick(WidgetOf(GetDlgItem(d.GetWindow().Handle(), 15)), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
    });
    d.DoModal();
    EXPECT_EQ(d.sideWhenCommanded, 0);
    EXPECT_EQ(d.GetGroupSelection("side"), -1);   // the window is gone
}

TEST_F(DialogTest, AWinExceptionIsShownAndTheDialogStays)
{
    RecordingUi ui;
    ScopedUi scoped(&ui);
    DlgSample d;
    d.throwOnCommand = true;
    bool stillOpen = false;
    WhileOpen([&] {
        SendMessage(d.GetWindow().Handle(), WM_COMMAND, 99, 0);
        stillOpen = IsWindowVisible(d.GetWindow().Handle());
        QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], "Disk full: Unexpected error");
}

TEST_F(DialogTest, ALayoutErrorEndsDoModalWithIt)
{
    DlgBroken d;
    try
    {
        d.DoModal();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "stack underflow");
    }
    EXPECT_EQ(LoopDepth(), 0);
}

}  // namespace
