// SelectionToolsTest.cpp: the held Ctrl key selects events or bars through
// the score window; each change of the selection is one undo step.
#include "commands/selection/SelectionDialogs.h"
#include "commands/undo/UndoManager.h"
#include "core/MusicTerms/NoteValue.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/BaseTool.h"
#include "tools/SelectionTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/EventRange.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SelectionToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        SelectionMode::_mode = 0;
        ToolWindowFixture::TearDown();
    }
};

std::string BlocksOf(Piece& piece)
{
    std::string text;
    for (const SelectedBlock& b : piece._selectedBlocks)
        text += "[" + std::to_string(b.firstBar) + "-" + std::to_string(b.lastBar) + " " +
                std::to_string(b.firstStaff) + "-" + std::to_string(b.lastStaff) + "]";
    return text;
}

std::string RangesOf(Piece& piece)
{
    std::string text;
    for (const EventRange& r : piece._selectedRanges)
        text += "[" + std::to_string(r.first->_ibar) + "/" + std::to_string(r.first->_time) + " to " +
                std::to_string(r.last->_ibar) + "/" + std::to_string(r.last->_time) + "]";
    return text;
}

} // namespace

TEST_F(SelectionToolsTest, CtrlClicksInBarModeStretchOneBlockOfBars)
{
    std::vector<std::string> blocks;
    std::string names, afterCtrlUp;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
        SelectionMode::_mode = 1;
        TheUndoManager().Clear();
        _ui.ctrl = true;
        s.KeyDown(Qt::Key_Control);
        for (int bar : {2, 4, 0}) {
            s.Click(s.At(bar, 0.5, 4), Qt::LeftButton, Qt::ControlModifier);
            blocks.push_back(BlocksOf(s.GetPiece()));
        }
        _ui.ctrl = false;
        s.KeyUp(Qt::Key_Control);
        afterCtrlUp = s.Stack();
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(blocks, (std::vector<std::string>{"[2-2 0-0]", "[2-4 0-0]", "[0-4 0-0]"}));
    EXPECT_EQ(names, "Select bars|Select bars|Select bars");
    EXPECT_EQ(afterCtrlUp, "Tool => TNoteTool  Stack=[TNoteTool]");
}

// Ctrl tapped twice within 270 ms switches between event and bar selection; Ctrl+Z and then
// Ctrl+Y as quickly are shortcuts, not taps (their letters' presses go to the menu's shortcuts,
// their releases to the held selector), and leave the mode alone.
TEST_F(SelectionToolsTest, ShortcutsInQuickSuccessionAreNoDoubleTapOfCtrl)
{
    ScopedToolClock clock(5000);
    int afterShortcuts = -1, afterTaps = -1;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        clock.Advance(100);
        s.Key(Qt::Key_Y, Qt::ControlModifier);
        afterShortcuts = SelectionMode::_mode;
        clock.Advance(1000);
        s.Key(Qt::Key_Control);
        clock.Advance(100);
        s.Key(Qt::Key_Control);
        afterTaps = SelectionMode::_mode;
    }));
    EXPECT_EQ(afterShortcuts, 0) << "Ctrl+Z, then Ctrl+Y";
    EXPECT_EQ(afterTaps, 1) << "Ctrl tapped twice";
}

TEST_F(SelectionToolsTest, ACtrlDragOverEventsIsOneStepAndNeverRunsBackwards)
{
    std::string during, after, names, range;
    UndoRoundTrip trip;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        trip.before = RangesOf(s.GetPiece());
        _ui.ctrl = true;
        s.KeyDown(Qt::Key_Control);
        const int onHead = s.EventAt(0, 1)->GetFullRightWidth() / 3;
        s.Press(s.AtEvent(0, 1, 6, onHead), Qt::LeftButton, Qt::ControlModifier);
        during = s.Stack();
        s.Move(s.AtEvent(1, 2, 7, onHead), Qt::LeftButton, Qt::ControlModifier);
        // Back before the anchor: the range stays.
        s.Move(s.AtEvent(0, 0, 5, onHead), Qt::LeftButton, Qt::ControlModifier);
        s.Release(s.AtEvent(0, 0, 5, onHead), Qt::LeftButton, Qt::ControlModifier);
        after = s.Stack();
        range = RangesOf(s.GetPiece());
        _ui.ctrl = false;
        s.KeyUp(Qt::Key_Control);
        names = TheUndoManager().GetUndoNames();
        trip.after = RangesOf(s.GetPiece());
        TheUndoManager().Undo();
        trip.undone = RangesOf(s.GetPiece());
        TheUndoManager().Redo();
        trip.redone = RangesOf(s.GetPiece());
    }));
    EXPECT_EQ(during, "Tool => TSelectionExtender  Stack=[TSelectionExtender(prev=TNoteTool), TNoteTool]");
    EXPECT_EQ(after, "Tool => TCombiSelector  Stack=[TCombiSelector(prev=TNoteTool), TNoteTool]");
    EXPECT_EQ(range, "[0/960 to 1/1920]");
    EXPECT_EQ(names, "Select events");
    // The document's bytes do not hold the selection: it is compared as text.
    EXPECT_TRUE(trip.Holds()) << trip.before << "|" << trip.after << "|" << trip.undone << "|" << trip.redone;
}

TEST_F(SelectionToolsTest, ACtrlRightClickBesideTheEventsDiscardsTheSelectionAsAnUndoStep)
{
    std::string names;
    bool selectedBefore = false, selectedAfter = true, selectedUndone = false;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        piece.SelectAllBars();
        selectedBefore = piece.HasSelection();
        TheUndoManager().Clear();
        _ui.ctrl = true;
        s.KeyDown(Qt::Key_Control);
        s.Click(s.At(1, 0.5, 30), Qt::RightButton, Qt::ControlModifier);
        selectedAfter = piece.HasSelection();
        _ui.ctrl = false;
        s.KeyUp(Qt::Key_Control);
        names = TheUndoManager().GetUndoNames();
        TheUndoManager().Undo();
        selectedUndone = s.GetPiece().HasSelection();
    }));
    EXPECT_TRUE(selectedBefore);
    EXPECT_FALSE(selectedAfter);
    EXPECT_EQ(names, "Delete selection");
    EXPECT_TRUE(selectedUndone);
}

TEST_F(SelectionToolsTest, SpaceSwitchesTheModeAndDropsTheOtherModesSelectionOtherKeysGoBelow)
{
    int modeAfter = -1;
    bool blocksLeft = true;
    std::string stack;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        SelectionMode::_mode = 1;
        s.GetPiece().SelectAllBars();
        _ui.ctrl = true;
        s.KeyDown(Qt::Key_Control);
        s.KeyDown(Qt::Key_Space);
        modeAfter = SelectionMode::_mode;
        blocksLeft = s.GetPiece().HasBlockSelection();
        stack = s.Stack();
        _ui.ctrl = false;
        s.KeyUp(Qt::Key_Control);
    }));
    EXPECT_EQ(modeAfter, 0);
    EXPECT_FALSE(blocksLeft);
    EXPECT_EQ(stack, "Tool => TCombiSelector  Stack=[TCombiSelector(prev=TNoteTool), TNoteTool]");
}

TEST_F(SelectionToolsTest, HeldShiftShowsTheLayoutHandlesUntilItIsReleased)
{
    bool during = false, after = true;
    std::string stack;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        _ui.shift = true;
        s.KeyDown(Qt::Key_Shift);
        during = s.GetDoc()._shiftMode;
        stack = s.Stack();
        _ui.shift = false;
        s.KeyUp(Qt::Key_Shift);
        after = s.GetDoc()._shiftMode;
    }));
    EXPECT_TRUE(during);
    EXPECT_EQ(stack, "Tool => TShifter  Stack=[TShifter(prev=TNoteTool), TNoteTool]");
    EXPECT_FALSE(after);
}

namespace {

// Every event asked about gets program 5 and its heads velocity 70.
class MidiDataAnswers : public SelectionDialogs
{
public:
    bool EditVelocity(VelocityEdit&) override { return false; }
    MidiAnswer EditMidiData(Event& event, bool) override
    {
        event._midi.program = 5;
        if (auto* chord = dynamic_cast<SONote*>(&event))
            for (int k = 0; k < chord->GetNoteCount(); ++k)
                chord->GetNote(k)._vel = 70;
        return MidiAnswer::kNext;
    }
};

} // namespace

// The edits of the selected events run from the window's commands on a score of several systems:
// the MIDI data of the selection (heard, and drawn only as a frame around an event where it
// stands) lays out no bar; new note values lay out only the selected bars, widened over a slur
// that reaches out of them. Each is one step over just those bars, and its Undo and Redo lay out
// only what the edit did; after each the score stands as a format from scratch lays it out, the
// Undo puts the document back byte for byte and the Redo as the edit left it.
TEST_F(SelectionToolsTest, TheSelectionsEditsLayOutOnlyTheBarsTheyChange)
{
    struct Case
    {
        const char* what;
        const char* command;
        const char* caption;
        int firstBar, lastBar;   // the selection: a block of these bars, or the first two notes of the first
        bool block;
        std::vector<std::string> told[3];
    };
    const Case cases[] = {
        {"the MIDI data of two notes", "SLCallDlgMidiEdit", "Edit MIDI data", 20, 20, false, {{}, {}, {}}},
        {"the MIDI data of a block of two bars", "SLCallDlgMidiEdit", "Edit MIDI data", 20, 21, true, {{}, {}, {}}},
        {"two notes made eighths", "SLValueSetX", "Change notevalue", 20, 20, false,
         {{"20..20"}, {"20..20"}, {"20..20"}}},
        {"a block of two bars made eighths", "SLValueSetX", "Change notevalue", 20, 21, true,
         {{"20..21"}, {"20..21"}, {"20..21"}}},
        {"two notes under a slur from the bar before made eighths", "SLValueSetX", "Change notevalue", 29, 29, false,
         {{"28..30"}, {"28..30"}, {"28..30"}}},
    };
    std::vector<std::string> bars(40, "c d e f");
    bars[28] = "(c d e f";
    bars[30] = "c d )e f";
    MidiDataAnswers answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions;
        int systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            ScopedSelectionDialogs dialogs(&answers);
            TheNoteTemplate().noteValue = NoteValue(NVEighth, 0, 1, 1);
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            if (c.block)
                piece.SetBlockSelection(c.firstBar, 0, c.lastBar - c.firstBar + 1, 1);
            else
                piece._selectedRanges.push_back({s.EventAt(c.firstBar, 0), s.EventAt(c.firstBar, 1)});
            FormatFromScratch(s.GetDoc(), piece);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Window().ExecuteCommand(c.command);
            captions = TheUndoManager().GetUndoNames();
            RecordEditUndoAndRedo(s, told, stages);
            TheNoteTemplate().noteValue = NoteValue(NVQuarter, 0, 1, 1);
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(captions, c.caption);
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
}
