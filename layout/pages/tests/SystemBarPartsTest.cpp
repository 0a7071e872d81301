// SystemBarPartsTest.cpp: a system hands each of its bars the slurs, beams, ties, tuplets and
// other lines of a voice that start there, found in one walk over the voice's lists, and draws
// exactly what drawing each bar's parts on its own drew.
#include "document/MasterBar.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/DrawingPass.h"
#include "layout/pages/KeptBarParts.h"
#include "layout/pages/tests/CorpusScores.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Beam.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// The parts of bars first..last placed by reading each part's own start: the bar a span is
// anchored at or its first event's bar, a beam's first event's bar (a cut piece's own bar), a
// tie group's first event's bar (a part on the next line: its last event's), a tuplet's first
// event's bar. What the walk must find, read the slow way.
std::vector<Voice::BarParts> PartsReadOneByOne(const Voice& voice, int first, int last)
{
    std::vector<Voice::BarParts> bars(static_cast<size_t>(std::max(last - first + 1, 0)));
    const auto at = [&](int bar) -> Voice::BarParts* {
        return bar >= first && bar <= last ? &bars[static_cast<size_t>(bar - first)] : nullptr;
    };
    for (SpannedObject* span : voice._spans)
        if (Voice::BarParts* parts = span ? at(span->GetFromBar()) : nullptr)
            (dynamic_cast<const Slur*>(span) ? parts->slurs : parts->lines).push_back(span);
    for (Beam* beam : voice._beams)
        if (Voice::BarParts* parts = at(beam->_fromMode >= 0 ? beam->StartBar() : beam->_from ? beam->_from->_ibar : -1))
            parts->beams.push_back(beam);
    for (TieGroup* group : voice._tieGroups)
        if (Voice::BarParts* parts = at(Voice::TieGroupBar(*group)))
            parts->ties.push_back(group);
    for (Tuplet* tuplet : voice._tuplets)
        if (Voice::BarParts* parts = at(tuplet->_from ? tuplet->_from->_ibar : -1))
            parts->tuplets.push_back(tuplet);
    return bars;
}

// The differences between two lists of bar parts, one line each.
std::string PartsDiffer(const std::vector<Voice::BarParts>& found, const std::vector<Voice::BarParts>& read, int first)
{
    std::string out;
    if (found.size() != read.size())
        return "found " + std::to_string(found.size()) + " bars, read " + std::to_string(read.size()) + "\n";
    for (size_t k = 0; k < found.size(); ++k) {
        const auto kind = [&](const char* name, const auto& a, const auto& b) {
            if (a != b)
                out += "bar " + std::to_string(first + static_cast<int>(k)) + ": " + name + " found "
                       + std::to_string(a.size()) + ", read " + std::to_string(b.size()) + "\n";
        };
        kind("slurs", found[k].slurs, read[k].slurs);
        kind("beams", found[k].beams, read[k].beams);
        kind("ties", found[k].ties, read[k].ties);
        kind("tuplets", found[k].tuplets, read[k].tuplets);
        kind("lines", found[k].lines, read[k].lines);
    }
    return out;
}

}  // namespace

// The walk over a voice looks each part's start up among the events of the system's bars; it
// finds every part, in list order, in the bar that reading the part's own start gives, in real
// scores with grace notes, tuplets, ties into the next system, octave lines and repeats.
TEST(SystemBarParts, EachPartIsFoundInTheBarItsOwnStartGives)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    SetLanguage(0);
    RecordingUi recording;
    ScopedUi ui(&recording);
    std::vector<std::filesystem::path> files = CorpusScoreFiles("lilypond-musicxml-testsuite");
    for (const std::filesystem::path& f : CorpusScoreFiles("openscore-lieder"))
        if (f.string().find("Erlk") != std::string::npos)
            files.push_back(f);
    if (files.empty())
        GTEST_SKIP() << "no corpus";
    int scores = 0, parts = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        std::string why;
        std::unique_ptr<Doc> doc;
        try {
            doc = ImportCorpusScore(file, why);
        } catch (...) {
        }
        if (!doc)
            continue;   // the importer's own tests answer for the files it refuses
        ++scores;
        for (int p = 0; p < doc->NumPieces(); ++p) {
            Piece& piece = *doc->GetPiece(p);
            const PieceLayout* layout = piece.FindLayout();
            if (!layout)
                continue;
            for (int s = 0; s < layout->NumSystems(); ++s) {
                const SystemLine& system = *layout->GetSystem(s);
                for (int v = 0; v < piece.NumVoices(); ++v) {
                    const Voice& voice = *piece.GetVoice(v);
                    const int first = system.GetFirstBar(), last = system.GetLastBar();
                    const std::vector<Voice::BarParts> found = voice.GetBarParts(first, last);
                    EXPECT_EQ(PartsDiffer(found, PartsReadOneByOne(voice, first, last), first), "")
                        << "system " << s << ", voice " << v;
                    for (const Voice::BarParts& bar : found)
                        parts += static_cast<int>(bar.slurs.size() + bar.beams.size() + bar.ties.size()
                                                  + bar.tuplets.size() + bar.lines.size());
                }
            }
        }
    }
    EXPECT_GT(scores, 100);
    EXPECT_GT(parts, 500);
}

namespace {

// The first page as the window draws it.
std::string ScreenPage(Doc& doc)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    doc.PaintPage(dc, 0);
    return dc.Text();
}

// Two slurred pairs and a tie in each of four bars, two bars to a system.
const char* kSlurredBars = "Music\n"
                           "Voice\n Time{4/4} (c d) e f~ | f (g a) b | (c d) e f~ | f (g a) b |\nEnd\n"
                           "End\n";

}  // namespace

// The window keeps the parts each system found for its next paint. A paint with nothing changed
// walks no voice again; after an edit the page shows the voice's new parts, whether the edit was
// laid out (a slur made or its start moved and its bars told, the tie deleted) or not at all (a slur deleted or made
// while no layout ran, as a tool in the middle of its work might leave it): the page is the one
// drawn with every part found afresh.
TEST(SystemBarParts, ARepaintAfterAnEditShowsTheVoicesNewParts)
{
    struct Case
    {
        const char* name;
        bool laidOut;
        std::function<void(Voice&)> edit;
    };
    const auto firstSlur = [](Voice& voice) -> SpannedObject* {
        for (SpannedObject* span : voice._spans)
            if (dynamic_cast<Slur*>(span) && span->GetFromBar() == 0)
                return span;
        return nullptr;
    };
    const std::vector<Case> cases = {
        {"a slur made, its bars told", true,
         [](Voice& voice) {
             Event* e = voice.GetBarRecord(0)._first->_next->_next;
             voice.CreateSlur(e, e->_next, 0, 0);
         }},
        {"a slur deleted, its bars told", true, [&](Voice& voice) { voice.DeleteSpan(firstSlur(voice)); }},
        {"a slur deleted, no layout", false, [&](Voice& voice) { voice.DeleteSpan(firstSlur(voice)); }},
        {"a slur made, no layout", false,
         [](Voice& voice) {
             Event* e = voice.GetBarRecord(0)._first->_next->_next;
             voice.CreateSlur(e, e->_next, 0, 0);
         }},
        // The lists stay as they were: only the layout tells that the slur starts elsewhere.
        {"a slur's start moved into the bar before, its bars told", true,
         [](Voice& voice) {
             for (SpannedObject* span : voice._spans)
                 if (dynamic_cast<Slur*>(span) && span->GetFromBar() == 1)
                     span->SetFrom(voice.GetBarRecord(0)._first->_next->_next);
         }},
        {"a tie deleted, its bars told", true,
         [](Voice& voice) { EXPECT_TRUE(voice.DeleteTiesFrom(voice._tieGroups.front()->_fromEvent)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewSettings keep;
        AppSettings::_displayAsPrinted = true;
        PrintedPiece f(kSlurredBars, 2);
        Piece& piece = f.P();
        ASSERT_EQ(piece.GetLayout().NumSystems(), 2);
        Voice& voice = *piece.GetVoice(0);
        ASSERT_NE(firstSlur(voice), nullptr);
        ASSERT_FALSE(voice._tieGroups.empty());
        const std::string before = ScreenPage(*f.doc);
        ASSERT_NE(piece.GetLayout()._keptBarParts, nullptr);
        const int walks = piece.GetLayout()._keptBarParts->Walks();
        EXPECT_GT(walks, 0);
        // Nothing changed: the same page, drawn from what the first paint found.
        EXPECT_TRUE(ScreenPage(*f.doc) == before);
        EXPECT_EQ(piece.GetLayout()._keptBarParts->Walks(), walks);

        c.edit(voice);
        if (c.laidOut) {
            piece._keepLineBreaks = true;
            piece.SetUpdateFlags(Piece::kPrepareBars);
            piece.NoteEditedBars(0, 3);
            f.doc->ReformatActivePiece();
        }
        const std::string after = ScreenPage(*f.doc);
        EXPECT_TRUE(after != before);
        // The same page with every part found afresh.
        piece.GetLayout()._keptBarParts.reset();
        EXPECT_TRUE(ScreenPage(*f.doc) == after);
    }
}
