// SystemBarPartsTest.cpp: a system hands each of its bars the slurs, beams, ties, tuplets and
// other lines of a voice that start there, found in one walk over the voice's lists, and draws
// exactly what drawing each bar's parts on its own drew.
#include "document/MasterBar.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/DrawingPass.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Beam.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Beams over eighths, ties across bar lines, slurs and a wedge, over four bars.
const char* kFourBars = "Music\n"
                        "Voice\n Time{4/4} 8c d e f (g a) 4b~ | 4b 8c d (e f Cresc g a) | "
                        "8c d e 4f EndCresc 2g~ | 2g (8c d e f) |\nEnd\n"
                        "End\n";

// What drawing the bar's parts kind by kind, each list scanned for the bar, gives.
std::string DrawnBarByBar(Voice& voice, int bar)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    voice.DrawSlursOfBar(dc, bar, 0);
    voice.DrawBeamsOfBar(dc, bar, 0);
    voice.DrawTiesOfBar(dc, bar, 0);
    voice.DrawTupletsOfBar(dc, bar, 0);
    voice.DrawLinesOfBar(dc, bar, 0);
    return dc.Text();
}

}  // namespace

TEST(SystemBarParts, EachBarGetsThePartsThatStartInItAndDrawsThemAsBefore)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(kFourBars);
    Piece& piece = f.P();
    Voice& voice = *piece.GetVoice(0);
    // A triplet of eighths in the third bar.
    Event* first = voice.GetBarRecord(2)._first;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(voice.MakeTuplet(first, first->_next->_next, TupletRatio{2, 3, 6}), 0);
    piece._lineBreakMode = 2;
    piece._barsPerLine = 2;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.Format();
    piece.FormatToLines();
    ASSERT_EQ(piece.GetLayout().NumSystems(), 2);
    ASSERT_FALSE(voice._beams.empty());
    // Formatting laid every beam out: it has its parts and hangs from its stems.
    for (const Beam* beam : voice._beams)
        EXPECT_FALSE(beam->_parts.empty());
    ASSERT_FALSE(voice._tieGroups.empty());
    ASSERT_EQ(voice._tuplets.size(), 1u);
    ASSERT_FALSE(voice._spans.empty());

    size_t spans = 0, beams = 0, ties = 0, tuplets = 0;
    for (int s = 0; s < piece.GetLayout().NumSystems(); ++s) {
        const SystemLine& system = f.System(s);
        const std::vector<Voice::BarParts> parts = voice.GetBarParts(system.GetFirstBar(), system.GetLastBar());
        ASSERT_EQ(static_cast<int>(parts.size()), system.NumBars());
        for (int k = system.GetFirstBar(); k <= system.GetLastBar(); ++k) {
            const Voice::BarParts& bar = parts[static_cast<size_t>(k - system.GetFirstBar())];
            spans += bar.slurs.size() + bar.lines.size();
            beams += bar.beams.size();
            ties += bar.ties.size();
            tuplets += bar.tuplets.size();
            RecordingDC dc;
            dc.SetScaleFromDevice(1.0f);
            voice.DrawBarParts(dc, bar, 0, false);
            EXPECT_EQ(dc.Text(), DrawnBarByBar(voice, k)) << "bar " << k;
        }
    }
    // Every part of the voice starts in exactly one bar of one system.
    EXPECT_EQ(spans, voice._spans.size());
    EXPECT_EQ(beams, voice._beams.size());
    EXPECT_EQ(ties, voice._tieGroups.size());
    EXPECT_EQ(tuplets, 1u);

    // Bars outside the range asked for get nothing, and an empty range nothing at all.
    EXPECT_TRUE(voice.GetBarParts(3, 2).empty());
    const std::vector<Voice::BarParts> past = voice.GetBarParts(7, 8);
    ASSERT_EQ(past.size(), 2u);
    EXPECT_TRUE(past[0].beams.empty() && past[0].slurs.empty() && past[0].ties.empty());

}

// The view's switches take their kind of part out of the bar's drawing, and only that kind.
TEST(SystemBarParts, TheViewSwitchesLeaveOutTheirKind)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(kFourBars);
    Voice& voice = *f.P().GetVoice(0);
    const std::vector<Voice::BarParts> parts = voice.GetBarParts(0, 3);
    ASSERT_EQ(parts.size(), 4u);
    bool anySlur = false, anyTie = false;
    for (int bar = 0; bar < 4; ++bar) {
        const auto drawn = [&] {
            RecordingDC dc;
            dc.SetScaleFromDevice(1.0f);
            voice.DrawBarParts(dc, parts[static_cast<size_t>(bar)], 0, false);
            return dc.Text();
        };
        const auto without = [&](bool& setting) {
            const bool old = setting;
            setting = true;
            const std::string text = drawn();
            setting = old;
            return text;
        };
        // Each kind drawn on its own by the bar-by-bar drawing.
        const auto kind = [&](auto draw) {
            RecordingDC dc;
            dc.SetScaleFromDevice(1.0f);
            draw(dc);
            return dc.Text();
        };
        const std::string slurs = kind([&](XDC& dc) { voice.DrawSlursOfBar(dc, bar, 0); });
        const std::string beams = kind([&](XDC& dc) { voice.DrawBeamsOfBar(dc, bar, 0); });
        const std::string ties = kind([&](XDC& dc) { voice.DrawTiesOfBar(dc, bar, 0); });
        const std::string tuplets = kind([&](XDC& dc) { voice.DrawTupletsOfBar(dc, bar, 0); });
        const std::string lines = kind([&](XDC& dc) { voice.DrawLinesOfBar(dc, bar, 0); });
        anySlur = anySlur || !slurs.empty();
        anyTie = anyTie || !ties.empty();

        SCOPED_TRACE("bar " + std::to_string(bar));
        EXPECT_EQ(drawn(), slurs + beams + ties + tuplets + lines);
        EXPECT_EQ(without(AppSettings::_dontDrawSlurs), beams + ties + tuplets + lines);
        EXPECT_EQ(without(AppSettings::_dontDrawBeams), slurs + ties + tuplets + lines);
        EXPECT_EQ(without(AppSettings::_dontDrawTies), slurs + beams + tuplets + lines);
        EXPECT_EQ(without(AppSettings::_dontDrawTuplets), slurs + beams + ties + lines);
        // Without spans neither slurs nor the other lines are drawn.
        EXPECT_EQ(without(AppSettings::_dontDrawSpans), beams + ties + tuplets);
    }
    EXPECT_TRUE(anySlur);
    EXPECT_TRUE(anyTie);
}

// A tie from the last note of a system to the first of the next runs in the first system from
// its note to the system's end, not back towards the system's start.
TEST(SystemBarParts, ATieIntoTheNextSystemRunsToTheEndOfItsOwn)
{
    PrintedPiece f("Music\nVoice\n Time{4/4} c d e f~ | f g a b | c d e f~ | f g a b |\nEnd\nEnd\n", 1);
    Piece& piece = f.P();
    ASSERT_EQ(piece.GetLayout().NumSystems(), 4);
    Voice& voice = *piece.GetVoice(0);
    int checked = 0;
    for (int s : {0, 2}) {
        SCOPED_TRACE(s);
        const SystemLine& system = f.System(s);
        const std::vector<Voice::BarParts> parts = voice.GetBarParts(system.GetFirstBar(), system.GetLastBar());
        ASSERT_EQ(parts.size(), 1u);
        ASSERT_EQ(parts[0].ties.size(), 1u);
        const TieGroup& tie = *parts[0].ties[0];
        ASSERT_NE(tie._fromEvent, nullptr);
        const int systemEnd = system.GetNextBar()->_systemEndX;
        ASSERT_FALSE(tie._ties.empty());
        for (const Tie& t : tie._ties) {
            EXPECT_GT(t._xEnd, tie._fromEvent->GetX());
            EXPECT_LE(t._xEnd, systemEnd);
            EXPECT_GT(t._xEnd, systemEnd - 400);
        }
        // Drawn, every point of the tie lies between its note and the system's end.
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        voice.DrawBarParts(dc, parts[0], 0, false);
        const int noteX = dc.Scale(tie._fromEvent->GetX());
        for (const RecordedMark& m : RecordedMarks(dc.Text()))
            for (const CPoint& p : m.points) {
                EXPECT_GE(p.x, noteX - 2) << m.what;
                EXPECT_LE(p.x, dc.Scale(systemEnd) + 2) << m.what;
                ++checked;
            }
    }
    EXPECT_GT(checked, 4);
}

namespace {

// The first page as the print draws it.
std::string PrintedPage(Doc& doc)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    doc.PaintPage(dc, 0);
    return dc.Text();
}

}  // namespace

// In a drawing pass the systems take each voice's parts from one walk for all its bars: the page
// draws the same as without the pass, and a layout anew inside the pass (the lines broken
// elsewhere, the spans cut into other parts) is walked again, not drawn from the old walk.
TEST(SystemBarParts, ADrawingPassDrawsThePagesAsEachSystemsOwnWalk)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(kFourBars);
    Piece& piece = f.P();
    const Voice& voice = *piece.GetVoice(0);
    EXPECT_EQ(DrawingPass::PartsOfVoice(voice, 0), nullptr);
    for (const int bars : {2, 1, 3}) {
        SCOPED_TRACE("bars per system " + std::to_string(bars));
        FormatWithBarsPerLine(piece, bars);
        f.doc->Reformat();
        const std::string alone = PrintedPage(*f.doc);
        ASSERT_FALSE(alone.empty());
        std::string relaid;
        {
            DrawingPass pass;
            EXPECT_EQ(PrintedPage(*f.doc), alone);
            const std::vector<Voice::BarParts>* whole = DrawingPass::PartsOfVoice(voice, piece.GetLayout()._passes);
            ASSERT_NE(whole, nullptr);
            EXPECT_EQ(whole->size(), static_cast<size_t>(voice.GetBarCount()));
            // Laid out anew with another count inside the same pass.
            FormatWithBarsPerLine(piece, bars == 2 ? 1 : 2);
            f.doc->Reformat();
            relaid = PrintedPage(*f.doc);
        }
        EXPECT_EQ(DrawingPass::PartsOfVoice(voice, piece.GetLayout()._passes), nullptr);
        EXPECT_NE(relaid, alone);
        EXPECT_EQ(relaid, PrintedPage(*f.doc));
    }
}
