// The formatting steps around line breaking: stems of voices sharing a staff, voices
// that end early, the line-breaking modes and their traces, the staff groupings of each
// system, the single-page placement, the room for staff names and braces, the margins,
// and the formatting after undo.
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "core/MusicTerms/Key.h"
#include "document/Snapshots.h"
#include "files/native/NativeSnapshots.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "document/VListElement.h"
#include "layout/xdc/RecordingDC.h"
#include "text/TextObject.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Formatted = FormattedPiece;

std::string Bars(const std::string& bar, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += bar + " | ";
    return text;
}

void Reformat(Piece& p)
{
    p.SetUpdateFlags(Piece::kAllFormatting);
    p.Format();
    p.FormatToLines();
}

// The stem of every chord of the voice's bar: 1 up, 0 down.
std::vector<int> StemsUp(Voice& voice, int bar)
{
    std::vector<int> up;
    for (Event* e = voice.GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            up.push_back(chord->_stemUp ? 1 : 0);
    return up;
}

// -- stems of voices sharing a staff

TEST(FormatSteps, VoicesSharingABarStemApartAndAVoiceAloneStemsByItsNotes)
{
    // Bar 1 holds both voices, bar 2 the first voice alone (low notes: its stems go up by
    // themselves).
    Formatted f("Music\nVoice\n Time{4/4} 4c d e f | c d e f |\nEnd\n"
                "AddVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_EQ(p.NumStaves(), 1);
    Voice& upper = *p.GetStaff(0)->_voices.at(0);
    Voice& lower = *p.GetStaff(0)->_voices.at(1);
    // The per-bar directions: 0 up, 1 down, 2 by the notes.
    EXPECT_EQ(upper.GetBarRecord(0)._stemDirection, 0);
    EXPECT_EQ(lower.GetBarRecord(0)._stemDirection, 1);
    EXPECT_EQ(upper.GetBarRecord(1)._stemDirection, 2);
    // The same low notes: up in the upper voice, down in the lower one where they share a bar.
    EXPECT_EQ(StemsUp(upper, 0), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(StemsUp(lower, 0), (std::vector<int>{0, 0, 0, 0}));
    std::vector<int> automatic;
    for (Event* e = upper.GetBarRecord(1)._first; e && e->_ibar == 1; e = e->_next)
        automatic.push_back(e->_stemUpAuto ? 1 : 0);
    EXPECT_EQ(StemsUp(upper, 1), automatic);

    // Nothing changed: a second run lays nothing out again.
    upper.ClearUpdateFlags(4 | 8);
    lower.ClearUpdateFlags(4 | 8);
    p.GetStaff(0)->SetStemDirectionsPerBar();
    EXPECT_FALSE(upper.TestUpdateFlags(4));
    EXPECT_FALSE(lower.TestUpdateFlags(4));
}

TEST(FormatSteps, OfThreeVoicesInABarTheFirstStemsUpAndTheOthersDown)
{
    Formatted f("Music\nVoice\n Time{4/4} 1c |\nEnd\nAddVoice\n Time{4/4} 1e |\nEnd\n"
                "AddVoice\n Time{4/4} 1g |\nEnd\nEnd\n");
    const MasterStaff& staff = *f.P().GetStaff(0);
    ASSERT_EQ(staff.NumVoices(), 3);
    EXPECT_EQ(staff._voices[0]->GetBarRecord(0)._stemDirection, 0);
    EXPECT_EQ(staff._voices[1]->GetBarRecord(0)._stemDirection, 1);
    EXPECT_EQ(staff._voices[2]->GetBarRecord(0)._stemDirection, 1);
}

// What arranging the voices of a staff beside each other sets, event by event: the chords' and
// rests' shifts, the dots' shift and the right edge; and where the bars stand.
std::string ArrangedVoices(Piece& p)
{
    std::string text;
    for (int v = 0; v < p.NumVoices(); ++v)
        for (const Event* e = p.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
            const auto* chord = dynamic_cast<const SONote*>(e);
            text += "voice " + std::to_string(v) + " bar " + std::to_string(e->_ibar) + " time " +
                    std::to_string(e->_time) + ": shift " + std::to_string(e->_xShift) + " right " +
                    std::to_string(e->_xRight) + " dots " + std::to_string(chord ? chord->GetDotShift() : 0) + "\n";
        }
    for (int b = 0; b < p.NumBars(); ++b)
        text += "bar " + std::to_string(b) + ": x " + std::to_string(p.GetBarList().GetBar(b)->_xPos) + " end " +
                std::to_string(p.GetBarList().GetBar(b)->_endX) + "\n";
    return text;
}

// G major from bar 1 on, laid out as the key tool tells it: the heads spelled anew over the bars
// the key reaches. False where the key reached no bar.
bool ChangeKeyAsTheToolTellsIt(Formatted& f)
{
    Piece& p = f.P();
    const int changed = p.ChangeKey(Key(1), 1, 0);
    if (changed <= 0)
        return false;
    p._keepLineBreaks = false;
    p.SetUpdateFlags(Piece::kAllFormatting);
    p.NoteEditedBars(0, changed - 1, true);
    f.doc->ReformatActivePiece();
    return true;
}

// A key change spells heads anew on some staves: the voices of a staff where it changed a chord
// stand beside each other again, those of the other staves as they stood, both as a format from
// scratch places them.
TEST(FormatSteps, AKeyChangeArrangesTheVoicesOfTheStavesItRespellsAsAFormatFromScratch)
{
    // The lower voice's f takes a natural in G major; the upper voice's dotted g a second above
    // it moves its dot past the lower head, which the layout of the respelled chords undoes.
    const std::string respelled = "Voice\n Time{4/4} 2.g 4a | 1g |\nEnd\nAddVoice\n Time{4/4} 2.f 4e | 1c |\nEnd\n";
    // Nothing to spell anew in G major: c and d, with the same dotted head a second above.
    const std::string kept = "Voice\n Time{4/4} 2.d 4e | 1d |\nEnd\nAddVoice\n Time{4/4} 2.c 4c | 1c |\nEnd\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a chord respelled a second under a dotted one", "Music\n" + respelled + "End\n"},
        {"that staff above one the key leaves as it was", "Music\n" + respelled + kept + "End\n"},
    };
    for (const auto& [name, score] : cases) {
        SCOPED_TRACE(name);
        Formatted f(score);
        Piece& p = f.P();
        ASSERT_TRUE(f.doc->SetActivePiece(0) || f.doc->GetActivePieceIndex() == 0);
        ASSERT_TRUE(ChangeKeyAsTheToolTellsIt(f));
        const std::string told = ArrangedVoices(p);
        // The fixture shows the fault only while the upper voice's dot (its first event) stands
        // moved past the lower voice's head.
        EXPECT_EQ(told.substr(0, told.find('\n')).find(" dots 0"), std::string::npos) << told;
        p._format.reset();
        p.Rebuild();
        f.doc->Reformat();
        EXPECT_EQ(told, ArrangedVoices(p));
    }
}

// What laying out its chords sets, chord by chord: each head's accidental, the places of the
// accidental and the head, and the chord's widths and shift; and where the bars stand.
std::string LaidOutChords(Piece& p)
{
    std::string text;
    for (int v = 0; v < p.NumVoices(); ++v)
        for (const Event* e = p.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
            const auto* chord = dynamic_cast<const SONote*>(e);
            if (!chord)
                continue;
            text += "voice " + std::to_string(v) + " bar " + std::to_string(e->_ibar) + " time " +
                    std::to_string(e->_time) + ": left " + std::to_string(e->GetLeftWidth()) + " right " +
                    std::to_string(e->GetRightWidth()) + " shift " + std::to_string(e->_xShift) + " heads";
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                const Note& n = chord->GetNote(i);
                text += " " + std::to_string(n._acc) + "@" + std::to_string(n._accX) + "+" +
                        std::to_string(n._accShift) + "/" + std::to_string(n._headX);
            }
            text += "\n";
        }
    for (int b = 0; b < p.NumBars(); ++b)
        text += "bar " + std::to_string(b) + ": x " + std::to_string(p.GetBarList().GetBar(b)->_xPos) + "\n";
    return text;
}

// A key change lays out again the chords whose heads it spells anew, and those sounding with
// them, as a format from scratch lays them out; the other chords of their bars stand as they
// stood.
TEST(FormatSteps, AKeyChangeLaysOutTheChordsItRespellsAsAFormatFromScratch)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        // In G major the f inside the first chord takes a natural, the chords around it none.
        {"a head inside a chord among chords the key leaves",
         "Music\nVoice\n Time{4/4} 4<d f a> 4<c e g> 4<e g> 4<d a> | 4<c e> 4<d f a> 2<e g> |\nEnd\nEnd\n"},
        // The lower voice's f takes a natural beside the upper voice's chord at its time, and
        // sounds on under the upper voice's next chord.
        {"a chord of the lower voice sounding with the upper voice's",
         "Music\nVoice\n Time{4/4} 4<a c> 4<g d> 2<a e> | 1<g d> |\nEnd\n"
         "AddVoice\n Time{4/4} 2<d f> 4c 4d | 2c 2<f g> |\nEnd\nEnd\n"},
        // The upper head of a chord, a second above a head the key leaves.
        {"the upper head of a second", "Music\nVoice\n Time{4/4} 4<e f> 4<e g> 2<c e> | 1<e f> |\nEnd\nEnd\n"},
    };
    for (const auto& [name, score] : cases) {
        SCOPED_TRACE(name);
        Formatted f(score);
        Piece& p = f.P();
        ASSERT_TRUE(f.doc->SetActivePiece(0) || f.doc->GetActivePieceIndex() == 0);
        const std::string before = LaidOutChords(p);
        ASSERT_TRUE(ChangeKeyAsTheToolTellsIt(f));
        const std::string told = LaidOutChords(p);
        // The fixture shows the fault only where the key changes a chord's accidentals.
        EXPECT_NE(told, before);
        p._format.reset();
        p.Rebuild();
        f.doc->Reformat();
        EXPECT_EQ(told, LaidOutChords(p));
    }
}

// -- voices that end before the bar's end

struct EarlyEnd
{
    // Bar 2: the first voice fills the bar with a half after two quarters, the second stops
    // after three quarters; its last quarter starts at the bar's last column (time 1920).
    Formatted f{"Music\nVoice\n Time{4/4} 1c | 4c d 2e |\nEnd\nAddVoice\n Time{4/4} 1c | 4c d e |\nEnd\nEnd\n"};
    Piece& P() { return f.P(); }
    Voice& Upper() { return *P().GetStaff(0)->_voices.at(0); }
    Voice& Lower() { return *P().GetStaff(0)->_voices.at(1); }
    Event* LastOf(Voice& v, int bar)
    {
        Event* e = v.GetBarRecord(bar)._first;
        while (e->_next && e->_next->_ibar == bar)
            e = e->_next;
        return e;
    }
};

TEST(FormatSteps, AVoiceEndingEarlyKeepsTheRoomOfItsMissingTime)
{
    EarlyEnd x;
    Piece& p = x.P();
    const MasterBar& bar = *p.GetBarList().GetBar(1);
    ASSERT_EQ(bar.NumNodes(), 3);
    ASSERT_EQ(bar._timeNodes.back().time, 1920);

    // Kept open (the default): the last quarter of the short voice claims the missing quarter
    // whole, next to the half's share of the last gap.
    ASSERT_TRUE(p._keepBarsOpen);
    const DynDist open = bar._springs.back();
    const DynDist half = x.LastOf(x.Upper(), 1)->_dist;
    const DynDist stretched = x.LastOf(x.Lower(), 1)->_dist;
    DynDist expected = half;
    expected.Max(stretched);
    EXPECT_EQ(open, expected);

    // Off: only the voice that reaches the bar's end spaces the last gap.
    p._keepBarsOpen = false;
    Reformat(p);
    const DynDist closed = p.GetBarList().GetBar(1)->_springs.back();
    EXPECT_EQ(closed, x.LastOf(x.Upper(), 1)->_dist);
    EXPECT_LT(x.LastOf(x.Lower(), 1)->_dist._d, stretched._d);

    // A voice whose own flag is off keeps no room for its missing time; after the first bar
    // its last event still claims its own spring whole there.
    p._keepBarsOpen = true;
    x.Lower()._storedFlag = false;
    Reformat(p);
    const DynDist quarter = x.LastOf(x.Lower(), 1)->_dist;
    EXPECT_LT(quarter._d, stretched._d);
    DynDist both = x.LastOf(x.Upper(), 1)->_dist;
    both.Max(quarter);
    EXPECT_EQ(p.GetBarList().GetBar(1)->_springs.back(), both);
}

TEST(FormatSteps, AnUpbeatIsLeftShortOnAStaffThatExemptsIt)
{
    // One quarter in a 4/4 bar as the first bar: the staff's exemption keeps the upbeat short.
    Formatted f("Music\nVoice\n Time{4/4} 4c | 1c |\nEnd\nEnd\n");
    Piece& p = f.P();
    const DynDist open = p.GetBarList().GetBar(0)->_springs.back();
    p.GetStaff(0)->_extraFlag = true;
    Reformat(p);
    const MasterBar& upbeat = *p.GetBarList().GetBar(0);
    // Its last gap is the quarter's own spring (the gap covers the quarter whole).
    EXPECT_EQ(upbeat._springs.back(), p.GetVoice(0)->GetBarRecord(0)._first->_dist);
    EXPECT_LT(upbeat._springs.back()._d, open._d);
}

// -- line breaking in each mode, and its traces

TEST(FormatSteps, EachLineBreakModeGivesItsLines)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 10) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    struct Case
    {
        unsigned char mode;
        std::vector<int> counts;   // empty: checked against the trace below
    };
    for (const Case& c : {Case{2, {4, 4, 2}}, Case{3, {10}}, Case{0, {}}, Case{1, {}}}) {
        SCOPED_TRACE(int(c.mode));
        p._lineBreakMode = c.mode;
        p._barsPerLine = 0;
        Reformat(p);
        const std::vector<int> counts = p.GetAllLineBarCounts();
        if (!c.counts.empty()) {
            EXPECT_EQ(counts, c.counts);
        }
        int bars = 0;
        for (int n : counts)
            bars += n;
        EXPECT_EQ(bars, 10);
        if (c.mode == 2) {
            EXPECT_EQ(p._barsPerLine, 4);
        }
        // The lines keep room for one system at least: the total fit and the greedy break agree
        // with the list of the last breaking.
        EXPECT_EQ(p.GetLayout()._lastBreaks.BarCounts(), counts);
    }
}

// The total fit takes each line's width from its indents: the last indent given on either side
// holds for every line after it, so the lines from the third on, indented by half the width and
// more, take fewer bars than the second.
TEST(FormatSteps, TheTotalFitGivesEveryLineAfterTheLastIndentThatIndentsWidth)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 40) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p._lineBreakMode = 0;
    p._barsPerLine = 0;
    Reformat(p);
    const std::vector<int> plain = p.GetAllLineBarCounts();
    ASSERT_GE(plain.size(), 3u);
    const int width = p.GetLayout()._systemWidth;
    ASSERT_GT(width, 0);
    // Indents set by hand: the left one of the third line on, the right one of the fourth on.
    p._autoIndent = false;
    p._leftIndent = {0, 0, width / 2};
    p._rightIndent = {0, 0, 0, width / 8};
    Reformat(p);
    const std::vector<int> counts = p.GetAllLineBarCounts();
    ASSERT_GE(counts.size(), 5u);
    int bars = 0;
    for (size_t line = 0; line < counts.size(); ++line) {
        SCOPED_TRACE(line);
        bars += counts[line];
        const SystemLine& system = *p.GetLayout().GetSystem(static_cast<int>(line));
        const int expected = line < 2 ? width : line == 2 ? width - width / 2 : width - width / 2 - width / 8;
        EXPECT_EQ(system._lineWidth, expected);
        // The last line may be shorter; the narrow lines before it hold fewer bars than the wide ones,
        // and those from the fourth on as many as each other.
        if (line >= 2 && line + 1 < counts.size()) {
            EXPECT_LT(counts[line], counts[1]);
        }
        if (line >= 3 && line + 1 < counts.size()) {
            EXPECT_LE(std::abs(counts[line] - counts[3]), 1);
        }
    }
    EXPECT_EQ(bars, 40);
}

TEST(FormatSteps, TheTotalFitTraceShowsEveryStepAndTheLinesItFound)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 6) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p._lineBreakMode = 0;
    Reformat(p);
    const std::vector<int> counts = p.GetAllLineBarCounts();
    std::string written;
    std::string text;
    {
        ScopedDebugOutput output([&](const char* t) { written += t; });
        text = p.TraceTotalFit();
    }
    EXPECT_EQ(written, text);
    for (const char* part : {"\nParameter f", "Zeilenumbruch:\n- Steuerung der Dehnung.\n- Dehnung = 0\n",
                             "\n***** UMBRUCH NACH DEM TOTALFIT-VERFAHREN *****\n\n",
                             "Teste Umbruch von allen 1 aktiven Knoten bis zum Node Nr. 1\n",
                             "Liste der aktiven Knoten = 0\n", "  0 ->  1 f=", "localdem.=",
                             "  Auswertung: minDemerit = ", "  Auswertung: aktive Knoten = 0 1\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The list it ends with is the piece's lines.
    char head[64];
    std::snprintf(head, sizeof head, "LineBreakList: %d Zeilen, correct=0", static_cast<int>(counts.size()));
    EXPECT_NE(text.find(head), std::string::npos) << text;
    // The trace changes nothing.
    EXPECT_EQ(p.GetAllLineBarCounts(), counts);

    const std::string test = p.TestTotalFit();
    EXPECT_NE(test.find("Test des Totalfit-Verfahrens: 6 Takte"), std::string::npos) << test;
    int rows = 0;
    for (size_t at = test.find("Dehnung "); at != std::string::npos; at = test.find("Dehnung ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 21);
    EXPECT_NE(test.find("Dehnung    0: "), std::string::npos);
    EXPECT_NE(test.find("Dehnung -100: "), std::string::npos);
    EXPECT_NE(test.find("Dehnung  100: "), std::string::npos);
    EXPECT_GT(PieceLayouter(p).GetMaxSingleBarStretch(), -1.0f);
}

// -- staff groupings of each system

struct ThreeStaves
{
    Formatted f{"Music\nVoice\n Time{4/4} " + Bars("1c", 4) + "\nEnd\nVoice\n Time{4/4} " + Bars("1c", 4)
                + "\nEnd\nVoice\n Time{4/4} " + Bars("1c", 4) + "\nEnd\nEnd\n"};
    ThreeStaves()
    {
        Piece& p = f.P();
        p._braceGroup->Clear();
        p._braceGroup->AddGroup(0, 1);
        p._bracketGroup->Clear();
        p._bracketGroup->AddGroup(1, 2);
        p._vBarlineGroups.front()->Clear();
        p._vBarlineGroups.front()->AddGroupOfKind(0, 2, 1);
        p._lineBreakMode = 2;
        p._barsPerLine = 4;
    }
    Piece& P() { return f.P(); }
    SystemLine& S() { return *P().GetLayout().GetSystem(0); }
};

std::vector<std::vector<int>> Groups(const StaffGrouping& g)
{
    std::vector<std::vector<int>> out;
    for (const StaffGroup& x : g._groups)
        out.push_back({x.first, x.last, x.kind, x.maxsize});
    return out;
}

TEST(FormatSteps, ASystemGroupsItsRowsWithoutTheHiddenStaves)
{
    ThreeStaves t;
    Reformat(t.P());
    ASSERT_EQ(t.S().NumRows(), 3);
    EXPECT_EQ(Groups(t.S()._braceGrouping), (std::vector<std::vector<int>>{{0, 1, 0, 0}}));
    EXPECT_EQ(Groups(t.S()._bracketGrouping), (std::vector<std::vector<int>>{{1, 2, 0, 1}}));
    EXPECT_EQ(Groups(t.S().GetBarGrouping(2)), (std::vector<std::vector<int>>{{0, 2, 1, 0}}));
    EXPECT_EQ(Groups(t.S()._barlineGrouping), (std::vector<std::vector<int>>{{0, 2, 0, 0}}));
    EXPECT_EQ(t.S()._barGroupings.size(), 5u);   // bars 0 .. 3 and the closing line

    // The middle staff hidden: the rows close up, the groups span the rows left.
    t.P().GetStaff(1)->_hide = true;
    Reformat(t.P());
    ASSERT_EQ(t.S().NumRows(), 2);
    EXPECT_EQ(Groups(t.S()._braceGrouping), (std::vector<std::vector<int>>{{0, 0, 0, 0}}));
    EXPECT_EQ(Groups(t.S()._bracketGrouping), (std::vector<std::vector<int>>{{1, 1, 0, 1}}));
    EXPECT_EQ(Groups(t.S().GetBarGrouping(1)), (std::vector<std::vector<int>>{{0, 1, 1, 0}}));
}

TEST(FormatSteps, EachBarLineTakesTheGroupingItsBarNames)
{
    ThreeStaves t;
    // A second grouping, the staves apart; bars 1 and 3 name it, bars 0 and 2 the first.
    auto apart = std::make_unique<StaffGrouping>();
    apart->AddGroup(0, 0);
    apart->AddGroup(1, 2);
    t.P()._vBarlineGroups.push_back(std::move(apart));
    for (int b : {1, 3})
        t.P().GetBarList().GetBar(static_cast<unsigned>(b))->_barlineGroup = 1;
    Reformat(t.P());
    const std::vector<std::vector<int>> whole{{0, 2, 1, 0}}, separate{{0, 0, 0, 0}, {1, 2, 0, 1}};
    EXPECT_EQ(Groups(t.S().GetBarGrouping(0)), whole);
    EXPECT_EQ(Groups(t.S().GetBarGrouping(1)), separate);
    EXPECT_EQ(Groups(t.S().GetBarGrouping(2)), whole);
    EXPECT_EQ(Groups(t.S().GetBarGrouping(3)), separate);
}

TEST(FormatSteps, TheOpeningLineFollowsTheBarLineMode)
{
    ThreeStaves t;
    struct Case
    {
        signed char mode;
        bool hideTwo;
        size_t groups;
    };
    // 0: over all rows when there are two or more; 1 always; 2 never.
    for (const Case& c : {Case{0, false, 1}, Case{0, true, 0}, Case{1, true, 1}, Case{2, false, 0}}) {
        SCOPED_TRACE(int(c.mode));
        t.P()._initBarline = c.mode;
        t.P().GetStaff(1)->_hide = c.hideTwo;
        t.P().GetStaff(2)->_hide = c.hideTwo;
        Reformat(t.P());
        EXPECT_EQ(t.S()._barlineGrouping._groups.size(), c.groups);
        if (c.groups == 1) {
            EXPECT_EQ(Groups(t.S()._barlineGrouping),
                      (std::vector<std::vector<int>>{{0, t.S().NumRows() - 1, 0, 0}}));
        }
    }
}

TEST(FormatSteps, ARowSwitchedOffOnBothSidesLeavesThatBarLinesGroups)
{
    ThreeStaves t;
    // The last staff is switched off in bars 2 and 3 (the system holds bars 0 .. 3).
    t.P().GetStaff(2)->_switches.SetRange(2, 3, 1);
    Reformat(t.P());
    const SystemLine& s = t.S();
    ASSERT_EQ(s.NumRows(), 3);
    // Before bar 2 the row is still shown on the left; before bar 3 and at the closing line not.
    EXPECT_EQ(Groups(s.GetBarGrouping(2)), (std::vector<std::vector<int>>{{0, 2, 1, 0}}));
    EXPECT_EQ(Groups(s.GetBarGrouping(3)), (std::vector<std::vector<int>>{{0, 1, 1, 0}}));
    EXPECT_EQ(Groups(s.GetBarGrouping(4)), (std::vector<std::vector<int>>{{0, 1, 1, 0}}));
    // The opening line and the braces and brackets are those of the first bar: all rows.
    EXPECT_EQ(Groups(s._bracketGrouping), (std::vector<std::vector<int>>{{1, 2, 0, 1}}));

    // Switched off from the first bar: the system opens without it.
    t.P().GetStaff(2)->_switches.SetRange(0, 3, 1);
    Reformat(t.P());
    EXPECT_EQ(Groups(t.S()._bracketGrouping), (std::vector<std::vector<int>>{{1, 1, 0, 1}}));
    EXPECT_EQ(Groups(t.S()._barlineGrouping), (std::vector<std::vector<int>>{{0, 1, 0, 0}}));
}

TEST(FormatSteps, TheMarkedGroupIsDrawnInTheMarkingColour)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    AppSettings::_dontDrawBarcontent = true;
    ThreeStaves t;
    t.P()._vBarlineGroups.front()->Clear();
    t.P()._vBarlineGroups.front()->AddGroup(0, 0);
    t.P()._vBarlineGroups.front()->AddGroup(1, 2);
    Reformat(t.P());
    auto draw = [&] {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        t.S().Draw(dc, CPoint(1000, 1200), false, false);
        return dc.Text();
    };
    const std::string plain = draw();
    t.P()._vBarlineGroups.front()->_marked = 1;
    Reformat(t.P());
    EXPECT_EQ(t.S().GetMarkedGroup(2), 1);
    const std::string marked = draw();
    EXPECT_NE(plain, marked);
    // 0x193CFF as the recording writes colours (red, green, blue).
    EXPECT_EQ(plain.find("#FF3C19"), std::string::npos);
    EXPECT_NE(marked.find("#FF3C19"), std::string::npos) << marked.substr(0, 2000);
}

// -- one page

// Forty bars, one to a system: more systems than a page holds.
struct FortySystems
{
    Formatted f{"Music\nVoice\n Time{4/4} " + Bars("1c", 40) + "\nEnd\nEnd\n"};
    FortySystems()
    {
        f.P()._lineBreakMode = 2;
        f.P()._barsPerLine = 1;
        Reformat(f.P());
    }
};

TEST(FormatSteps, APiecePlacedOnAPageTakesOnePageForAllItsSystems)
{
    FortySystems forty;
    Formatted& f = forty.f;
    Piece& p = f.P();
    ASSERT_EQ(p.GetLayout().NumSystems(), 40);
    EXPECT_GT(p.DistributeSystemsOnPages(), 1);

    PieceFrame* frame = PieceLayouter(p).BreakIntoSinglePage();
    ASSERT_NE(frame, nullptr);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_EQ(layout._pages.size(), 1u);
    EXPECT_EQ(layout._pages[0].firstSystem, 0);
    EXPECT_EQ(layout._pages[0].lastSystem, 39);
    EXPECT_EQ(p.NumPieceFrames(), 1);
    EXPECT_FALSE(p.TestUpdateFlags(Piece::kPages));
    for (int i = 1; i < 40; ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        EXPECT_EQ(s._pageIndex, 0);
        EXPECT_EQ(s._y, layout.GetSystem(i - 1)->_y + layout.GetSystem(i - 1)->_distanceToNext) << i;
    }
    EXPECT_EQ(layout._pages[0].bottom, layout.GetSystem(39)->_y + layout.GetSystem(39)->_bottomSpace);
    int index = -1, count = -1;
    EXPECT_TRUE(layout.GetSystem(7)->GetPageSlot(index, count));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(count, 40);

    // The document places a fixed piece on its one page.
    p.SetPlacementMode(VListElement::kFixed);
    p.SetUpdateFlags(Piece::kAllFormatting);
    f.doc->Reformat();
    EXPECT_EQ(p.GetLayout()._pages.size(), 1u);
}

TEST(FormatSteps, ASystemKnowsItsPlaceAmongTheSystemsOfItsPage)
{
    FortySystems forty;
    Piece& p = forty.f.P();
    ASSERT_GT(p.DistributeSystemsOnPages(), 1);
    const PieceLayout& layout = p.GetLayout();
    const PageRecord& second = layout._pages[1];
    int index = -1, count = -1;
    ASSERT_TRUE(layout.GetSystem(second.firstSystem + 1)->GetPageSlot(index, count));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(count, second.lastSystem - second.firstSystem + 1);

    // Placed lower by hand, the system takes those after it on its page along, and the page
    // keeps the places through the next page breaking.
    SystemLine& moved = *layout.GetSystem(second.firstSystem + 1);
    const int y = moved._y + 500;
    const int nextY = layout.GetSystem(second.firstSystem + 2)->_y;
    moved.PlaceOnPage(y, -1, 1);
    EXPECT_EQ(moved._y, y);
    EXPECT_EQ(layout.GetSystem(second.firstSystem + 2)->_y, nextY + 500);
    EXPECT_TRUE(p._fixedPageFrames.IsYFixed(1));
    p.DistributeSystemsOnPages();
    EXPECT_EQ(layout.GetSystem(second.firstSystem + 1)->_y, y);
}

// -- room before the systems, margins

TEST(FormatSteps, TheIndentsMakeRoomForTheLongestStaffName)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 12) + "\nEnd\nVoice\n Time{4/4} " + Bars("1c", 12)
                + "\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_EQ(p.NumStaves(), 2);
    p.GetStaff(0)->SetNames("Violine", "Vl.");
    p.GetStaff(1)->SetNames("Violoncello und Kontrabass", "Vc.");
    ASSERT_NE(p.GetStaff(1)->GetNameText(), nullptr);
    const int longName = p.GetStaff(1)->GetNameText()->GetBox().Width();
    const int shortName = p.GetStaff(0)->GetNameText()->GetBox().Width();
    ASSERT_GT(longName, shortName);
    const int abbrev = std::max(p.GetStaff(0)->GetAbbrevText()->GetBox().Width(),
                                p.GetStaff(1)->GetAbbrevText()->GetBox().Width());
    p._braceGroup->Clear();
    p._braceGroup->AddGroup(0, 1);
    p._bracketGroup->Clear();
    p._lineBreakMode = 2;
    p._barsPerLine = 4;
    Reformat(p);
    const int brace = p.GetLayout()._braceWidth;
    EXPECT_EQ(brace, p.GetStaff(0)->Scale(120) + p.GetStaff(0)->Scale(60));
    // A staff in a brace and a bracket needs the room of both.
    p._bracketGroup->AddGroup(0, 1);
    Reformat(p);
    EXPECT_EQ(p.GetLayout()._braceWidth, brace + p.GetStaff(0)->Scale(80) + p.GetStaff(0)->Scale(60));
    p._bracketGroup->Clear();
    Reformat(p);
    ASSERT_EQ(p._leftIndent.size(), 2u);
    EXPECT_EQ(p._leftIndent[0], longName + p._sysNameGap + brace);
    EXPECT_EQ(p._leftIndent[1], abbrev + p._sysNameGap + brace);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_EQ(layout.NumSystems(), 3);
    EXPECT_EQ(layout.GetSystem(0)->_x, p._leftIndent[0]);
    EXPECT_EQ(layout.GetSystem(2)->_x, p._leftIndent[1]);
    EXPECT_EQ(layout.GetSystem(0)->_nameMode, 2);
    EXPECT_EQ(layout.GetSystem(1)->_nameMode, 1);
    EXPECT_EQ(layout.GetSystem(1)->_width, layout._systemWidth - p._leftIndent[1]);

    // A longer name without new line breaks: the systems move over all the same.
    p.GetStaff(0)->SetNames("Erste und zweite Violine zusammen", "Vl.");
    p.SetUpdateFlags(Piece::kJustify);
    p.FormatToLines();
    EXPECT_EQ(p._leftIndent[0], p.GetStaff(0)->GetNameText()->GetBox().Width() + p._sysNameGap + brace);
    EXPECT_EQ(layout.GetSystem(0)->_x, p._leftIndent[0]);
    EXPECT_EQ(layout.GetSystem(0)->_width, layout._systemWidth - p._leftIndent[0]);

    // No names on further systems: only the braces' room.
    p._restName = 0;
    Reformat(p);
    EXPECT_EQ(p._leftIndent[1], brace);
    // Without "autoindent" the indents stay as the user set them, but a line never starts
    // before the room its names and braces take.
    p._autoIndent = false;
    p._leftIndent = {700};
    Reformat(p);
    EXPECT_EQ(p._leftIndent, (std::vector<int>{700}));
    EXPECT_EQ(p.GetLayout().GetSystem(0)->_x, p.GetStaff(0)->GetNameText()->GetBox().Width() + p._sysNameGap + brace);
    EXPECT_EQ(p.GetLayout().GetSystem(1)->_x, 700);
}

TEST(FormatSteps, TheMarginsStayInsideThePrintableWidth)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 4) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    const int printable = p.GetPrintableWidth();
    struct Case
    {
        bool right;
        int value;
        bool moveOther;
        int left, rightSkip;   // the margins afterwards, from 1000 and 2000
    };
    const Case cases[] = {
        {false, 1500, false, 1500, 2000},
        {false, -300, false, 0, 2000},
        {false, 1500, true, 1500, 1500},
        {false, printable, false, 1000, 2000},           // together the whole width: refused
        {true, printable - 2500, false, 1000, 2500},
        {true, printable + 400, false, 1000, 0},
        {true, printable - 2500, true, 500, 2500},
        {true, 500, false, 1000, 2000},                  // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        p.lskip = 1000;
        p.rskip = 2000;
        const int result = c.right ? p.SetRightMargin(c.value, c.moveOther) : p.SetLeftMargin(c.value, c.moveOther);
        EXPECT_EQ(result, printable);
        EXPECT_EQ(p.lskip, c.left);
        EXPECT_EQ(p.rskip, c.rightSkip);
    }
    p.lskip = 1000;
    p.rskip = 2000;
    Reformat(p);
    const PieceLayout& layout = p.GetLayout();
    EXPECT_EQ(layout._xOffset, 1000);
    EXPECT_EQ(layout._contentWidth, printable - 3000);
}

// -- formatting after undo, after bars came or went

TEST(FormatSteps, FormattingAfterAChangeKeepsTheStoredLines)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 10) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p.FormatAfterChange({3, 2, 5});
    EXPECT_EQ(p.GetAllLineBarCounts(), (std::vector<int>{3, 2, 5}));
    // Justified: every system fills its width, and the bars stand in order.
    const PieceLayout& layout = p.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        EXPECT_EQ(s._width, PieceLayouter(p).GetLineWidth(i)) << i;
        for (int b = s._firstBar + 1; b <= s._lastBar; ++b)
            EXPECT_GT(p.GetBarList().GetBar(b)->_xPos, p.GetBarList().GetBar(b - 1)->_xPos);
    }
    EXPECT_FALSE(p.TestUpdateFlags(Piece::kLineBreaks));
}

// The search for the lines goes on from the first bar a told edit changed, also right after
// a layout that found another number of lines than the one before it (the first layout of a
// piece does), which only wrote the number it found; and it finds what a search from scratch
// finds.
TEST(FormatSteps, AToldEditSearchesTheLinesFromItsBarsOn)
{
    constexpr int kBars = 48, kEdited = 40;
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", kBars) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_TRUE(f.doc->SetActivePiece(0) || f.doc->GetActivePieceIndex() == 0);
    ASSERT_FALSE(p._lineBreak.controllines);
    ASSERT_GT(p.NumSystems(), 3);
    const int changed = p.ChangeKey(Key(3), 1, kEdited);
    ASSERT_GT(changed, 0);
    p._keepLineBreaks = false;
    p.SetUpdateFlags(Piece::kAllFormatting);
    p.NoteEditedBars(kEdited, kEdited + changed - 1, true);
    f.doc->ReformatActivePiece();
    const int searched = p.GetLayout()._totalFitSearched;
    EXPECT_GT(searched, 0);
    EXPECT_LE(searched, kBars - kEdited + 2);
    const std::vector<int> lines = p.GetAllLineBarCounts();
    const LineBreakParams params = p._lineBreak;
    p._format.reset();
    p.Rebuild();
    f.doc->Reformat();
    EXPECT_EQ(p.GetAllLineBarCounts(), lines);
    EXPECT_EQ(p._lineBreak.userlines, params.userlines);
    EXPECT_EQ(p._lineBreak.stretch, params.stretch);
}

TEST(FormatSteps, UndoOfAVoiceEditPutsTheBarsBackIntoTheirLines)
{
    NativeSnapshots snapshots;
    ScopedSnapshots installed{&snapshots};
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 12) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_TRUE(p._savedSystems.empty());
    const std::vector<int> lines = p.GetAllLineBarCounts();
    ASSERT_GT(lines.size(), 1u);
    Voice& voice = *p.GetStaff(0)->_voices[0];
    const std::string before = TheSnapshots().TakeVoice(voice);
    // The edit's reformat put the bars into other lines.
    p.FormatAfterChange({1, 11});
    ASSERT_NE(p.GetAllLineBarCounts(), lines);
    ASSERT_TRUE(TheSnapshots().RestoreVoice(*f.doc, before));
    EXPECT_EQ(p.GetAllLineBarCounts(), lines);
    // The lines were the formatter's own: undo does not pin them.
    EXPECT_TRUE(p._savedSystems.empty());
    EXPECT_EQ(TheSnapshots().TakeVoice(*p.GetStaff(0)->_voices[0]), before);
}

TEST(FormatSteps, AfterBarsCameOrWentTheLinesFollowTheStretch)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("1c", 10) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p._lineBreak.controllines = true;
    p._rollViewBar = 50;
    p._midiTracksValid = true;
    p.AfterBarCountChange();
    EXPECT_FALSE(p._lineBreak.controllines);
    EXPECT_EQ(p._rollViewBar, 9);
    EXPECT_FALSE(p._midiTracksValid);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));

    MasterBar& bar = *p.GetBarList().GetBar(3);
    bar._userStretch = 30;
    bar._nodeShifts.push_back(NodeShift{});
    PieceLayouter(p).ResetBarAdjustments();
    EXPECT_EQ(bar._userStretch, 0);
    EXPECT_TRUE(bar._nodeShifts.empty());
}

TEST(FormatSteps, TheJustificationDumpListsTheBarPositions)
{
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("c d e f", 3) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p._lineBreakMode = 3;
    Reformat(p);
    const SystemLine& s = *p.GetLayout().GetSystem(0);
    const std::string text = s.DumpJustification();
    std::vector<DynDist> springs;
    s.AccumulateSprings(springs);
    EXPECT_EQ(text.find("=================================\nNat\xFCrliche L\xE4nge ist " + std::to_string(springs.back()._d)
                        + "\n"),
              0u)
        << text;
    for (const char* part : {" Teil Nr. 1 : dnorm = ", " Teil Nr. 4 : ", "Justierung mit dem Faktor f = ",
                             "Daraus errechnete Positionen:\n", "x = 0 : xEnd = ",
                             "x  : Koordinate ab Zeilenanfang\n", "dx : Abstand zum vorhergehenden Takt\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    const std::string third = "x = " + std::to_string(p.GetBarList().GetBar(2)->_xPos) + " : ";
    EXPECT_NE(text.find(third), std::string::npos) << text;
}

TEST(FormatSteps, EmptyStavesLeaveTheSystemsTheSettingNames)
{
    // The middle staff rests from bar 5 on; four bars to a system.
    Formatted f("Music\nVoice\n Time{4/4} " + Bars("1c", 8) + "\nEnd\nVoice\n Time{4/4} " + Bars("1c", 4)
                + Bars("1p", 4) + "\nEnd\nVoice\n Time{4/4} " + Bars("1c", 8) + "\nEnd\nEnd\n");
    Piece& p = f.P();
    p._lineBreakMode = 2;
    p._barsPerLine = 4;
    auto rows = [&] {
        Reformat(p);
        std::vector<int> counts;
        for (int i = 0; i < p.GetLayout().NumSystems(); ++i)
            counts.push_back(p.GetLayout().GetSystem(i)->NumRows());
        return counts;
    };
    EXPECT_EQ(rows(), (std::vector<int>{3, 3}));   // off
    p._hideEmptyLines = 2;
    EXPECT_EQ(rows(), (std::vector<int>{3, 2}));
    EXPECT_EQ(p.GetLayout().GetSystem(1)->RowOfStaff(1), -1);
    EXPECT_EQ(p.GetLayout().GetSystem(1)->RowOfStaff(2), 1);
    // Marked never to go, or its bars kept from hiding: it stays.
    p.GetStaff(1)->_dontSuppress = true;
    EXPECT_EQ(rows(), (std::vector<int>{3, 3}));
    p.GetStaff(1)->_dontSuppress = false;
    p._noSystemOptimisation._ranges.push_back(BarRange{6, 6});
    EXPECT_EQ(rows(), (std::vector<int>{3, 3}));
    p._noSystemOptimisation._ranges.clear();

    // Not in the first system: there the staff is empty too, and stays.
    Formatted g("Music\nVoice\n Time{4/4} " + Bars("1c", 8) + "\nEnd\nVoice\n Time{4/4} " + Bars("1p", 8)
                + "\nEnd\nEnd\n");
    Piece& q = g.P();
    q._lineBreakMode = 2;
    q._barsPerLine = 4;
    q._hideEmptyLines = 1;
    Reformat(q);
    EXPECT_EQ(q.GetLayout().GetSystem(0)->NumRows(), 2);
    EXPECT_EQ(q.GetLayout().GetSystem(1)->NumRows(), 1);
}

}  // namespace

TEST(FormatSteps, APieceNoPageCanHoldIsReportedAndTheOthersAreLaidOut)
{
    // A staff name of two thousand letters asks for an indent wider than any page: the
    // document's content, not our bug, so even a checked build reports it and goes on.
    ProblemList problems;
    ScopedProblemList hook{&problems};
    Formatted f("");
    const std::string name(2000, 'W');
    ASSERT_EQ(ReadOxelText(*f.doc,
                           "Music\nSet autoindent 1\nStaff{ name={" + name + "} }\nVoice\n c d e f |\nEnd\nEnd\n"
                           "Music\nVoice\n c d e f |\nEnd\nEnd\n",
                           true),
              DocParser::kReadToEnd);
    ASSERT_EQ(f.doc->NumPieces(), 2);
    EXPECT_NO_THROW(f.doc->Reformat());
    const std::vector<std::string>& said = problems.Messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "Formatting piece 1 failed: minimalw"), said.end());
    EXPECT_GT(f.doc->GetPiece(1)->NumSystems(), 0);
}
