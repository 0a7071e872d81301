// BarSetterToolsTest.cpp: repeat signs and multibar rests put into empty
// bars by one click of their palette tools in the score window.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/BarSetterTools.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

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
