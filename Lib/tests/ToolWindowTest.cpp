// Tests of tool windows (state in the ini, floating and docked, requests to
// the owner, keys forwarded), the clamping tones and rectangle tooltips.
#include "Lib/ToolWindow.h"
#include "Lib/WinMaker.h"
#include "Lib/tests/QtTestApp.h"

#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class Owner : public WinController
{
public:
    std::vector<std::string> heard;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM, int* handled) override
    {
        heard.push_back(std::to_string(msg - WM_USER) + (wParam ? " from tool" : ""));
        *handled = 1;
        return true;
    }
    bool OnKeyDown(WPARAM vkey, LPARAM) override
    {
        heard.push_back("key " + std::to_string(vkey));
        return true;
    }
    bool OnSize(int, int, int) override
    {
        heard.push_back("size");
        return true;
    }
};

class ToolWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        EnsureQtApp();
        if (!WindowClassDef::IsRegistered("ToolOwnerClass"))
            WindowClassDef("ToolOwnerClass", nullptr).Register();
        WinMaker maker("ToolOwnerClass", nullptr);
        maker.SetSize(600, 400);
        maker.SetPosition(0, 0);
        maker.ModifyStyle(0, WS_VISIBLE);
        ownerWindow = ovWindow(maker.Create(&owner, "Owner"));
    }
    void TearDown() override
    {
        DestroyWindow(ownerWindow.Handle());
        AppFixture::TearDown();
    }

    std::string Stored(const char* key) { return ReadValue(IniPath(), "VoiceWindow", key); }

    Owner owner;
    ovWindow ownerWindow;
    RecordingUi ui;
};

TEST_F(ToolWindowTest, SavedDockedAndClosedComesBackFloatingAndClosed)
{
    WriteValue(IniPath(), "VoiceWindow", "Open", "0");
    WriteValue(IniPath(), "VoiceWindow", "Docked", "1");
    ToolWindow tool("VoiceWindow");
    tool.SetDocked(true);
    tool.SetOpen(true);
    tool.LoadState();
    EXPECT_FALSE(tool.IsOpen());
    EXPECT_TRUE(tool.IsDocked());
    tool.Create(&ownerWindow, "Voices");
    tool.SetClientSize(120, 80);
    tool.InitialDisplay();
    EXPECT_FALSE(tool.IsDocked());
    EXPECT_FALSE(IsWindowVisible(tool.Handle()));
    tool.Show();
    EXPECT_TRUE(IsWindowVisible(tool.Handle()));
    EXPECT_FALSE(GetWindowLongPtr(tool.Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(WidgetOf(tool.Handle())->isWindow());
    tool.SaveState();
    EXPECT_EQ(Stored("Open"), "1");
    EXPECT_EQ(Stored("Docked"), "0");
}

TEST_F(ToolWindowTest, PositionsOffTheDesktopAreHeldWithATone)
{
    ScopedUi scoped(&ui);
    RECT desk = GetDesktopRect();
    struct Row
    {
        int x, y;
        int expectX, expectY;
        int beeps;
    } rows[] = {
        {-20, 50, 0, 50, 1},
        {desk.right + 100, 50, desk.right, 50, 1},   // the window has no size yet
        {40, 60, 40, 60, 0},
    };
    for (auto r : rows)
    {
        ui.beeps = 0;
        ToolWindow tool("VoiceWindow");
        tool.SetFloatingPosition(r.x, r.y);
        tool.Create(&ownerWindow, "Voices");
        EXPECT_EQ(tool.FloatingX(), r.expectX) << r.x;
        EXPECT_EQ(tool.FloatingY(), r.expectY) << r.x;
        EXPECT_EQ(ui.beeps, r.beeps) << r.x;
    }
    EXPECT_EQ(ClampWithBeep(-5, -10), -10);   // wider than the desktop: both tones
}

TEST_F(ToolWindowTest, DockingMovesTheWindowIntoTheOwnerAndBack)
{
    ToolWindow tool("VoiceWindow");
    tool.SetDocked(false);
    tool.Create(&ownerWindow, "Voices");
    tool.SetClientSize(100, 60);
    tool.InitialDisplay();
    owner.heard.clear();
    tool.ToggleDock();
    EXPECT_TRUE(tool.IsDocked());
    EXPECT_TRUE(GetWindowLongPtr(tool.Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(WidgetOf(tool.Handle())->isWindow());
    EXPECT_EQ(GetParent(tool.Handle()), ownerWindow.Handle());
    EXPECT_EQ(owner.heard, std::vector<std::string>{"size"});
    tool.MoveTo(10, 20);
    EXPECT_EQ(WidgetOf(tool.Handle())->pos(), QPoint(10, 20));
    tool.ToggleDock();
    EXPECT_FALSE(tool.IsDocked());
    EXPECT_TRUE(WidgetOf(tool.Handle())->isWindow());
    EXPECT_TRUE(IsWindowVisible(tool.Handle()));
    tool.SaveState();
    EXPECT_EQ(Stored("Docked"), "0");
    EXPECT_NE(Stored("Position"), "<missing>");
}

// A floating tool window is a window of its own: disabling its owner (a busy
// main window) leaves it usable; docked, it is part of the owner and goes with it.
TEST_F(ToolWindowTest, AFloatingToolWindowStaysEnabledWhileItsOwnerIsDisabledADockedOneDoesNot)
{
    for (const bool docked : {false, true}) {
        SCOPED_TRACE(docked ? "docked" : "floating");
        ToolWindow tool("VoiceWindow");
        tool.SetDocked(docked);
        tool.Create(&ownerWindow, "Voices");
        tool.SetClientSize(100, 60);
        tool.InitialDisplay();
        EnableWindow(ownerWindow.Handle(), false);
        EXPECT_FALSE(IsWindowEnabled(ownerWindow.Handle()));
        EXPECT_EQ(IsWindowEnabled(tool.Handle()), !docked);
        EnableWindow(ownerWindow.Handle(), true);
        EXPECT_TRUE(IsWindowEnabled(tool.Handle()));
    }
}

TEST_F(ToolWindowTest, CloseAndDoubleClickAreRequestsToTheOwner)
{
    ToolWindow tool("VoiceWindow");
    tool.SetDocked(false);
    tool.Create(&ownerWindow, "Voices");
    tool.SetClientSize(100, 60);
    tool.InitialDisplay();
    owner.heard.clear();
    EXPECT_FALSE(WidgetOf(tool.Handle())->close());
    QTest::mouseDClick(WidgetOf(tool.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(IsWindow(tool.Handle()));
    ASSERT_EQ(owner.heard.size(), 2u);
    EXPECT_EQ(owner.heard[0], "105 from tool");
    EXPECT_EQ(owner.heard[1], "102 from tool");
}

TEST_F(ToolWindowTest, KeysInAToolWindowGoToItsOwner)
{
    ToolWindow tool("VoiceWindow");
    tool.SetDocked(false);
    tool.Create(&ownerWindow, "Voices");
    tool.SetClientSize(100, 60);
    tool.InitialDisplay();
    owner.heard.clear();
    QTest::keyClick(WidgetOf(tool.Handle()), Qt::Key_F5);
    ASSERT_FALSE(owner.heard.empty());
    EXPECT_EQ(owner.heard[0], "key 116");
}

TEST_F(ToolWindowTest, ContextMenuTextsFollowTheLanguage)
{
    SetLanguage(kEnglish);
    EXPECT_EQ(ToolWinController::ContextMenuTexts(true), (std::vector<std::string>{"hide", "set undocked"}));
    SetLanguage(kGerman);
    EXPECT_EQ(ToolWinController::ContextMenuTexts(false), (std::vector<std::string>{"verbergen", "andocken"}));
}

TEST_F(ToolWindowTest, RectangleTooltips)
{
    ovToolTip tips;
    ASSERT_TRUE(tips.Create(nullptr, ownerWindow.Handle(), true));
    tips.AddToolRect(ownerWindow.Handle(), RECT{0, 0, 100, 20}, "Switch to page", 1);
    tips.AddToolRect(ownerWindow.Handle(), RECT{100, 0, 200, 20}, "Switch active piece", 2);
    EXPECT_EQ(tips.TextAt(ownerWindow.Handle(), 50, 10), "Switch to page");
    EXPECT_EQ(tips.TextAt(ownerWindow.Handle(), 150, 10), "Switch active piece");
    EXPECT_EQ(tips.TextAt(ownerWindow.Handle(), 250, 10), "");
    ovToolTip none;
    EXPECT_FALSE(none.AddTool(nullptr, "x"));
}

}  // namespace
