// BarSetterToolsTest.cpp: repeat signs and multibar rests put into empty
// bars by one click of their palette tools in the score window, and bars put
// in and taken out by the menu's block commands there.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "tools/BarSetterTools.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class BarSetterToolsTest : public ToolWindowFixture
{
};

// Each bar's first event as a word: "-" empty, "note", "rep<type>", "multi".
std::string BarsOf(Piece& piece)
{
    std::string text;
    Voice* voice = piece.GetVoice(0);
    for (int bar = 0; bar < voice->GetBarCount(); ++bar) {
        const Event* e = voice->GetBarRecord(bar)._count ? voice->GetBarRecord(bar)._first : nullptr;
        if (!text.empty())
            text += " ";
        if (!e)
            text += "-";
        else if (auto* r = dynamic_cast<const BarRepeat*>(e))
            text += "rep" + std::to_string(r->_type);
        else if (dynamic_cast<const MultibarRest*>(e))
            text += "multi";
        else
            text += "note";
    }
    return text;
}

std::set<const SystemLine*> SystemsOf(Piece& piece)
{
    std::set<const SystemLine*> systems;
    for (const auto& system : piece.GetLayout()._systems)
        systems.insert(system.get());
    return systems;
}

} // namespace

TEST_F(BarSetterToolsTest, TheRepeatSetterChoosesOneOrTwoBarsByTheClicksPlace)
{
    struct Case
    {
        const char* what;
        int bar;
        double fraction;
        const char* bars;
        // The bars the click's layout was told, and its Undo's and Redo's: the step puts back the
        // bars of the sign (the one-bar sign's from its bar's own record, the two-bar sign's found
        // by comparing the voice, with the second bar's record that keeps the line from breaking
        // between them).
        const char* told;
    };
    const Case cases[] = {
        {"middle of an empty bar: one bar", 1, 0.5, "note rep2 - note", "1..1 | 1..1 | 1..1"},
        {"first tenth after an empty bar: two bars", 2, 0.03, "note rep3 rep4 note", "1..2 | 1..2 | 1..2"},
        {"last tenth before an empty bar: two bars", 1, 0.97, "note rep3 rep4 note", "1..2 | 1..2 | 1..2"},
        {"a bar with notes: nothing", 0, 0.5, "note - - note", ""},
    };
    for (const Case& c : cases) {
        std::string bars, names, told;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "", "", "c d e f"}), [&](ScoreSession& s) {
            TRepeatSetter setter(&s.GetDoc());
            Tool* base = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&setter);
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            ToldBarsFormatter layouts;
            s.Click(s.At(c.bar, c.fraction, 4));
            bars = BarsOf(s.GetPiece());
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (trip.after != trip.before) {
                told = layouts.Take();
                const auto layOut = [&] {
                    if (s.GetPiece().TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify))
                        s.GetDoc().Reformat();
                };
                TheUndoManager().Undo();
                layOut();
                told += " | " + layouts.Take();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                layOut();
                told += " | " + layouts.Take();
                trip.redone = DocBytes(s.GetDoc());
            }
            s.Score().SetBaseTool(base);
        })) << c.what;
        EXPECT_EQ(bars, c.bars) << c.what;
        if (std::string(c.bars) != "note - - note") {
            EXPECT_EQ(names, "Insert repeat") << c.what;
            EXPECT_TRUE(trip.Holds()) << c.what;
            EXPECT_EQ(told, c.told) << c.what;
        }
    }
}

TEST_F(BarSetterToolsTest, TheMultibarRestSetterFillsAnEmptyBarOnly)
{
    std::string bars, names;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "", "", "c d e f"}), [&](ScoreSession& s) {
        TMultibarRestSetter setter(&s.GetDoc());
        Tool* base = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&setter);
        TheUndoManager().Clear();
        s.Click(s.At(0, 0.5, 4));
        s.Click(s.At(1, 0.5, 4));
        bars = BarsOf(s.GetPiece());
        names = TheUndoManager().GetUndoNames();
        s.Score().SetBaseTool(base);
    }));
    EXPECT_EQ(bars.substr(0, 10), "note multi");
    EXPECT_EQ(names, "Add rest");
}

// A multibar rest put into an empty bar of a score of several systems, its result handled by the
// window: the rest counts for two bars, so every later bar's number moves on by one. Only the
// rest's bar is told; the layout lays out again the later systems whose numbers show at other
// bars. The edit, its Undo and its Redo each leave the score as a format from scratch lays it out.
TEST_F(BarSetterToolsTest, AMultibarRestLaysOutTheBarsFromItsOn)
{
    DragStage edit, undone, redone;
    int systems = 0;
    bool multibar = false;
    std::vector<std::string> score(48, "c d e f");
    score[20] = "";
    ASSERT_TRUE(Run(VoiceScore(score), [&](ScoreSession& s) {
        TMultibarRestSetter setter(&s.GetDoc());
        Tool* base = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&setter);
        Piece& piece = s.GetPiece();
        // Every fifth bar shows its number, at a system's start too: a number moved on shows at
        // other bars, and a system's box takes in the number of its first bar.
        piece._barNumbersAtBar = 5;
        piece._barNumbersAtLine = false;
        FormatFromScratch(s.GetDoc(), piece);
        systems = piece.GetLayout().NumSystems();
        TheUndoManager().Clear();
        ScopedToldLines told;
        s.Click(s.At(20, 0.5, 4));
        const Event* rest = piece.GetVoice(0)->GetBarRecord(20)._first;
        multibar = rest && rest->_ibar == 20 && dynamic_cast<const MultibarRest*>(rest);
        RecordDragUndoAndRedo(s, told, [](Piece&) { return CPoint{}; }, edit, undone, redone);
        s.Score().SetBaseTool(base);
    }));
    ASSERT_GT(systems, 3);
    EXPECT_TRUE(multibar);
    EXPECT_EQ(edit.layouts, std::vector<std::string>{"20..20"});
    for (const DragStage* stage : {&edit, &undone, &redone})
        EXPECT_EQ(stage->laidOut, stage->fromScratch);
    // The rest's voice step puts back its bar, and the bar's count step tells its bar and those
    // beside it, as the edit told them: no step has the whole piece prepared again.
    EXPECT_EQ(undone.layouts, (std::vector<std::string>{"19..21", "20..20"}));
    EXPECT_EQ(redone.layouts, (std::vector<std::string>{"20..20", "19..21"}));
}

// A bar put in before bar 21 and bar 21 taken out, each as a block over the staff in a score of
// several systems, through the window's command dispatch: the layout is told the bars beside the
// place, keeps the systems before it and after it whose lines stand as they stood (their bars
// moved on or back) and lays out the others. The edit, its Undo and its Redo each leave the score
// as a format from scratch lays it out.
TEST_F(BarSetterToolsTest, BarsPutInOrTakenOutLayOutOnlyTheSystemsWhoseLinesChanged)
{
    struct Case
    {
        const char* what;
        const char* command;
        int bar;                          // the block's bar
        int count;                        // bars put in (> 0) or taken out (< 0)
        std::vector<std::string> told;    // the layout's told bars after the edit
        std::vector<std::string> undone;  // and after its Undo
    };
    const std::vector<Case> cases = {
        {"an empty bar put in before bar 21", "InsertBars", 20, 1, {"20..20"}, {"19..20"}},
        // The bar's notes, its slur and its tie come back with it, and only the bar put back and
        // its neighbours are laid out again.
        {"bar 21 taken out", "RemoveBlock", 20, -1, {"19..20"}, {"19..21"}},
        // A tie or a slur reaches into the bar taken out from outside: it comes back whole with
        // the bars it reaches, which are laid out again with the bar and its neighbours, not the
        // whole piece.
        {"bar 31 taken out, a tie reaching into it", "RemoveBlock", 30, -1, {"29..30"}, {"29..31"}},
        {"bar 36 taken out, a slur reaching into it from the bar before", "RemoveBlock", 35, -1, {"34..35"},
         {"34..36"}},
        {"bar 15 taken out, a slur from two bars before reaching into it", "RemoveBlock", 14, -1, {"13..14"},
         {"12..15"}},
        // Bar 17 starts a system: the tie into it from the system before is cut in two parts.
        {"bar 17 taken out, a tie from the system before reaching into it", "RemoveBlock", 16, -1, {"15..16"},
         {"15..17"}},
        {"bar 25 taken out, a slur from the system before reaching into it", "RemoveBlock", 24, -1, {"23..24"},
         {"22..25"}},
        {"bar 18 taken out, a slur reaching out of it to two bars after", "RemoveBlock", 17, -1, {"16..17"},
         {"16..19"}},
        {"bar 11 taken out, a slur and a tie reaching out of it into the bar after", "RemoveBlock", 10, -1,
         {"9..10"}, {"9..11"}},
    };
    struct Result
    {
        DragStage edit, undone, redone;
        int systems = 0, kept = 0, barsBefore = 0, barsAfter = 0;
        int keptBefore = 0, keptAfter = 0;   // the kept systems before the place and after it
        std::string bytesBefore, bytesUndone;
    };
    std::vector<Result> results(cases.size());
    std::vector<std::string> score(48, "c d e f");
    score[20] = "(c d) e~ e";
    score[29] = "c d e f~";
    score[30] = "f d e f";
    score[34] = "c d (e f";
    score[35] = "g) d e f";
    score[12] = "c d (e f";
    score[14] = "g) d e f";
    score[15] = "c d e f~";
    score[16] = "f d e f";
    score[22] = "c d (e f";
    score[24] = "g) d e f";
    score[17] = "c d (e f";
    score[19] = "g) d e f";
    score[10] = "c d (e f~";
    score[11] = "f) d e f";
    ASSERT_TRUE(Run(VoiceScore(score), [&](ScoreSession& s) {
        for (size_t i = 0; i < cases.size(); ++i) {
            Result& r = results[i];
            const int bar = cases[i].bar;
            Piece& piece = s.GetPiece();
            FormatFromScratch(s.GetDoc(), piece);
            const std::set<const SystemLine*> before = SystemsOf(piece);
            r.systems = static_cast<int>(before.size());
            r.barsBefore = piece.NumBars();
            piece.SetBlockSelection(bar, 0, 1, piece.NumStaves());
            r.bytesBefore = DocBytes(s.GetDoc());
            TheUndoManager().Clear();
            ScopedToldLines told;
            s.Window().ExecuteCommand(cases[i].command);
            Piece& edited = s.GetPiece();
            r.barsAfter = edited.NumBars();
            for (const auto& system : edited.GetLayout()._systems)
                if (before.count(system.get())) {
                    ++r.kept;
                    (system->GetLastBar() < bar ? r.keptBefore : r.keptAfter) += 1;
                }
            RecordDragUndoAndRedo(s, told, [](Piece&) { return CPoint{}; }, r.edit, r.undone, r.redone);
            // Undone again after its Redo, the edit leaves the document as it stood; the next case
            // starts from there.
            s.Window().ExecuteCommand("Undo");
            r.bytesUndone = DocBytes(s.GetDoc());
        }
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Result& r = results[i];
        ASSERT_GT(r.systems, 3);
        EXPECT_EQ(r.barsAfter, r.barsBefore + cases[i].count);
        EXPECT_EQ(r.edit.layouts, cases[i].told);
        EXPECT_EQ(r.undone.layouts, cases[i].undone);
        EXPECT_EQ(r.redone.layouts, cases[i].told);
        // Here the lines before the place stand after an insertion and those after it after a
        // deletion (the total fit spreads the bars of a line anew on one side).
        EXPECT_GT(cases[i].count > 0 ? r.keptBefore : r.keptAfter, 0) << "no system kept";
        EXPECT_LT(r.kept, r.systems) << "no system laid out again";
        for (const DragStage* stage : {&r.edit, &r.undone, &r.redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
        EXPECT_TRUE(r.bytesUndone == r.bytesBefore) << "the document did not come back as it stood";
    }
}

// The count of bars a multibar rest stands for lies in its bar, whose own record does not hold it:
// the window's Undo of the rest gives the bar its one bar back, and the Redo the rest's two (an
// empty bar that still counted for two numbered every later bar one on).
TEST_F(BarSetterToolsTest, TheUndoOfAMultibarRestGivesItsBarItsCountBack)
{
    int after = 0, undone = 0, redone = 0;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "", "", "c d e f"}), [&](ScoreSession& s) {
        TMultibarRestSetter setter(&s.GetDoc());
        Tool* base = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&setter);
        TheUndoManager().Clear();
        s.Click(s.At(1, 0.5, 4));
        after = s.GetPiece().GetBarList().GetBar(1)->_barCount;
        s.Window().ExecuteCommand("Undo");
        undone = s.GetPiece().GetBarList().GetBar(1)->_barCount;
        s.Window().ExecuteCommand("Redo");
        redone = s.GetPiece().GetBarList().GetBar(1)->_barCount;
        s.Score().SetBaseTool(base);
    }));
    EXPECT_EQ(after, 2);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(redone, 2);
}
