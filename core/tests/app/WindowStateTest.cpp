// WindowStateTest.cpp: saving and restoring window placements in the ini file.
#include "core/app/WindowState.h"

#include "testing/AppTestSupport.h"
#include "core/app/AppWindow.h"

#include <gtest/gtest.h>

namespace {

// A window that records what it was asked to do.
class FakeWindow : public AppWindow
{
public:
    bool IsMaximized() const override { return _maximized; }
    bool IsMinimized() const override { return _minimized; }
    CRect GetScreenRect() const override { return _rect; }
    void MoveTo(int x, int y) override
    {
        _rect = CRect(x, y, x + _rect.Width(), y + _rect.Height());
        _log += "move;";
    }
    void SetScreenRect(const CRect& rect) override
    {
        _rect = rect;
        _log += "size;";
    }
    void CenterOnParent() override { _log += "centre;"; }
    void ExecuteCommand(const std::string&) override {}

    bool _maximized = false;
    bool _minimized = false;
    CRect _rect{100, 50, 500, 350};
    std::string _log;
};

using WindowState = AppFixture;

TEST_F(WindowState, NormalWindowRoundTripsItsRectangle)
{
    Start();
    FakeWindow saved;
    saved._rect = CRect(10, 20, 610, 420);
    SaveWindowState("WindowPos", saved, false);
    EXPECT_EQ(ReadValue(IniPath(), "WindowPos", "state"), "5");
    EXPECT_EQ(ReadValue(IniPath(), "WindowPos", "rect"), "( 10 , 20 , 610 , 420 )");

    FakeWindow restored;
    int state = 0;
    LoadWindowState("WindowPos", restored, state, false);
    EXPECT_EQ(state, kShowNormal);
    EXPECT_EQ(restored._rect, CRect(10, 20, 610, 420));
    EXPECT_EQ(restored._log, "size;");
}

TEST_F(WindowState, MaximisedWindowIsNotMovedAndShownMaximised)
{
    Start();
    FakeWindow saved;
    saved._maximized = true;
    saved._rect = CRect(-8, -8, 1928, 1048);
    SaveWindowState("WindowPos", saved, false);
    EXPECT_EQ(ReadValue(IniPath(), "WindowPos", "state"), "3");
    EXPECT_EQ(ReadValue(IniPath(), "WindowPos", "rect"), "( -8 , -8 , 1928 , 1048 )");

    FakeWindow restored;
    int state = 0;
    LoadWindowState("WindowPos", restored, state, false);
    EXPECT_EQ(state, kShowMaximized);
    EXPECT_EQ(restored._log, "");
}

TEST_F(WindowState, MinimisedWindowIsNotMovedAtTheNextStart)
{
    Start();
    FakeWindow saved;
    saved._minimized = true;
    SaveWindowState("LogWinPos", saved, false);
    EXPECT_EQ(ReadValue(IniPath(), "LogWinPos", "rect"),
              "( -2147483648 , -2147483648 , -2147483648 , -2147483648 )");
    SaveWindowState("ToolPos", saved, true);
    EXPECT_EQ(ReadValue(IniPath(), "ToolPos", "pos"), "( -2147483648 , -2147483648 )");

    FakeWindow restored;
    int state = 0;
    LoadWindowState("LogWinPos", restored, state, false);
    LoadWindowState("ToolPos", restored, state, true);
    EXPECT_EQ(restored._log, "");
    EXPECT_EQ(restored._rect, CRect(100, 50, 500, 350));
}

TEST_F(WindowState, NothingStoredLeavesTheWindowAlone)
{
    Start();
    FakeWindow window;
    int state = 0;
    LoadWindowState("Never", window, state, false);
    EXPECT_EQ(state, kShowNormal);
    EXPECT_EQ(window._log, "");
    LoadWindowState("Never", window, state, true);   // "pos" defaults to 0, 0
    EXPECT_EQ(window._log, "move;");
    EXPECT_EQ(window._rect.left, 0);
}

TEST_F(WindowState, PositionOnlyKeepsTheSize)
{
    Start();
    FakeWindow saved;
    saved._rect = CRect(30, 40, 330, 240);
    SaveWindowState("Palette", saved, true);
    EXPECT_EQ(ReadValue(IniPath(), "Palette", "pos"), "( 30 , 40 )");
    EXPECT_EQ(ReadValue(IniPath(), "Palette", "rect"), "<missing>");

    FakeWindow restored;
    int state = 0;
    LoadWindowState("Palette", restored, state, true);
    EXPECT_EQ(restored._rect, CRect(30, 40, 430, 340));
}

TEST_F(WindowState, ShowStateCentresWithoutAStoredPosition)
{
    Start();
    FakeWindow window;
    int state = 0;
    LoadWindowShowState("Dialog", window, state);
    EXPECT_EQ(state, kShowNormal);
    EXPECT_EQ(window._log, "centre;");

    WriteValue(IniPath(), "Dialog", "pos", "(70,80)");
    window._log.clear();
    LoadWindowShowState("Dialog", window, state);
    EXPECT_EQ(window._log, "move;");
    EXPECT_EQ(window._rect.left, 70);
    EXPECT_EQ(window._rect.top, 80);

    // Saved while minimised: left where it is.
    FakeWindow minimised;
    minimised._minimized = true;
    SaveWindowState("Dialog", minimised, true);
    window._log.clear();
    LoadWindowShowState("Dialog", window, state);
    EXPECT_EQ(window._log, "");
    EXPECT_EQ(window._rect.left, 70);

    WriteValue(IniPath(), "Dialog", "state", "3");
    window._log.clear();
    LoadWindowShowState("Dialog", window, state);
    EXPECT_EQ(state, kShowMaximized);
    EXPECT_EQ(window._log, "");
}

} // namespace
