// The roll view: a piece read from Oxel laid out as one system of all its bars, its
// stretch, its start bar and width without soft scrolling, the bars a window shows,
// the page systems coming back, and its drawing against a golden file.
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string RollViewBars(int count)
{
    std::string text = "Music\nVoice\n Time{4/4} ";
    for (int i = 0; i < count; ++i)
        text += i % 2 ? "2c e | " : "c d e f | ";
    return text + "\nEnd\nEnd\n";
}

// Keeps the soft-scrolling setting and puts it back.
struct SoftScroll
{
    bool saved = AppSettings::_allowSoftScroll;
    explicit SoftScroll(bool on) { AppSettings::_allowSoftScroll = on; }
    ~SoftScroll() { AppSettings::_allowSoftScroll = saved; }
};

void ShowRollView(Piece& p)
{
    p._rollView = true;
    p.SetUpdateFlags(Piece::kLineBreaks);
    p.Format();
}

std::vector<int> BarStarts(Piece& p)
{
    std::vector<int> xs;
    for (int b = 0; b < p.NumBars(); ++b)
        xs.push_back(p.GetBarList().GetBar(static_cast<unsigned>(b))->_xPos);
    return xs;
}

}  // namespace

TEST(RollView, EveryBarStandsInOneSystemWithLineNumberZero)
{
    SoftScroll scroll(true);
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    ASSERT_GT(p.GetLayout().NumSystems(), 1) << "the page view needs several systems for this test";
    ShowRollView(p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_EQ(layout.NumSystems(), 1);
    EXPECT_TRUE(p.InSingleSystemView());
    const SystemLine& s = *p.GetRollViewSystem();
    EXPECT_EQ(s.GetFirstBar(), 0);
    EXPECT_EQ(s.GetLastBar(), p.NumBars() - 1);
    EXPECT_EQ(s._x, 100);
    EXPECT_EQ(s._lineIndex, 0);
    EXPECT_EQ(s._nameMode, p._roleName);
    EXPECT_EQ(s.GetHeightAbove(), s.GetY()) << "the system's top lies at 0";
    int previous = -1;
    for (int b = 0; b < p.NumBars(); ++b) {
        const MasterBar* bar = p.GetBarList().GetBar(static_cast<unsigned>(b));
        EXPECT_GT(bar->_xPos, previous) << b;
        previous = bar->_xPos;
        EXPECT_EQ(bar->_lineNumber, 0) << b;
        EXPECT_EQ(bar->_firstLineBar, b == 0 ? 1 : 0) << b;
        EXPECT_EQ(bar->_firstBarnumInLine, 0) << b;
        EXPECT_EQ(bar->_lastBarnumInLine, p.NumBars() - 1) << b;
    }
    EXPECT_EQ(p.GetBarList().GetBar(0)->_xPos, 0);
}

TEST(RollView, TheBarsStandAtTheDocumentsRollStretch)
{
    SoftScroll scroll(true);
    FormattedPiece f(RollViewBars(6));
    Piece& p = f.P();
    f.doc->_roleStretch = 0.0f;
    ShowRollView(p);
    SystemLine& s = *p.GetRollViewSystem();
    std::vector<DynDist> springs;
    s.AccumulateSprings(springs);
    const std::vector<int> natural = BarStarts(p);
    for (int b = 1; b < p.NumBars(); ++b)
        EXPECT_EQ(natural[static_cast<size_t>(b)], springs[static_cast<size_t>(b)].GetForStretch(0.0)) << b;
    EXPECT_EQ(s._width, s.GetNaturalLength());

    f.doc->_roleStretch = 0.5f;
    p.Format();
    const std::vector<int> wider = BarStarts(p);
    for (int b = 1; b < p.NumBars(); ++b) {
        EXPECT_EQ(wider[static_cast<size_t>(b)], springs[static_cast<size_t>(b)].GetForStretch(0.5)) << b;
        EXPECT_GT(wider[static_cast<size_t>(b)], natural[static_cast<size_t>(b)]) << b;
    }
}

TEST(RollView, ThePageSystemsComeBackWithTheirBarPositions)
{
    SoftScroll scroll(true);
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    const std::vector<int> counts = p.GetAllLineBarCounts();
    const std::vector<int> pageStarts = BarStarts(p);
    ShowRollView(p);
    ASSERT_EQ(p.GetLayout().NumSystems(), 1);
    EXPECT_NE(BarStarts(p), pageStarts);

    p._rollView = false;
    p.Format();
    EXPECT_FALSE(p.InSingleSystemView());
    EXPECT_EQ(p.GetAllLineBarCounts(), counts);
    EXPECT_EQ(BarStarts(p), pageStarts);
    EXPECT_EQ(p.GetBarList().GetBar(static_cast<unsigned>(counts[0]))->_lineNumber, 1);
}

TEST(RollView, WithoutSoftScrollingTheSystemStartsAtTheRollViewBarAndHoldsWhatFits)
{
    SoftScroll scroll(false);
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    f.doc->_roleStretch = 0.0f;   // the bars at the lengths the window is filled by
    p._rollViewBar = 5;
    p._singleSystemWidth = INT_MAX;
    ShowRollView(p);
    const SystemLine& whole = *p.GetRollViewSystem();
    EXPECT_EQ(whole.GetFirstBar(), 5);
    EXPECT_EQ(whole.GetLastBar(), p.NumBars() - 1);
    EXPECT_EQ(p.GetBarList().GetBar(5)->_firstLineBar, 1);
    EXPECT_EQ(p.GetBarList().GetBar(5)->_xPos, 0);

    // A window of about four bars: the system ends with the bar its right edge cuts.
    p._singleSystemWidth = 100 + 3 * 2000;
    p.SetUpdateFlags(Piece::kLineBreaks);
    p.Format();
    const SystemLine& cut = *p.GetRollViewSystem();
    EXPECT_EQ(cut.GetFirstBar(), 5);
    EXPECT_LT(cut.GetLastBar(), p.NumBars() - 1);
    EXPECT_GT(cut.GetLastBar(), 5);
    EXPECT_EQ(cut._firstBarBeyond, cut.GetLastBar());
    const MasterBar* last = p.GetBarList().GetBar(static_cast<unsigned>(cut.GetLastBar()));
    EXPECT_LT(last->_xPos, p._singleSystemWidth - cut._x) << "the last bar starts inside the window";

    // Moving on one bar starts the system one bar later.
    EXPECT_TRUE(p.RollViewNextBar());
    EXPECT_EQ(p.GetRollViewSystem()->GetFirstBar(), 6);
}

// Where the view stands and what it ends with: without soft scrolling the system itself says
// (it starts at the roll-view bar and holds what fits); with it, the window's place over the
// system of all bars, past the start column at its left edge.
TEST(RollView, TheCurrentStartAndEndBarsFollowTheWindowWithSoftScrolling)
{
    {
        SoftScroll scroll(false);
        FormattedPiece f(RollViewBars(24));
        Piece& p = f.P();
        p._rollViewBar = 5;
        p._singleSystemWidth = 100 + 3 * 2000;
        ShowRollView(p);
        SystemLine& s = *p.GetRollViewSystem();
        EXPECT_EQ(p.GetCurrentStartBar(), 5);
        EXPECT_EQ(PieceLayouter(p).GetCurrentEndBar(), std::max(s._lastFittingBar, 5));
        EXPECT_LT(PieceLayouter(p).GetCurrentEndBar(), p.NumBars() - 1);
        // A window computed over it changes nothing: the system is the view.
        s.ComputeVisibleBars(s._x + 5000, 4000);
        EXPECT_EQ(p.GetCurrentStartBar(), 5);
    }
    SoftScroll scroll(true);
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    ShowRollView(p);
    SystemLine& s = *p.GetRollViewSystem();
    ASSERT_EQ(s.GetFirstBar(), 0);
    EXPECT_EQ(p.GetCurrentStartBar(), 0);   // no window yet: the system's start
    const auto barAt = [&](int b) { return p.GetBarList().GetBar(static_cast<unsigned>(b)); };
    const int lead = barAt(0)->GetContentXPos() + s._x + 200;
    const int width = 3 * (barAt(1)->_endX - barAt(1)->_xPos);
    const struct
    {
        const char* name;
        int left;            // the window's left edge, from the system's x
        int start, end;      // bars; an end of -1: the bar the right edge cuts
        int tenVisible;      // 1, 0, or -1 not asked
    } cases[] = {
        {"at the start", 0, 0, -1, 0},
        {"the start column hides bar 9", barAt(9)->_xPos - lead + 10, 9, -1, -1},
        {"the lead point just past bar 9's end", barAt(9)->_endX - lead + 1, 10, -1, -1},
        {"before the system", -50000, 0, 0, 0},
        {"beyond the system", barAt(23)->_endX + 10, 23, 23, 0},
        {"past the start column bar 10 stands whole", barAt(10)->_xPos - lead + 10, 10, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.ComputeVisibleBars(s._x + c.left, width);
        EXPECT_EQ(p.GetCurrentStartBar(), c.start);
        int end = c.end;
        if (end < 0) {
            end = 0;
            while (end < p.NumBars() - 1 && barAt(end)->_endX < c.left + width)
                ++end;
        }
        EXPECT_EQ(PieceLayouter(p).GetCurrentEndBar(), end);
        if (c.tenVisible >= 0) {
            EXPECT_EQ(s.IsBarVisible(10), c.tenVisible == 1);
        }
    }
}

TEST(RollView, TheStartBarIsKeptWithinThePiece)
{
    SoftScroll scroll(false);
    FormattedPiece f(RollViewBars(4));
    Piece& p = f.P();
    p._rollViewBar = 40;
    ShowRollView(p);
    EXPECT_EQ(p._rollViewBar, 3);
    EXPECT_EQ(p.GetRollViewSystem()->GetFirstBar(), 3);
}

TEST(RollView, TheDocumentsLineWidthLaysTheSystemOut)
{
    SoftScroll scroll(false);
    FormattedPiece f(RollViewBars(24));
    Doc& doc = *f.doc;
    Piece& p = f.P();
    p._rollView = true;
    doc.SetActivePiece(0);
    doc.SetPieceLineWidth(4100);
    ASSERT_EQ(p.GetLayout().NumSystems(), 1);
    const SystemLine& s = *p.GetRollViewSystem();
    EXPECT_EQ(p._singleSystemWidth, 4100);
    EXPECT_LT(s.GetLastBar(), p.NumBars() - 1);
    const CPoint extent = doc.GetPieceViewExtent();
    EXPECT_EQ(extent.x, s._width);
    EXPECT_EQ(extent.y, s.GetHeight());
    const CPoint size = p.GetContinuousViewSize();
    EXPECT_EQ(size.x, s._width + s._x + 4000);
    EXPECT_EQ(size.y, s._boundsBottom - s._boundsTop);
}

TEST(RollView, BarsAddedMeanwhileAreBrokenAgainOnThePages)
{
    SoftScroll scroll(true);
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    ShowRollView(p);
    p._rollView = false;
    // The page systems are kept; a piece that lost bars breaks its lines again.
    for (auto& system : p.GetLayout()._pageSystems)
        system->_lastBar += 100;
    p.Format();
    int total = 0;
    for (int c : p.GetAllLineBarCounts())
        total += c;
    EXPECT_EQ(total, p.NumBars());
}

TEST(RollView, AShortPieceDrawsItsOneSystemAsRecorded)
{
    SoftScroll scroll(true);
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    AppSettings::_dontDrawBarcontent = true;
    FormattedPiece f("Music\nVoice\n Time{3/4} c d e | 2.g | f e d | 2.c |\nEnd\nEnd\n");
    Piece& p = f.P();
    ShowRollView(p);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    p.DrawRollView(dc);
    ExpectMatchesGolden(dc.Text(), "layout/format/tests/data/roll-view-four-bars.txt");
}

TEST(RollView, ReformattingTheActivePieceTakesThePieceViewsWidth)
{
    SoftScroll scroll(false);
    FormattedPiece f(RollViewBars(24));
    Doc& doc = *f.doc;
    Piece& p = f.P();
    doc.SetActivePiece(0);
    ShowRollView(p);
    const int printableLast = p.GetRollViewSystem()->GetLastBar();   // the printable width's window
    doc._pieceViewWidth = 4100;
    doc.ReformatActivePiece();
    EXPECT_EQ(p._singleSystemWidth, 4100);
    EXPECT_LT(p.GetRollViewSystem()->GetLastBar(), printableLast);
}

namespace {

// Keeps the setting that asks the view for all its bars and puts it back.
struct AllBars
{
    bool saved = AppSettings::_drawAllBars;
    explicit AllBars(bool on) { AppSettings::_drawAllBars = on; }
    ~AllBars() { AppSettings::_drawAllBars = saved; }
};

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

}  // namespace

TEST(RollView, TheWindowFindsItsBarsFromItsLeftEdgeAndWidth)
{
    SoftScroll scroll(true);
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    ShowRollView(p);
    SystemLine& system = *p.GetRollViewSystem();
    ASSERT_EQ(system.GetLastBar(), 23);
    EXPECT_FALSE(system.HasVisibleBars());
    EXPECT_FALSE(system.IsBarVisible(3));
    auto start = [&](int bar) { return system._x + p.GetBarList().GetBar(static_cast<unsigned>(bar))->_xPos; };
    auto end = [&](int bar) { return system._x + p.GetBarList().GetBar(static_cast<unsigned>(bar))->_endX; };
    struct Case
    {
        const char* name;
        int left, width;
        int first, middle, last;   // kAny: not looked at
        std::vector<int> visible, hidden;
    };
    constexpr int kAny = -99;
    const std::vector<Case> cases = {
        {"inside bars 10 to 14", start(10) + 20, end(14) - 20 - start(10) - 20, 10, 12, 14, {11, 13}, {9, 10, 14, 15}},
        {"from the system's start", 0, end(3) - 10, -1, kAny, 3, {0, 2}, {3, 4}},
        {"reaching past the last bar", start(21) + 20, 100000, 21, -2, -2, {22, 23}, {20, 21}},
        {"all beyond the last bar", end(23) + 500, 2000, -2, -2, -2, {}, {22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.ComputeVisibleBars(c.left, c.width);
        EXPECT_TRUE(system.HasVisibleBars());
        EXPECT_EQ(system.GetFirstVisibleBar(), c.first);
        if (c.middle != kAny) {
            EXPECT_EQ(system.GetMiddleVisibleBar(), c.middle);
        }
        EXPECT_EQ(system.GetLastVisibleBar(), c.last);
        for (int bar : c.visible)
            EXPECT_TRUE(system.IsBarVisible(bar)) << bar;
        for (int bar : c.hidden)
            EXPECT_FALSE(system.IsBarVisible(bar)) << bar;
    }
}

TEST(RollView, OnlyTheWindowsBarsAreDrawnUnlessAllBarsAreAskedFor)
{
    SoftScroll scroll(true);
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(RollViewBars(24));
    Piece& p = f.P();
    ShowRollView(p);
    SystemLine& system = *p.GetRollViewSystem();
    auto drawn = [&] {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        p.DrawRollView(dc);
        return dc.Text();
    };
    const std::string before = drawn();   // no window yet: every bar
    const int left = system._x + p.GetBarList().GetBar(10)->_xPos + 20;
    const int right = system._x + p.GetBarList().GetBar(14)->_endX - 20;
    system.ComputeVisibleBars(left, right - left);
    const std::string window = drawn();
    std::string all;
    {
        AllBars on(true);
        all = drawn();
    }
    // Even bars hold four notes, odd ones two. The window shows bars 10 to
    // 14; bar 9 before it is drawn too, and no line start.
    const std::string head = "glyph U+E0A";
    EXPECT_EQ(Count(before, head), 12 * 4 + 12 * 2);
    // All bars asked for: every bar's notes and lines as before the window was known; only
    // the numbers of the bars up to the one at the window's left edge stay out.
    EXPECT_EQ(Count(all, head), Count(before, head));
    EXPECT_EQ(Count(all, "fill "), Count(before, "fill "));
    EXPECT_EQ(Count(all, "text \"9\""), 0);
    EXPECT_EQ(Count(before, "text \"9\""), 1);
    EXPECT_EQ(Count(window, head), 3 * 4 + 3 * 2);
    EXPECT_EQ(Count(before, "glyph U+E050"), 1);   // the clef
    EXPECT_EQ(Count(window, "glyph U+E050"), 0);
    ExpectMatchesGolden(window, "layout/format/tests/data/roll-view-window.txt");
}

// Scrolled sideways, the continuous view numbers only the bars right of the bar
// at the window's left edge; its fixed line start shows that bar's clef, key
// and number (the staff names being off).
TEST(RollView, TheFixedLineStartShowsTheClefKeyAndNumberOfTheBarAtTheLeftEdge)
{
    SoftScroll scroll(true);
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    AppSettings::_showStaffNames = false;
    std::string text = "Music\nVoice\n Time{4/4} ";
    for (int i = 0; i < 24; ++i)
        text += std::string(i == 12 ? "Key 3 " : "") + "c d e f | ";
    FormattedPiece f(text + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p._barNumbersAtBar = 1;
    p.UpdateBarNumberVisibility();
    ShowRollView(p);
    SystemLine& system = *p.GetRollViewSystem();
    ASSERT_EQ(system.GetLastBar(), 23);
    auto draw = [&](bool lineStart) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        p.PrepareDraw(dc);
        system.Draw(dc, CPoint(0, 0), true, lineStart);
        return dc.Text();
    };
    // The numbers drawn: letters drawn one after another on one line joined into their text.
    auto numbered = [](const std::string& drawn, int number) {
        std::vector<std::string> words;
        int lastX = 0, lastY = 0;
        bool inWord = false;
        std::istringstream lines(drawn);
        for (std::string line; std::getline(lines, line);) {
            int x = 0, y = 0;
            char letter = 0;
            if (std::sscanf(line.c_str(), "text \"%c\" at %d,%d", &letter, &x, &y) != 3) {
                inWord = false;
                continue;
            }
            if (!inWord || y != lastY || x < lastX || x - lastX > 400)
                words.emplace_back();
            words.back() += letter;
            inWord = true;
            lastX = x;
            lastY = y;
        }
        return std::find(words.begin(), words.end(), std::to_string(number)) != words.end();
    };
    const std::string sharp = "glyph U+E262";
    const std::string clef = "glyph U+E050";
    // Unscrolled: the system's own start.
    EXPECT_EQ(Count(draw(true), sharp), 0);
    // The window's left edge past its lead falls into bar 14 (number 15), after the key change.
    const MasterBar& edge = *p.GetBarList().GetBar(14);
    const int lead = p.GetBarList().GetBar(0)->GetLeadWidth();
    const int left = (edge._xPos + edge._endX) / 2 - lead - 200;
    system.ComputeVisibleBars(left, 6000);
    ASSERT_EQ(system.GetLeftEdgeBar(), 14);
    const std::string music = draw(false);
    EXPECT_FALSE(numbered(music, 15));
    EXPECT_FALSE(numbered(music, 14));
    EXPECT_TRUE(numbered(music, 16));
    const std::string column = draw(true);
    EXPECT_EQ(Count(column, clef), 1);
    EXPECT_EQ(Count(column, sharp), 3);
    EXPECT_TRUE(numbered(column, 15));
    EXPECT_FALSE(numbered(column, 1));
    // With the staff names on, the column shows no number.
    AppSettings::_showStaffNames = true;
    EXPECT_FALSE(numbered(draw(true), 15));
}
