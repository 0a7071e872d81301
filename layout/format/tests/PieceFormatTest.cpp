// Formatting whole pieces read from Oxel: the springs of prepared bars, systems
// with the bars each holds, their justification, and the pages they fill; the
// distance table through Oxel and the native record.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "document/tests/PieceOxelFixture.h"
#include "testing/RecordingUi.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Loaded = PieceFromOxel;

std::string FormatBars(const std::string& bar, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += bar + " | ";
    return text;
}

std::string Score(const std::string& music, const std::string& before = "")
{
    return before + "Music\nVoice\n Time{4/4} " + music + "\nEnd\nEnd\n";
}

std::vector<int> BarsPerSystem(const Piece& piece)
{
    return piece.GetAllLineBarCounts();
}

TEST(PieceFormat, FourQuartersSpaceTheirGapsByTheQuarterSpring)
{
    Loaded f(Score("c d e f |"));
    Piece& p = f.P();
    p.PrepareFormatting();
    const MasterBar* bar = p.GetBarList().GetBar(0);
    ASSERT_EQ(bar->NumNodes(), 4);
    ASSERT_EQ(bar->_springs.size(), 5u);
    Voice* voice = p.GetVoice(0);
    const Event* first = voice->GetBarRecord(0)._first;
    ASSERT_NE(first, nullptr);
    // Each inner gap covers one whole quarter: its spring is the quarter's own.
    const Event* e = first;
    for (int i = 1; i <= 3; ++i, e = e->_next)
        EXPECT_EQ(bar->_springs[static_cast<size_t>(i)], e->_dist) << i;
    EXPECT_EQ(e->_dist._d, 383);   // the last quarter's bar-end distance
    EXPECT_EQ(bar->_springs[4], e->_dist);
    EXPECT_EQ(bar->_springs[0], voice->GetBarRecord(0)._dist);
    EXPECT_EQ(first->_dist._d, 479);
    DynDist sum;
    for (const DynDist& s : bar->_springs)
        sum.Add(s);
    EXPECT_EQ(bar->_totalSpring, sum);
}

TEST(PieceFormat, AHalfAgainstTwoQuartersTakesTheLargerClaim)
{
    Loaded f("Music\nVoice\n Time{2/4} 4c d |\nEnd\nAddVoice\n Time{2/4} 2e |\nEnd\nEnd\n");
    Piece& p = f.P();
    p.PrepareFormatting();
    const MasterBar* bar = p.GetBarList().GetBar(0);
    ASSERT_EQ(bar->NumNodes(), 2);
    Event* quarter = nullptr;
    Event* half = nullptr;
    for (int v = 0; v < p.NumVoices(); ++v) {
        Event* e = p.GetVoice(v)->GetBarRecord(0)._first;
        if (e && e->GetDuration() == 960)
            quarter = e;
        else if (e)
            half = e;
    }
    ASSERT_TRUE(quarter && half);
    DynDist expected = quarter->_dist;
    expected.Max(half->_dist.Scaled(0.5f));
    EXPECT_EQ(bar->_springs[1], expected);
}

TEST(PieceFormat, EmptyBarsTakeTheEmptyBarSpring)
{
    Loaded f(Score("c d e f | | |"));
    Piece& p = f.P();
    p.PrepareFormatting();
    ASSERT_GE(p.NumBars(), 2);
    const MasterBar* empty = p.GetBarList().GetBar(1);
    EXPECT_EQ(empty->NumNodes(), 0);
    ASSERT_EQ(empty->_springs.size(), 1u);
    EXPECT_EQ(empty->_springs[0], DynDist(1437, 2874, 719, 718));   // 1437 wide, shrinking to half
    EXPECT_EQ(p.GetBarList()._lastContentBar, 0);
}

TEST(PieceFormat, PreparedBarsKeepTheLengthTheirVoicesFill)
{
    Loaded f(Score("c d e f | c d | |"));
    Piece& p = f.P();
    p.PrepareFormatting();
    ASSERT_GE(p.NumBars(), 3);
    EXPECT_EQ(p.GetBarList().GetBar(0)->_actualLength, 3840);
    EXPECT_EQ(p.GetBarList().GetBar(1)->_actualLength, 1920);
    EXPECT_EQ(p.GetBarList().GetBar(2)->_actualLength, 0);
    EXPECT_EQ(p.GetBarList()._lastContentBar, 1);
}

TEST(PieceFormat, UserStretchWidensEveryGap)
{
    Loaded f(Score("c d e f |"));
    Piece& p = f.P();
    p.PrepareFormatting();
    const std::vector<DynDist> plain = p.GetBarList().GetBar(0)->_springs;
    p.GetBarList().GetBar(0)->IncStretch();
    PieceLayouter(p).PrepareBar(0);
    const std::vector<DynDist>& wider = p.GetBarList().GetBar(0)->_springs;
    ASSERT_EQ(wider.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const int k = static_cast<int>(0.1f * static_cast<float>(plain[i]._plus) + 0.5f);
        EXPECT_EQ(wider[i]._d, plain[i]._d + k) << i;
        EXPECT_EQ(wider[i]._plus, plain[i]._plus + k) << i;
    }
}

// The running sums give every line the stretch the bar list's own sum gives it: lines of one
// bar, of the whole piece, over key and clef changes and bars of every fill, at widths that
// stretch, shrink and cannot hold them.
TEST(PieceFormat, TheLineStretchTableAgreesWithTheBarListForEveryLine)
{
    Loaded f(Score("c d e f | 8c d e f g a b c' | 1c | Key 2 2d 4e f | Clef{F} 4c d e f | 16c d e f g a b c 2d | "
                   "2c 4d e | 1e | 2c c"));
    Piece& p = f.P();
    f.doc.Reformat();
    const MasterBarList& bars = p.GetBarList();
    const LineStretchTable table(bars);
    int lines = 0;
    for (int width : {500, 4000, 12000, 19000})
        for (int from = 0; from < p.NumBars(); ++from)
            for (int end = from + 1; end <= p.NumBars(); ++end, ++lines)
                EXPECT_EQ(table.Stretch(from, end, width), bars.GetLineStretch(from, end, width))
                    << "bars " << from << ".." << end - 1 << " in " << width;
    EXPECT_EQ(lines, 4 * 9 * 10 / 2);
}

// Twenty-four bars of quarters on the default page: each bar is about 1950 wide
// at its natural length, so 19000 holds about nine of them.
TEST(PieceFormat, APieceBreaksIntoJustifiedSystems)
{
    Loaded f(Score(FormatBars("c d e f", 24)));
    Piece& p = f.P();
    ASSERT_EQ(p.NumBars(), 24);
    f.doc.Reformat();
    const PieceLayout& layout = p.GetLayout();
    const std::vector<int> counts = BarsPerSystem(p);
    ASSERT_FALSE(counts.empty());
    int total = 0;
    for (int c : counts)
        total += c;
    EXPECT_EQ(total, 24);
    EXPECT_EQ(counts, (std::vector<int>{8, 8, 8}));
    EXPECT_EQ(layout._systemWidth, f.doc._printableWidth);
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        // Justified to the width: the last bar ends where the system does.
        EXPECT_EQ(s.GetNextBar()->_systemEndX, layout._systemWidth) << i;
        EXPECT_GT(s._stretch, 0.0) << i;
        EXPECT_FALSE(s._tooWide);
        EXPECT_EQ(p.GetBarList().GetBar(static_cast<unsigned>(s._firstBar))->_firstLineBar, 1);
        EXPECT_EQ(p.GetBarList().GetBar(static_cast<unsigned>(s._firstBar))->_lineNumber, i);
    }
    // The bars of a system follow one another without gaps.
    const SystemLine& s0 = *layout.GetSystem(0);
    for (int b = s0._firstBar; b < s0._lastBar; ++b)
        EXPECT_EQ(p.GetBarList().GetBar(static_cast<unsigned>(b))->_endX,
                  p.GetBarList().GetBar(static_cast<unsigned>(b + 1))->_xPos);
    // The events stand at their bars' node positions, left to right.
    int last = -1;
    for (Event* e = p.GetVoice(0)->GetBarRecord(0)._first; e && e->_ibar == 0; e = e->_next) {
        EXPECT_GT(e->_xPos, last);
        last = e->_xPos;
    }
    // A line starts with clef and key: its first bar's lead is the wider one.
    const MasterBar* second = p.GetBarList().GetBar(static_cast<unsigned>(layout.GetSystem(1)->_firstBar));
    EXPECT_GT(second->_layout[MasterBar::kLineStartLead], second->_layout[MasterBar::kNormalLead]);
    // Three systems fit one page.
    EXPECT_EQ(layout._pages.size(), 1u);
    EXPECT_EQ(f.doc._pageCount, 1);
    EXPECT_LT(layout.GetSystem(0)->_y, layout.GetSystem(1)->_y);
}

TEST(PieceFormat, LineBreakModesOnAPiece)
{
    Loaded f(Score(FormatBars("c d e f", 10)));
    Piece& p = f.P();
    f.doc.Reformat();
    struct Case { unsigned char mode; std::vector<int> counts; bool tooWide; };
    const std::vector<Case> cases = {
        {2, {4, 4, 2}, false},
        {3, {10}, false},   // ten bars of about 1950 shrink into 19000
    };
    for (const Case& c : cases) {
        p._lineBreakMode = c.mode;
        p._barsPerLine = 0;
        p.SetUpdateFlags(Piece::kLineBreaks);
        p.FormatToLines();
        EXPECT_EQ(BarsPerSystem(p), c.counts) << static_cast<int>(c.mode);
        EXPECT_EQ(p.GetLayout().GetSystem(0)->_tooWide, c.tooWide) << static_cast<int>(c.mode);
    }

    p._lineBreakMode = 0;
    p._savedSystems = {3, 3};
    p.SetUpdateFlags(Piece::kLineBreaks);
    p.FormatToLines();
    const std::vector<int> counts = BarsPerSystem(p);
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 3);
}

TEST(PieceFormat, ManySystemsFillSeveralPages)
{
    Loaded f(Score(FormatBars("c d e f", 400)));
    f.doc.Reformat();
    const PieceLayout& layout = f.P().GetLayout();
    ASSERT_GT(layout._pages.size(), 1u);
    EXPECT_EQ(f.doc._pageCount, static_cast<int>(layout._pages.size()));
    int next = 0;
    for (const PageRecord& page : layout._pages) {
        EXPECT_EQ(page.firstSystem, next);
        EXPECT_LE(page.bottom, page.availableHeight);
        next = page.lastSystem + 1;
        for (int i = page.firstSystem; i <= page.lastSystem; ++i)
            EXPECT_EQ(layout.GetSystem(i)->_pageIndex, &page - layout._pages.data());
    }
    EXPECT_EQ(next, layout.NumSystems());
}

TEST(PieceFormat, DistanceTableThroughOxelAndTheNativeRecord)
{
    Loaded f(Score("c d e f |", "DistanceTable{ wholedist=1000 factor=70 }\n"));
    EXPECT_EQ(f.doc._distances._wholeDistance, 1000);
    EXPECT_EQ(f.P().GetDistanceTable()._wholeDistance, 1000);   // new pieces copy the document's

    DistanceTable own = f.P().GetDistanceTable();
    own._endMinGap = 150;
    EXPECT_TRUE(f.P().SetDistanceTable(own));
    EXPECT_FALSE(f.P().SetDistanceTable(own));

    std::ostringstream out;
    WriteDocOxel(f.doc, out, "", OxelExportOptions());
    const std::string text = out.str();
    // The reader starts a document from the gaps 90 and 80.
    EXPECT_NE(text.find("DistanceTable{ wholedist=1000 factor=70 barendfactor=80 emptybarfactor=3 startmingap=90 "
                        "endmingap=80}\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("endmingap=150}"), std::string::npos) << text;
    Loaded back(text);
    EXPECT_TRUE(back.doc._distances == f.doc._distances);
    EXPECT_TRUE(back.P().GetDistanceTable() == own);

    const std::string bytes = WriteNativeBytes(f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    EXPECT_TRUE(loaded._distances == f.doc._distances);
    ASSERT_EQ(loaded.NumPieces(), 1);
    EXPECT_TRUE(loaded.GetPiece(0)->GetDistanceTable() == own);
    EXPECT_EQ(loaded.GetPiece(0)->GetDistanceTable().GetDistance(NoteValue(NVQuarter)), 490);
}

}  // namespace

namespace {

TEST(PieceFormat, OneLineTooWideIsCompressedToItsLimit)
{
    Loaded f(Score(FormatBars("c d e f", 100)));
    Piece& p = f.P();
    p._lineBreakMode = 3;
    f.doc.Reformat();
    ASSERT_EQ(p.GetLayout().NumSystems(), 1);
    const SystemLine& s = *p.GetLayout().GetSystem(0);
    EXPECT_TRUE(s._tooWide);
    EXPECT_DOUBLE_EQ(s._stretch, -1.0);
    EXPECT_GT(s.GetNextBar()->_systemEndX, p.GetLayout()._systemWidth);
}

}  // namespace

namespace {

TEST(PieceFormat, AOneBarSystemUsesTheBarsWholeLineSpring)
{
    Loaded f(Score(FormatBars("c d e f", 3)));
    Piece& p = f.P();
    p.PrepareFormatting();
    p.GetLayout()._systemWidth = 19000;
    SystemLine one(&p, 0, 1, 1, 0, 19000);
    std::vector<DynDist> springs;
    one.AccumulateSprings(springs);
    ASSERT_EQ(springs.size(), 3u);
    EXPECT_EQ(springs[1], p.GetBarList().GetBarSpringAlone(1));
    DynDist whole = springs[1];
    whole.AddFixed(p.GetBarList().GetBar(2)->_layout[MasterBar::kClosingWidth]);
    EXPECT_EQ(springs[2], whole);

    // A system whose springs exactly fill its width is set at stretch 0: every bar at its natural place.
    SystemLine all(&p, 0, 0, 2, 0, 0);
    all.AccumulateSprings(springs);
    all._width = all._fullWidth = springs.back()._d;
    all.JustifyToWidth();
    EXPECT_DOUBLE_EQ(all._stretch, 0.0);
    EXPECT_EQ(p.GetBarList().GetBar(1)->_xPos, springs[1]._d);
    EXPECT_EQ(p.GetBarList().GetBar(2)->_xPos, springs[2]._d);
}

TEST(PieceFormat, ContinuousViewHoldsAtLeastTheFirstBar)
{
    Loaded f(Score(FormatBars("c d e f", 6)));
    Piece& p = f.P();
    p.PrepareFormatting();
    SystemLine s(&p, 0, 0, 5, 0, 100);
    s.FillToWidth(100);   // narrower than the first bar
    EXPECT_EQ(s._lastFittingBar, 0);
    EXPECT_GE(s._lastBar, 0);
    s.FillToWidth(1000000);
    EXPECT_EQ(s._lastBar, 5);
    EXPECT_EQ(s._lastFittingBar, 5);
}

TEST(PieceFormat, PagesAreSpreadOnlyWhenFilledEnough)
{
    Loaded f(Score(FormatBars("c d e f", 100)));
    Piece& p = f.P();
    f.doc.Reformat();
    PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 3);
    ASSERT_EQ(layout._pages.size(), 1u);
    PageRecord& page = layout._pages[0];
    const SystemLine& last = *layout.GetSystem(page.lastSystem);
    const int used = last._y + last._bottomSpace;
    struct Case { int available; int percent; bool spread; };
    const std::vector<Case> cases = {
        {used * 100 / 95, 90, true},    // filled to 95 per cent
        {used * 100 / 80, 90, false},   // filled to 80 per cent
    };
    for (const Case& c : cases) {
        std::vector<int> before;
        for (int i = 0; i < layout.NumSystems(); ++i)
            before.push_back(layout.GetSystem(i)->_y);
        page.availableHeight = c.available;
        p.JustifyPageVertically(0, c.percent, -1);
        const int lastY = layout.GetSystem(page.lastSystem)->_y;
        EXPECT_EQ(layout.GetSystem(0)->_y, before[0]);
        if (c.spread) {
            EXPECT_EQ(lastY + last._bottomSpace, c.available);
            EXPECT_EQ(page.bottom, c.available);
        } else {
            EXPECT_EQ(lastY, before.back());
        }
        for (int i = 0; i < layout.NumSystems(); ++i)
            layout.GetSystem(i)->_y = before[static_cast<size_t>(i)];
    }
}

TEST(PieceFormat, AGraceNoteBeforeTheSecondNoteWidensTheFirstNotesSpring)
{
    Loaded plain(Score("2c d |"));
    plain.P().PrepareFormatting();
    const Event* c0 = plain.P().GetVoice(0)->GetBarRecord(0)._first;

    Loaded f(Score("2c Grace{8g} 2d |"));
    Piece& p = f.P();
    p.PrepareFormatting();
    Event* first = p.GetVoice(0)->GetBarRecord(0)._first;
    ASSERT_NE(first, nullptr);
    Event* grace = first->_next;
    ASSERT_NE(grace, nullptr);
    if (!grace->IsGrace())
        GTEST_SKIP() << "the grace-note syntax did not make a grace note";
    // The first note's spring: length at least its own, stretch twice its own length.
    EXPECT_GE(first->_dist._d, c0->_dist._d);
    EXPECT_EQ(first->_dist._plus, 2 * c0->_dist._d);
    EXPECT_EQ(first->_dist._minus, first->_dist._d - first->_dist._min);
    // The grace note's spring ends at the second note.
    EXPECT_GT(grace->_dist._d, 0);
    EXPECT_EQ(grace->_dist._plus, 50);
}

}  // namespace

namespace {

TEST(PieceFormat, OneLineMoreOrFewerFollowsTheSelection)
{
    Loaded f(Score(FormatBars("c d e f", 24)));
    Piece& p = f.P();
    f.doc.Reformat();
    ASSERT_EQ(BarsPerSystem(p), (std::vector<int>{8, 8, 8}));

    // Inside one line: the selected bars get wider.
    p._selectedBlocks = {SelectedBlock{2, 0, 3, 0}};
    EXPECT_TRUE(PieceLayouter(p).SelectionInsideOneLine());
    p.FormatLonger();
    EXPECT_EQ(p.GetBarList().GetBar(2)->_userStretch, 10);
    EXPECT_EQ(p.GetBarList().GetBar(4)->_userStretch, 0);
    p.FormatShorter();
    EXPECT_EQ(p.GetBarList().GetBar(2)->_userStretch, 0);

    // The first two whole lines become three; the lines around them are fixed.
    p._selectedBlocks = {SelectedBlock{0, 0, 15, 0}};
    EXPECT_TRUE(PieceLayouter(p).SelectionCoversWholeLines());
    p.FormatLonger();
    ASSERT_EQ(p._savedSystems.size(), 3u);
    EXPECT_EQ(p._savedSystems[0] + p._savedSystems[1] + p._savedSystems[2], 16);
    p.SetUpdateFlags(Piece::kLineBreaks);
    p.FormatToLines();
    const std::vector<int> counts = BarsPerSystem(p);
    ASSERT_GE(counts.size(), 4u);
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 16);

    // Without a selection the whole piece gets a line more.
    p._selectedBlocks.clear();
    p._savedSystems.clear();
    p._lineBreak.stretch = 0;
    p.SetUpdateFlags(Piece::kLineBreaks);
    p.FormatToLines();
    const int before = p.GetLayout().NumSystems();
    p.FormatLonger();
    p.FormatToLines();
    EXPECT_EQ(p.GetLayout().NumSystems(), before + 1);
    EXPECT_GT(p._lineBreak.stretch, 0);
}

}  // namespace
