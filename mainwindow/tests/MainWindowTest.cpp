// MainWindowTest.cpp: tavrin started on a score opens its main window: the
// caption names the document, the menu bar comes from the menu file, and the
// score window paints the pages on the desk; the wheel and the zoom move the
// view.
#include "document/Doc.h"
#include "mainwindow/Program.h"

#include "commands/tables/CommandManagerList.h"
#include "core/app/AppSettings.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kProbeScore = "Music\nSet title \"Probe\"\nVoice\n Time{4/4} c d e f | g a b c' | c' b a g | f e d c |\n"
                           "End\nEnd\n";

struct Counts
{
    int ink = 0, paper = 0, desk = 0;
};

Counts CountColours(const MainWindowLook& look)
{
    Counts counts;
    const uint32_t desk = 0xFF000000u | (static_cast<uint32_t>(AppSettings::_clientColor & 0xFF) << 16) |
                          (static_cast<uint32_t>(AppSettings::_clientColor) & 0xFF00u) |
                          ((static_cast<uint32_t>(AppSettings::_clientColor) >> 16) & 0xFF);
    for (uint32_t p : look.scorePixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r < 80 && g < 80 && b < 80)
            ++counts.ink;
        else if ((p | 0xFF000000u) == 0xFFFFFFFFu)
            ++counts.paper;
        else if ((p | 0xFF000000u) == desk)
            ++counts.desk;
    }
    return counts;
}

class MainWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        _score = Root() / "probe.oxel";
        AppFixture::WriteFile(_score, kProbeScore);
        InstallProbeWindow(_look, 150);
    }
    void TearDown() override
    {
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    fs::path _score;
    MainWindowLook _look;
};

} // namespace

TEST_F(MainWindowTest, OpensTheScoreWithItsCaptionMenuAndPaintedPages)
{
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(_look.caption, "Tavrin [" + _score.string() + "]");
    EXPECT_GT(_look.menuCommands, 0);
    ASSERT_GT(_look.scoreWidth, 200);
    ASSERT_GT(_look.scoreHeight, 200);
    const Counts counts = CountColours(_look);
    // The desk around the book, the white paper of the page and the notes,
    // staff lines and title on it.
    EXPECT_GT(counts.desk, 1000);
    EXPECT_GT(counts.paper, 10000);
    EXPECT_GT(counts.ink, 200);
}

TEST_F(MainWindowTest, AModifiedDocumentIsMarkedInTheCaption)
{
    _look.before = [](MainController& window) {
        window.GetDoc()._modified = true;
        window.UpdateTitle();
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    EXPECT_EQ(_look.caption, "Tavrin [" + _score.string() + " *]");
}

TEST_F(MainWindowTest, TheWheelScrollsALinePerMessageAndZoomKeepsTheCentre)
{
    struct Seen
    {
        CPoint bookPosition, scrollBefore, afterWheelDown, afterWheelUp;
        int clientWidth = 0, clientHeight = 0;
        double zoomBefore = 0, zoomAfter = 0, scaleAfter = 1;
        CPoint centreBefore, centreAfter;
    } seen;
    _look.before = [&seen](MainController& window) {
        ChildController& score = window.ScoreWindow();
        const RECT client = GetClientRect(window.ClientWindow());
        seen.clientWidth = client.right;
        seen.clientHeight = client.bottom;
        seen.bookPosition = score.BookPosition();
        seen.scrollBefore = score.ScrollPosition();
        // A big delta still scrolls one line.
        SendMessage(window.ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<unsigned>(-720)), 0);
        seen.afterWheelDown = score.ScrollPosition();
        SendMessage(window.ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120u), 0);
        seen.afterWheelUp = score.ScrollPosition();
        // The document point at the window's centre stays there.
        const CPoint offset = score.DocOffset();
        seen.centreBefore = CPoint(static_cast<int>((client.right / 2 - offset.x) / score.Scale()),
                                   static_cast<int>((client.bottom / 2 - offset.y) / score.Scale()));
        seen.zoomBefore = score.Zoom();
        score.ZoomIn();
        seen.zoomAfter = score.Zoom();
        seen.scaleAfter = score.Scale();
        const CPoint after = score.DocOffset();
        seen.centreAfter = CPoint(static_cast<int>((client.right / 2 - after.x) / score.Scale()),
                                  static_cast<int>((client.bottom / 2 - after.y) / score.Scale()));
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    // The book can be scrolled until a 20-pixel strip of it shows.
    EXPECT_EQ(seen.bookPosition.x, seen.clientWidth - 20);
    EXPECT_EQ(seen.bookPosition.y, seen.clientHeight - 20);
    EXPECT_EQ(seen.afterWheelDown.y, seen.scrollBefore.y + 25);
    EXPECT_EQ(seen.afterWheelUp.y, seen.scrollBefore.y);
    EXPECT_GT(seen.zoomAfter, seen.zoomBefore);
    // Within the document length of one pixel at the new zoom.
    const double pixel = 1.0 / seen.scaleAfter + 1;
    EXPECT_NEAR(seen.centreAfter.x, seen.centreBefore.x, pixel);
    EXPECT_NEAR(seen.centreAfter.y, seen.centreBefore.y, pixel);
}

TEST_F(MainWindowTest, TheExitCommandFromTheMenuEndsTheLoopAndUnknownMenuCodesDoNothing)
{
    _look.endsByItself = true;
    _look.before = [](MainController& window) {
        // A code no table holds runs nothing.
        SendMessage(window.Handle(), WM_COMMAND, 0xFFFF, 0);
        const CommandRef exit = CommandManagerList::Get().Find("Program_Exit");
        ASSERT_FALSE(exit.IsNone());
        PostMessage(window.Handle(), WM_COMMAND, exit.ToCode(), 0);
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_FALSE(_look.endedLate);
}
