// XDCTest.cpp: scaling, object selection and the composite drawing operations,
// observed through the recording device.
#include "layout/xdc/XDC.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "layout/xdc/RecordingDC.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(XDC, ScaleRoundsTowardZeroAfterAddingAHalf)
{
    RecordingDC dc;
    dc.SetScale(0.0378f);
    EXPECT_EQ(dc.Scale(-10), 0);
    EXPECT_EQ(dc.Scale(100), 4);
    EXPECT_EQ(dc.Unscale(4), 106);
    CRect r(100, 200, 300, 400);
    dc.ScaleRect(r);
    EXPECT_EQ(r, CRect(4, 8, 11, 15));
    CPoint p(1000, -1000);
    dc.ScalePoint(p);
    EXPECT_EQ(p, CPoint(38, -37));
}

TEST(XDC, ScaleFromDeviceUsesTheResolution)
{
    RecordingDC dc;  // 2540 dpi: one pixel per logical unit at zoom 1
    EXPECT_EQ(dc.SetScaleFromDevice(1.0f), 2540);
    EXPECT_FLOAT_EQ(dc.GetScale(), 1.0f);
    dc.SetScaleFromDevice(0.5f);
    EXPECT_FLOAT_EQ(dc.GetScale(), 0.5f);
}

TEST(XDC, SelectTwiceThenRestorePutsBackTheDevicesOwnObject)
{
    RecordingDC dc;
    const Pen* own = dc.CurrentPen();
    const Pen first(RGB(255, 0, 0), 3);
    const Pen second(RGB(0, 255, 0), 5);
    EXPECT_EQ(dc.SelectPen(&first), own);
    EXPECT_EQ(dc.SelectPen(&second), own);  // the stored one is selected back first
    EXPECT_EQ(dc.CurrentPen(), &second);
    EXPECT_EQ(dc.RestorePen(), &second);
    EXPECT_EQ(dc.CurrentPen(), own);
    EXPECT_EQ(dc.RestorePen(), nullptr);

    const Brush brush(RGB(1, 2, 3));
    const Brush* ownBrush = dc.CurrentBrush();
    dc.SelectBrush(&brush);
    const Font font(LogFont{-300, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"});
    const Font* ownFont = dc.CurrentFont();
    dc.SelectFont(&font);
    dc.RestoreObjects();
    EXPECT_EQ(dc.CurrentBrush(), ownBrush);
    EXPECT_EQ(dc.CurrentFont(), ownFont);
}

TEST(XDC, TemporaryPensEndWithTheDevicesOwnPenSelected)
{
    RecordingDC dc;
    const Pen* own = dc.CurrentPen();
    const Pen mine(RGB(9, 9, 9), 2);
    dc.SelectPen(&mine);
    dc.DrawCross(10, 10, 2, RGB(255, 0, 0));
    EXPECT_EQ(dc.CurrentPen(), own);  // not the caller's pen
    dc.DrawFrame(CRect(0, 0, 5, 5));
    EXPECT_EQ(dc.CurrentBrush(), StockBrush(WHITE_BRUSH));
}

TEST(XDC, ThickLinesPlaceTheirRowsAndColumns)
{
    RecordingDC dc;
    dc.DrawThickHLine(0, 10, 100, 4);
    dc.DrawThickVLine(50, 0, 10, 4, 2);
    dc.DrawThickVLine(50, 0, 10, 4, 3);
    dc.DrawThickVLine(50, 0, 10, 0, 2);
    const std::vector<std::string> expected = {
        "line 0,98 10,98 w=0",   "line 0,99 10,99 w=0",   "line 0,100 10,100 w=0",
        "line 0,101 10,101 w=0", "line 48,0 48,10 w=0",   "line 49,0 49,10 w=0",
        "line 50,0 50,10 w=0",   "line 51,0 51,10 w=0",   "line 46,0 46,10 w=0",
        "line 47,0 47,10 w=0",   "line 48,0 48,10 w=0",   "line 49,0 49,10 w=0",
    };
    EXPECT_EQ(Lines(dc.Text()), expected);
}

TEST(XDC, ThickBezierMovesTheInnerPointsDownOnePixelPerStroke)
{
    RecordingDC dc;
    CPoint points[4] = {{0, 0}, {10, 50}, {20, 50}, {30, 0}};
    dc.DrawThickBezier(points, 3);
    const std::vector<std::string> expected = {
        "bezier 4 pts 0,0 10,50 20,50 30,0 w=0",
        "bezier 4 pts 0,0 10,51 20,51 30,0 w=0",
        "bezier 4 pts 0,0 10,52 20,52 30,0 w=0",
    };
    EXPECT_EQ(Lines(dc.Text()), expected);
    EXPECT_EQ(points[1].y, 52);
    EXPECT_EQ(points[2].y, 52);

    dc.Clear();
    CPoint right[4] = {{0, 0}, {10, 10}, {10, 20}, {0, 30}};
    dc.DrawThickBezierRight(right, 2);
    EXPECT_EQ(Lines(dc.Text()).size(), 3u);
    EXPECT_EQ(right[1].x, 12);
}

TEST(XDC, ThickCurveTapersAndLeavesTheCallersPoints)
{
    const CPoint points[4] = {{0, 0}, {10, 100}, {20, 100}, {30, 0}};
    struct Case { int thickness; int step; std::vector<int> innerYs; };
    const Case cases[] = {
        {4, 1, {99, 100, 101, 102}},
        {4, 3, {101, 104}},
        {1, 1, {100}},
        {3, 0, {100, 101, 102}},  // step 0 counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thickness * 10 + c.step);
        RecordingDC dc;
        dc.DrawThickCurve(4, points, c.thickness, c.step);
        std::vector<std::string> expected;
        for (int y : c.innerYs)
            expected.push_back("bezier 4 pts 0,0 10," + std::to_string(y) + " 20," + std::to_string(y)
                               + " 30,0 w=0");
        EXPECT_EQ(Lines(dc.Text()), expected);
    }
    EXPECT_EQ(points[1].y, 100);
}

// A device that draws no stack as one area gets each curve of it, every point moved on by its
// own shift from the curve before; a single curve or a short one is drawn as it comes.
TEST(XDC, ACurveStackIsEachOfItsCurvesOnADeviceWithoutAreas)
{
    const CPoint points[4] = {{0, 10}, {10, 50}, {20, 50}, {30, 10}};
    const CPoint shift[4] = {{0, -2}, {1, -2}, {0, 0}, {0, 0}};
    struct Case { int curves; std::vector<std::string> expected; };
    const Case cases[] = {
        {3, {"bezier 4 pts 10,30 20,70 30,70 40,30 w=0", "bezier 4 pts 10,28 21,68 30,70 40,30 w=0",
             "bezier 4 pts 10,26 22,66 30,70 40,30 w=0"}},
        {1, {"bezier 4 pts 10,30 20,70 30,70 40,30 w=0"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curves);
        RecordingDC dc;
        dc.SetOrigin(CPoint(10, 20));
        dc.DrawCurveStack(points, shift, 4, c.curves);
        EXPECT_EQ(Lines(dc.Text()), c.expected);
    }
}

TEST(XDC, OriginIsAddedToEveryPrimitive)
{
    RecordingDC dc;
    dc.SetOrigin(CPoint(100, 200));
    dc.DrawLine(1, 2, 3, 4);
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.Text(), "line 101,202 103,204 w=0\nfill 100,200 110,210 color=#FF0000\n");
}

TEST(XDC, ThreeDFrameNormalisesItsNegativeFills)
{
    RecordingDC dc;
    dc.Draw3DFrame(10, 20, 30, 40, RGB(255, 255, 255), RGB(128, 128, 128));
    const std::vector<std::string> expected = {
        "fill 10,20 39,21 color=#FFFFFF",
        "fill 10,20 11,59 color=#FFFFFF",
        "fill 39,20 40,60 color=#808080",
        "fill 10,59 40,60 color=#808080",
    };
    EXPECT_EQ(Lines(dc.Text()), expected);
}

TEST(XDC, TextOperationsLeaveTheDeviceColoursAsTheyFoundThem)
{
    RecordingDC dc;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkColor(RGB(1, 1, 1));
    const COLORREF text = dc.GetDcTextColor();
    const COLORREF bk = dc.GetDcBkColor();
    dc.DrawString(0, 0, "x");
    EXPECT_EQ(dc.GetDcTextColor(), text);
    EXPECT_EQ(dc.GetDcBkColor(), bk);
    EXPECT_NE(dc.Text().find("color=#0000FF"), std::string::npos);  // drawn in our colour
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);

    CRect r(0, 0, 1000, 500);
    dc.DrawTextInRect("abc", r, DT_CENTER);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);  // set by the text box and left so
}

TEST(XDC, ArrowsAndMarks)
{
    RecordingDC dc;
    dc.SetScale(0.5f);
    dc.DrawArrowLine(40, 10, 0, 9);  // swapped ends; head 9 x 0.5 = 4.5 -> 5
    dc.DrawDoubleArrowScaled(100, 200, 0, 20);
    dc.DrawCornerMarks(0, 0, 10, 10, RGB(255, 0, 0));
    const std::vector<std::string> expected = {
        "line 0,10 40,10 w=0",
        "polyline 3 pts 5,8 0,10 5,12 w=0",
        "polyline 3 pts 35,8 40,10 35,12 w=0",
        "line 50,0 50,100 w=0",
        "polyline 3 pts 45,10 50,0 55,10 w=0",
        "polyline 3 pts 45,90 50,100 55,90 w=0",
        "line -2,0 12,0 w=0 color=#FF0000",
        "line -2,10 12,10 w=0 color=#FF0000",
        "line 0,-2 0,12 w=0 color=#FF0000",
        "line 10,-2 10,12 w=0 color=#FF0000",
    };
    EXPECT_EQ(Lines(dc.Text()), expected);
}

TEST(XDC, BarsAndFrames)
{
    RecordingDC dc;
    dc.FillBar(0, 100, 50, 5, 0);
    dc.FillVBar(20, 0, 100, 4, 2, 0);
    dc.DrawDottedFrame(CRect(10, 10, 20, 20), RGB(0, 0, 255), 2);
    dc.DrawSolidFrame(CRect(10, 10, 20, 20), 0, 0);
    dc.PatBltScaled(10, 10, 20, 20, PATINVERT);
    const std::vector<std::string> expected = {
        "fill 0,48 100,53 color=#000000",
        "fill 18,0 22,100 color=#000000",
        "rect 8,8 22,22 w=1 style=dot color=#0000FF brush=null",
        "rect 10,10 20,20 w=1 brush=null",
        "patblt 10,10 30,30 rop=PATINVERT brush=#FFFFFF",
    };
    EXPECT_EQ(Lines(dc.Text()), expected);
}

// ---- wedges

class WedgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _soft = AppSettings::_softBeams;
        _hollow = DebugSwitches::_hollowbeam;
        AppSettings::_softBeams = true;
        DebugSwitches::_hollowbeam = 0;
    }
    void TearDown() override
    {
        AppSettings::_softBeams = _soft;
        DebugSwitches::_hollowbeam = _hollow;
    }

private:
    bool _soft = true;
    int _hollow = 0;
};

TEST_F(WedgeTest, PrintingNeverGoesThroughTheBitmap)
{
    RecordingDC dc;
    dc._printing = true;
    dc.DrawWedge(10, 20, 110, 40, 5, 1, RGB(0, 0, 0));
    dc.DrawWedge(10, 20, 110, 40, 5, -1, RGB(0, 0, 0));
    dc.DrawWedge(10, 20, 110, 40, 1, 1, RGB(0, 0, 0));
    const std::vector<std::string> expected = {
        "polygon 5 pts 10,20 10,25 110,45 110,40 10,20 pen=null brush=#000000",
        "polygon 5 pts 10,15 10,20 110,40 110,35 10,15 pen=null brush=#000000",
        "line 10,20 110,40 w=0",
    };
    EXPECT_EQ(Lines(dc.Text()), expected);
}

TEST_F(WedgeTest, ChoiceOfPath)
{
    struct Case { bool printing; bool soft; int hollow; int thickness; const char* start; };
    const Case cases[] = {
        {false, true, 0, 5, "and-bitmap"},
        {false, true, 0, 21, "and-bitmap"},
        {false, true, 0, 22, "polygon"},
        {false, false, 0, 5, "polygon"},
        {false, true, 1, 5, "polygon"},
        {true, true, 0, 5, "polygon"},
        {true, true, 0, 1, "line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.thickness));
        AppSettings::_softBeams = c.soft;
        DebugSwitches::_hollowbeam = c.hollow;
        RecordingDC dc;
        dc._printing = c.printing;
        dc.DrawWedge(0, 0, 100, 10, c.thickness, 1, 0);
        EXPECT_EQ(dc.Text().rfind(c.start, 0), 0u) << dc.Text();
    }
}

TEST_F(WedgeTest, AntiAliasedBitmapCoversTheBoundingBox)
{
    struct Case { int x1, y1, x2, y2, t, dir; const char* line; };
    const Case cases[] = {
        // horizontal, 5 thick: rows y1 .. y1 + 4, every pixel inked
        {10, 20, 110, 20, 5, 1, "and-bitmap 100x5 at 10,20 ink=500"},
        // swapped ends give the same bar
        {110, 20, 10, 20, 5, 1, "and-bitmap 100x5 at 10,20 ink=500"},
        // falling bar hanging below its edge, and lying above it
        {0, 0, 100, 10, 6, 1, "and-bitmap 100x16 at 0,0"},
        {0, 0, 100, 10, 6, -1, "and-bitmap 100x16 at 0,-6"},
        // rising bar: its top is the right end
        {0, 10, 100, 0, 6, 1, "and-bitmap 100x16 at 0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingDC dc;
        dc.DrawWedge(c.x1, c.y1, c.x2, c.y2, c.t, c.dir, 0);
        EXPECT_EQ(dc.Text().rfind(c.line, 0), 0u) << dc.Text();
    }
}
