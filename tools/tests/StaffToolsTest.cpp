// StaffToolsTest.cpp: the staff, staff-gap and voice selectors pushed by the
// score-window commands and used with a click on a staff.
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "dialogs/TranspositionDialog.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceMarks.h"
#include "tools/HintWindow.h"
#include "tools/StaffTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

const char* const kThreeStaves = "Music\nSet title \"Trio\"\nStaff{}\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f | g a h c |\nEnd\n"
                                 "End\n";

class StaffToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_multiClickTools = false;
        AppSettings::_showMouseHelp = true;
        AppSettings::_upd13 = false;
        ToolWindowFixture::TearDown();
    }
};

// The selector on top of the window's stack, null for another tool.
TSelectorBase* TopSelector(ScoreSession& s)
{
    return dynamic_cast<TSelectorBase*>(s.Score().GetCurrentTool());
}

// The screen point of the hint window's corner.
QPoint SelectorHintCorner(const HelpWinHolder& hint)
{
    const RECT r = GetWindowRect(hint.Window()->Handle());
    return QPoint(r.left, r.top);
}

const std::string kSelectorCancelLine = "\n (rightclick or [Esc] to cancel)";

} // namespace

TEST_F(StaffToolsTest, EachStaffCommandIsOneUndoStepOnTheClickedStaff)
{
    struct Case
    {
        const char* command;
        int staff;
        int step;   // where in the row: 4 the middle, 1 its lower part
        const char* caption;
        std::function<std::string(Piece&)> state;
        const char* expected;
    };
    const auto staves = [](Piece& p) { return std::to_string(p.NumStaves()); };
    const Case cases[] = {
        {"PushStaffDeleter", 1, 6, "Delete staff", staves, "2"},
        {"PushStaffCopier", 0, 6, "Create copy of staff", staves, "4"},
        {"PushStaffInserter", 1, 7, "Add staff", staves, "4"},
        {"PushStaffSizer", 2, 6, "Toggle Staffsize",
         [](Piece& p) { return std::to_string(p.GetStaff(2)->_sizeKind); }, "1"},
        {"PushStaffUpShifter", 0, 6, "transpose staff",
         [](Piece& p) { return std::to_string(p.GetVoice(0)->GetFirstEvent() != nullptr); }, "1"},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        std::string state, stack;
        ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Window().ExecuteCommand(c.command);
            s.Click(s.At(0, 0.5, c.step, c.staff));
            state = c.state(s.GetPiece());
            stack = s.Stack();
            RecordWindowUndo(trace, s);
        })) << c.command;
        EXPECT_EQ(state, c.expected) << c.command;
        EXPECT_EQ(trace.captions, c.caption) << c.command;
        EXPECT_EQ(trace.steps, 1) << c.command;
        EXPECT_EQ(stack.find("Selector"), std::string::npos) << c.command << ": " << stack;
        EXPECT_NE(trace.after, trace.before) << c.command;
        SCOPED_TRACE(c.command);
        if (std::string(c.command) != "PushStaffUpShifter") {
            ExpectUndoAndRedoExact(trace);
        } else {
            // The transposed staff's redo gives the same score; its bytes keep
            // state the layout renews.
            EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore);
            EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
        }
    }
}

TEST_F(StaffToolsTest, TheDeleterStaysWithMultiClickToolsOrAfterRAndEndsWithEsc)
{
    std::string afterTwo, afterEsc;
    int staves = 0;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushStaffDeleter");
        s.Key(Qt::Key_R);
        s.Click(s.At(0, 0.5, 6, 2));
        s.Click(s.At(0, 0.5, 6, 1));
        staves = s.GetPiece().NumStaves();
        afterTwo = s.Stack();
        s.Key(Qt::Key_Escape);
        afterEsc = s.Stack();
    }));
    EXPECT_EQ(staves, 1);
    EXPECT_NE(afterTwo.find("TStaffSelector"), std::string::npos) << afterTwo;
    EXPECT_EQ(afterEsc.find("TStaffSelector"), std::string::npos) << afterEsc;
}

TEST_F(StaffToolsTest, SelectorsSelectWithoutAnUndoStep)
{
    bool block = false, events = false;
    int steps = -1;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        TheUndoManager().Clear();
        s.Window().ExecuteCommand("PushStaffSelector");
        s.Click(s.At(0, 0.5, 6, 0));
        block = s.GetPiece().HasBlockSelection();
        s.Window().ExecuteCommand("PushVoiceSelector");
        s.Click(s.At(0, 0.5, 6, 0));
        events = s.GetPiece().HasObjectSelection() && !s.GetPiece().HasBlockSelection();
        steps = TheUndoManager().UndoCount();
    }));
    EXPECT_TRUE(block);
    EXPECT_TRUE(events);
    EXPECT_EQ(steps, 0);
}

TEST_F(StaffToolsTest, CombiningStavesOfDifferentTypesIsRefusedWithAMessage)
{
    std::vector<std::string> boxes;
    int staves = 0;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        s.GetPiece().GetStaff(1)->_type = 1;
        _ui.boxes.clear();
        s.Window().ExecuteCommand("PushStaffCombiner");
        s.Click(s.At(0, 0.5, 6, 1));
        staves = s.GetPiece().NumStaves();
        boxes = _ui.boxes;
    }));
    EXPECT_EQ(staves, 3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Staves have different type"), std::string::npos) << boxes[0];
}

namespace {

const char* const kTwoStaves = "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f | g a h c |\nEnd\n"
                               "Voice\n Time{4/4} c d e f | g a h c |\nEnd\nEnd\n";

// The voices of the first staff after a split or a join, as the user sees them.
int FirstStaffVoices(ScoreSession& s)
{
    return s.GetPiece().GetStaff(0)->NumVoices();
}

} // namespace

TEST_F(StaffToolsTest, TheTransposerTransposesTheClickedStaffByTheChosenInterval)
{
    EditTrace trace;
    std::string stack;
    DlgTranspose1::_lastInterval = Interval::GetNaturalFromChromaticStep(2);
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        AnswerNextDialog("OK");
        s.Window().ExecuteCommand("PushStaffTransposer");
        stack = s.Stack();
        s.Click(s.At(0, 0.5, 6, 0));
        RecordWindowUndo(trace, s);
    }));
    EXPECT_NE(stack.find("TStaffTransposer"), std::string::npos) << stack;
    EXPECT_EQ(trace.captions, "transpose staff");
    EXPECT_EQ(trace.steps, 1);
    // c d e f | g a h c a major second up; the other staff stays.
    const std::string voices = VoicePart(trace.after);
    const size_t second = voices.find("End % Voice 1:1");
    ASSERT_NE(second, std::string::npos) << voices;
    EXPECT_NE(voices.substr(0, second).find("4d e #f g | \na h #c d |"), std::string::npos) << voices;
    EXPECT_NE(voices.substr(second).find("4c d e f | \ng a h c |"), std::string::npos) << voices;
    EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore);
    EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
}

TEST_F(StaffToolsTest, ACancelledIntervalMakesNoTransposer)
{
    std::string stack;
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        AnswerNextDialog("Cancel");
        s.Window().ExecuteCommand("PushStaffTransposer");
        stack = s.Stack();
    }));
    EXPECT_EQ(stack.find("TStaffTransposer"), std::string::npos) << stack;
}

TEST_F(StaffToolsTest, TheTargetFollowsTheMouseAndGoesWithTheClick)
{
    SelectorTarget first, second, afterRight;
    std::string stack;
    int markedFirst = -1, markedSecond = -1, markedAfter = 0;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushStaffSizer");
        auto* tool = dynamic_cast<TSelectorBase*>(s.Score().GetCurrentTool());
        ASSERT_NE(tool, nullptr);
        s.Move(s.At(0, 0.5, 6, 1), Qt::NoButton);
        first = tool->Hovered();
        markedFirst = s.GetPiece()._marks.cursor.staff;
        s.Move(s.At(1, 0.5, 6, 2), Qt::NoButton);
        second = tool->Hovered();
        markedSecond = s.GetPiece()._marks.cursor.staff;
        s.Click(s.At(1, 0.5, 6, 2), Qt::RightButton);
        stack = s.Stack();
        markedAfter = s.GetPiece()._marks.cursor.staff;
    }));
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(second.index, 2);
    EXPECT_NE(first.piece, nullptr);
    // The score marks the staff under the mouse until the tool goes.
    EXPECT_EQ(markedFirst, 1);
    EXPECT_EQ(markedSecond, 2);
    EXPECT_EQ(markedAfter, -1);
    EXPECT_EQ(stack.find("TStaffSelector"), std::string::npos) << stack;
}

TEST_F(StaffToolsTest, TheCombinerOffersNoGapAboveTheFirstStaff)
{
    SelectorTarget top, middle;
    int gapMark = -1;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushStaffCombiner");
        auto* tool = dynamic_cast<TSelectorBase*>(s.Score().GetCurrentTool());
        ASSERT_NE(tool, nullptr);
        s.Move(s.At(0, 0.5, 7, 0), Qt::NoButton);
        top = tool->Hovered();
        s.Move(s.At(0, 0.5, 7, 1), Qt::NoButton);
        middle = tool->Hovered();
        gapMark = s.GetPiece()._marks.cursor.gap;
    }));
    EXPECT_FALSE(top);
    EXPECT_EQ(middle.index, 1);
    EXPECT_EQ(gapMark, 1);
}

TEST_F(StaffToolsTest, SplittingAsksForTheVoiceCountOnlyWhereTheChordsLeaveItOpen)
{
    struct Case
    {
        const char* name;
        const char* voice;
        const char* answer;   // the dialog's button; empty: no dialog opens
        int voices;
        int steps;
    };
    const Case cases[] = {
        // Three-note chords in three of eight chords: three voices at once.
        {"three of eight", "<ceg> <ce> <df> <ceg> | <ceg> <ce> <df> <eg> |", "", 3, 1},
        // In an eighth of them: the user chooses; three is preset.
        {"eighth, OK", "<ceg> <ce> <df> <eg> | <ce> <df> <eg> <fa> |", "OK", 3, 1},
        {"eighth, Cancel", "<ceg> <ce> <df> <eg> | <ce> <df> <eg> <fa> |", "Cancel", 1, 0},
        // Five-note chords split into the four voices a staff takes, not five.
        {"five notes", "<cegh'd''> <cegh'd''> <ce> <cegh'd''> | <ce> <df> <eg> <fa> |", "", 4, 1},
        {"two notes", "<ce> <df> e f | g a h c |", "", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditTrace trace;
        int voices = 0;
        std::string stack;
        const std::string oxel = std::string("Music\nStaff{}\nVoice\n Time{4/4} ") + c.voice + "\nEnd\nEnd\n";
        ASSERT_TRUE(Run(oxel, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Window().ExecuteCommand("PushVoiceSplitter");
            if (*c.answer)
                AnswerNextDialog(c.answer);
            s.Click(s.At(0, 0.5, 6, 0));
            voices = FirstStaffVoices(s);
            stack = s.Stack();
            RecordWindowUndo(trace, s);
        }));
        EXPECT_EQ(voices, c.voices);
        EXPECT_EQ(trace.steps, c.steps);
        EXPECT_EQ(stack.find("TStaffSelector"), std::string::npos) << stack;
        if (c.steps == 1) {
            EXPECT_EQ(trace.captions, "Separate voice in single voices");
            ExpectUndoAndRedoExact(trace);
        } else {
            EXPECT_EQ(trace.after, trace.before);
        }
    }
}

TEST_F(StaffToolsTest, JoiningVoicesOfDifferentRhythmsAsksFirst)
{
    const char* const kUneven = "Music\nStaff{}\nVoice\n Time{4/4} 2e' f' |\nEnd\nAddVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";
    const char* const kEven = "Music\nStaff{}\nVoice\n Time{4/4} 2e' f' |\nEnd\nAddVoice\n Time{4/4} 2c d |\nEnd\nEnd\n";
    struct Case
    {
        const char* oxel;
        const char* answer;   // empty: no question
        int voices;
        int steps;
    };
    const Case cases[] = {
        {kUneven, "No", 2, 0},
        {kUneven, "Yes", 1, 1},
        {kEven, "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.oxel == kEven ? " even" : " uneven"));
        EditTrace trace;
        int voices = 0, losses = -1;
        std::string stack;
        ASSERT_TRUE(Run(c.oxel, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            losses = CountJoinLosses(*s.GetPiece().GetStaff(0));
            s.Window().ExecuteCommand("PushVoiceJoiner");
            if (*c.answer)
                AnswerNextDialog(c.answer);
            s.Click(s.At(0, 0.5, 6, 0));
            voices = FirstStaffVoices(s);
            stack = s.Stack();
            RecordWindowUndo(trace, s);
        }));
        EXPECT_EQ(losses, c.oxel == kEven ? 0 : 2);
        EXPECT_EQ(voices, c.voices);
        EXPECT_EQ(trace.steps, c.steps);
        EXPECT_EQ(stack.find("TStaffSelector"), std::string::npos) << stack;
        if (c.steps == 1) {
            EXPECT_EQ(trace.captions, "Joine voices");
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(StaffToolsTest, SelectorsShowTheirHintBesideThePointerWhileMouseHelpIsOn)
{
    struct Case
    {
        const char* command;
        bool mouseHelp;
        std::string text;   // "" no hint window
    };
    const Case cases[] = {
        {"PushStaffDeleter", true, "Leftclick on staff to delete" + kSelectorCancelLine},
        {"PushStaffCopier", true, "Leftclick on staff to duplicate" + kSelectorCancelLine},
        {"PushVoiceJoiner", true, "Leftclick on staff to join voices" + kSelectorCancelLine},
        {"PushVoiceSplitter", true, "Leftclick on staff to split voices" + kSelectorCancelLine},
        {"PushStaffSeparator", true, "Leftclick on staff to split" + kSelectorCancelLine},
        {"PushStaffSelector", true, "Leftclick on staff to select" + kSelectorCancelLine},
        {"PushStaffSizer", true, "Switch staffsize" + kSelectorCancelLine},
        // These modes have the cancel line alone.
        {"PushStaffSeparator1", true, kSelectorCancelLine},
        {"PushDrumMapSetter", true, kSelectorCancelLine},
        {"PushStaffUpShifter", true, kSelectorCancelLine},
        {"PushStaffInserter", true, "Leftclick: insert a new staff" + kSelectorCancelLine},
        {"PushStaffCombiner", true, "Leftclick: combine upper and lower" + kSelectorCancelLine},
        {"PushStaffDeleter", false, ""},
        {"PushStaffInserter", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.mouseHelp ? "" : " without mouse help"));
        std::string text, stackAfter;
        bool visible = false, goneAfterEscape = true, hasWindow = false;
        QPoint corner, expected;
        ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
            AppSettings::_showMouseHelp = c.mouseHelp;
            s.Window().ExecuteCommand(c.command);
            TSelectorBase* tool = TopSelector(s);
            ASSERT_NE(tool, nullptr) << s.Stack();
            text = tool->Text();
            visible = tool->IsVisible();
            hasWindow = tool->Window() != nullptr;
            const QPoint p = s.At(1, 0.5, 4, 1);
            s.Move(s.At(0, 0.5, 4, 0), Qt::NoButton);
            s.Move(p, Qt::NoButton);
            if (hasWindow) {
                corner = SelectorHintCorner(*tool);
                expected = s.Widget()->mapToGlobal(p) + QPoint(16, 16);
                HWND hint = tool->Window()->Handle();
                s.Key(Qt::Key_Escape);
                goneAfterEscape = !IsWindow(hint);
            } else {
                s.Key(Qt::Key_Escape);
            }
            stackAfter = s.Stack();
        }));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(visible, !c.text.empty());
        EXPECT_EQ(hasWindow, !c.text.empty());
        if (hasWindow) {
            EXPECT_EQ(corner, expected);
        }
        EXPECT_TRUE(goneAfterEscape);
        EXPECT_EQ(stackAfter.find("Selector"), std::string::npos) << stackAfter;
    }
}

TEST_F(StaffToolsTest, TheVoiceSelectorsHintNamesTheVoiceUnderThePointer)
{
    const char* const twoVoices = "Music\nSet title \"Duo\"\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f |\nEnd\n"
                                  "AddVoice\n Time{4/4} g a h c |\nEnd\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";
    std::string before, overFirst, overSecond;
    ASSERT_TRUE(Run(twoVoices, [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        ASSERT_GE(piece.GetStaff(0)->NumVoices(), 2);
        // The second voice of the first staff is the one being edited there.
        piece.GetStaff(0)->SetActiveVoice(1);
        s.Window().ExecuteCommand("PushVoiceSelector");
        TSelectorBase* tool = TopSelector(s);
        ASSERT_NE(tool, nullptr) << s.Stack();
        before = tool->Text();
        s.Move(s.At(0, 0.5, 4, 1), Qt::NoButton);
        overSecond = tool->Text();
        s.Move(s.At(0, 0.5, 4, 0), Qt::NoButton);
        overFirst = tool->Text();
        s.Key(Qt::Key_Escape);
    }));
    EXPECT_EQ(before, "Select voice" + kSelectorCancelLine);
    EXPECT_EQ(overSecond, "Leftclick: select voice 1" + kSelectorCancelLine);
    EXPECT_EQ(overFirst, "Leftclick: select voice 2" + kSelectorCancelLine);
}

TEST_F(StaffToolsTest, RMakesAOneTimeSelectorStayAndDAndSSwitchTheStaffOperation)
{
    struct Outcome
    {
        std::string hintAfterS, hintAfterD, stack;
        bool shownAgainByR = false;
        int sizeKind = -1, staves = 0;
    };
    const auto use = [&](bool upd13, Outcome& o) {
        ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
            AppSettings::_upd13 = upd13;
            AppSettings::_multiClickTools = false;
            s.Window().ExecuteCommand("PushStaffCopier");
            TSelectorBase* tool = TopSelector(s);
            ASSERT_NE(tool, nullptr) << s.Stack();
            ASSERT_FALSE(tool->Stays());
            tool->Hide();
            s.Key(Qt::Key_R);
            o.shownAgainByR = tool->Stays() && tool->IsVisible();
            s.Key(Qt::Key_S);
            o.hintAfterS = tool->Text();
            s.Click(s.At(0, 0.5, 4, 2));
            o.sizeKind = s.GetPiece().GetStaff(2)->_sizeKind;
            s.Key(Qt::Key_D);
            o.hintAfterD = tool->Text();
            s.Click(s.At(0, 0.5, 4, 1));
            o.staves = s.GetPiece().NumStaves();
            o.stack = s.Stack();
            s.Key(Qt::Key_Escape);
        }));
    };
    Outcome on, off;
    use(true, on);
    use(false, off);
    EXPECT_TRUE(on.shownAgainByR);
    EXPECT_EQ(on.hintAfterS, "Switch staffsize" + kSelectorCancelLine);
    EXPECT_EQ(on.sizeKind, 1);
    EXPECT_EQ(on.hintAfterD, "Leftclick on staff to delete" + kSelectorCancelLine);
    EXPECT_EQ(on.staves, 2);
    EXPECT_NE(on.stack.find("TStaffSelector"), std::string::npos) << on.stack;
    // Without the switch the letters leave the copier as it is: two copies.
    EXPECT_TRUE(off.shownAgainByR);
    EXPECT_EQ(off.hintAfterS, "Leftclick on staff to duplicate" + kSelectorCancelLine);
    EXPECT_EQ(off.hintAfterD, off.hintAfterS);
    EXPECT_EQ(off.sizeKind, 0);
    EXPECT_EQ(off.staves, 5);
}
