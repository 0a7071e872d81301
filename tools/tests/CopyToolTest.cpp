// CopyToolTest.cpp: the copy tool pushed by its commands: a block of bars, a
// range of notes and the bars on the clipboard copied to the bar clicked next,
// each one undo step; errors shown on the release; Escape and a right click cancel.
#include "Lib/widgets/Clipboard.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/TextBase.h"
#include "tools/CopyTool.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Voice.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

struct CopyOutcome
{
    std::string stackPushed, stackAfter;
    std::vector<std::string> boxes;
    EditTrace trace;
};

class CopyToolTest : public ToolWindowFixture
{
protected:
    // Selects with `select`, runs the command, then clicks (left, or as
    // `button`) into `bar` of the staff at a quarter of its width.
    CopyOutcome Copy(const std::vector<std::string>& bars, const std::function<void(Piece&)>& select,
                     const char* command, int bar, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers keys = {})
    {
        CopyOutcome out;
        const bool looked = Run(VoiceScore(bars), [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            select(s.GetPiece());
            TheUndoManager().Clear();
            out.trace.before = VoicePart(s.Oxel());
            out.trace.bytesBefore = DocBytes(doc);
            s.Window().ExecuteCommand(command);
            out.stackPushed = s.Stack();
            _ui.boxes.clear();
            _ui.shift = (keys & Qt::ShiftModifier) != 0;
            s.Click(s.At(bar, 0.25, 4), button, keys);
            _ui.shift = false;
            QApplication::processEvents();
            out.stackAfter = s.Stack();
            out.boxes = _ui.boxes;
            RecordEditAndUndo(out.trace, doc, [&] { return VoicePart(s.Oxel()); });
            // The pages are made again, as the window does after undo and redo.
            s.Score().ReformatActivePiece();
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

const char* kCopyBaseStack = "Tool => TNoteTool  Stack=[TNoteTool]";
const char* kCopyPushedStack = "Tool => TCopyTool  Stack=[TCopyTool, TNoteTool]";

void SelectFirstBar(Piece& piece)
{
    piece.SetBlockSelection(0, 0, 1, 1);
}

// Undo gives back the document byte for byte; redo gives back the music
// (its layout fields follow when the window formats the piece again).
void ExpectCopyUndoAndRedo(const EditTrace& trace)
{
    EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
    EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore);
    EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
}

bool AnyBoxHas(const std::vector<std::string>& boxes, const std::string& text)
{
    for (const std::string& box : boxes)
        if (box.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(CopyToolTest, ASelectedBarIsCopiedIntoTheClickedBarAsOneStep)
{
    const CopyOutcome out = Copy({"c d e f", "", "g a h c"}, SelectFirstBar, "PushCopyTool", 1);
    EXPECT_EQ(out.stackPushed, kCopyPushedStack);
    EXPECT_EQ(out.stackAfter, kCopyBaseStack);
    EXPECT_NE(out.trace.after.find("4c d e f | \nc d e f | \ng a h c"), std::string::npos) << out.trace.after;
    EXPECT_EQ(out.trace.captions, "Copy bars");
    EXPECT_EQ(out.trace.steps, 1);
    ExpectCopyUndoAndRedo(out.trace);
    EXPECT_TRUE(out.boxes.empty());
}

// A block that reaches past the piece's last bar adds the bars it needs: its step keeps the piece,
// whose Undo takes them out again.
TEST_F(CopyToolTest, ABlockCopiedPastTheLastBarAddsBarsAsOneStep)
{
    const CopyOutcome out = Copy(
        {"c d e f", "g a h c", ""}, [](Piece& piece) { piece.SetBlockSelection(0, 0, 2, 1); }, "PushCopyTool", 2);
    EXPECT_EQ(out.trace.captions, "Copy bars");
    EXPECT_EQ(out.trace.steps, 1);
    EXPECT_NE(out.trace.after.find("c d e f | \ng a h c | \n\\c d e f | \ng a h c | \nEnd"), std::string::npos)
        << out.trace.after;
    ExpectCopyUndoAndRedo(out.trace);
}

TEST_F(CopyToolTest, ACopyOntoItsOwnSelectionReportsTheOverlapOnTheReleaseAndChangesNothing)
{
    const CopyOutcome out = Copy({"c d e f", "", ""}, SelectFirstBar, "PushCopyTool", 0);
    EXPECT_EQ(out.trace.steps, 0);
    EXPECT_EQ(out.trace.after, out.trace.before);
    EXPECT_TRUE(AnyBoxHas(out.boxes, "Overlapping of source- and destination-range not allowed"));
    EXPECT_EQ(out.stackAfter, kCopyBaseStack);
}

// The copy onto its own selection gives up after giving the target staff the source staff's second
// voice: that voice goes again with the rest of the copy's step.
TEST_F(CopyToolTest, ACopyOntoItsOwnSelectionThatAddedAVoiceReportsTheOverlapAndChangesNothing)
{
    const char* score = "Music\nStaff{}\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f | g a h c |\nEnd\n"
                        "AddVoice\n Time{4/4} 2e' f' | 1g' |\nEnd\nVoice\n Time{4/4} c d e f | g a h c |\nEnd\n"
                        "Voice\n Time{4/4} c d e f | g a h c |\nEnd\nEnd\n";
    std::string bytesBefore, bytesAfter;
    int steps = -1, voices = 0;
    ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        ASSERT_EQ(piece.GetStaff(0)->NumVoices(), 2);
        piece.SetBlockSelection(0, 0, 2, 2);
        TheUndoManager().Clear();
        bytesBefore = DocBytes(s.GetDoc());
        _ui.boxes.clear();
        s.Window().ExecuteCommand("PushCopyTool");
        s.Click(s.At(1, 0.25, 4, 1));
        QApplication::processEvents();
        steps = TheUndoManager().UndoCount();
        voices = s.GetPiece().GetStaff(1)->NumVoices();
        bytesAfter = DocBytes(s.GetDoc());
    }));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(voices, 1);
    EXPECT_TRUE(bytesAfter == bytesBefore) << "the copy given up changed the document";
    EXPECT_TRUE(AnyBoxHas(_ui.boxes, "Overlapping of source- and destination-range not allowed"));
    EXPECT_FALSE(AnyBoxHas(_ui.boxes, "not possible"));
}

TEST_F(CopyToolTest, ARightClickOrEscapeCancelsWithoutAChange)
{
    const CopyOutcome right = Copy({"c d e f", "", ""}, SelectFirstBar, "PushCopyTool", 1, Qt::RightButton);
    EXPECT_EQ(right.stackPushed, kCopyPushedStack);
    EXPECT_EQ(right.stackAfter, kCopyBaseStack);
    EXPECT_EQ(right.trace.steps, 0);

    std::string pushed, after;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", ""}), [&](ScoreSession& s) {
        SelectFirstBar(s.GetPiece());
        s.Window().ExecuteCommand("PushCopyTool");
        pushed = s.Stack();
        s.Key(Qt::Key_Escape);
        after = s.Stack();
    }));
    EXPECT_EQ(pushed, kCopyPushedStack);
    EXPECT_EQ(after, kCopyBaseStack);
}

TEST_F(CopyToolTest, SelectedNotesAreCopiedToTheClickedPlace)
{
    const CopyOutcome out = Copy(
        {"c d e f", "g a h c"}, [](Piece& piece) { piece.SelectEvents(0, 0, 0, 0, 2); }, "PushCopyTool", 1);
    EXPECT_EQ(out.trace.captions, "Copy selection");
    EXPECT_EQ(out.trace.steps, 1);
    EXPECT_TRUE(out.trace.after != out.trace.before);
    ExpectCopyUndoAndRedo(out.trace);
}

TEST_F(CopyToolTest, BarsOnTheClipboardArePastedAndPasteWithoutCopiedMusicPushesNothing)
{
    ClearClipboard();
    std::string withoutMusic;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", ""}), [&](ScoreSession& s) {
        // The clipboard outlives the program's runs; emptied outside a run, it keeps what an
        // earlier test left there.
        ClearClipboard();
        s.Window().ExecuteCommand("PushPasteTool");
        withoutMusic = s.Stack();
    }));
    EXPECT_EQ(withoutMusic, kCopyBaseStack);

    ASSERT_TRUE(Run(VoiceScore({"g a h c"}), [&](ScoreSession& s) {
        s.GetPiece().SetBlockSelection(0, 0, 1, 1);
        std::string oxel;
        ASSERT_TRUE(s.GetPiece().CopyBlockAsOxel(&oxel));
        CopyOxelToClipboard(oxel);
    }));
    const CopyOutcome out = Copy({"c d e f", "", ""}, [](Piece&) {}, "PushPasteTool", 2);
    EXPECT_EQ(out.stackPushed, kCopyPushedStack);
    EXPECT_EQ(out.trace.captions, "Paste bars from clipboard");
    EXPECT_NE(out.trace.after.find("g a h c"), std::string::npos) << out.trace.after;
    ExpectCopyUndoAndRedo(out.trace);
    ClearClipboard();
}


// A block of bars copied into bars of a score of several systems, with the copy tool or pasted from
// the clipboard: the edit tells the layout the bars it fills and the bar on either side (a clef
// at the block's start stands in the bar before, a tie or a clef at its end reaches the bar
// after), widened over a slur that reaches into them from outside, which emptying the bars cuts
// off. A block that reaches past the piece's end adds the bars it needs, and one of a staff with
// more voices adds them: the bars from the bar before the block to the new end are told, and the
// voices added go with the Undo and come again with the Redo. Its step keeps only those bars, and
// its Undo and Redo put them back and lay out only them; after each the score stands as a format
// from scratch lays it out, and the document as it stood.
TEST_F(CopyToolTest, ABlockCopiedIntoALongScoreLaysOutOnlyTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        int firstBar, lastBar;   // the block copied
        int to;                  // the bar clicked
        bool paste;              // the block put on the clipboard and pasted
        std::vector<std::string> told[3];
        const char* source = nullptr;   // the score the pasted block comes from; null: the score itself
        // The piece closed by a final bar line (light-heavy) on every staff.
        bool closed = false;
    };
    const char* const twoVoices = "Music\nStaff{}\nVoice\n Time{4/4} 2e' f' | g' a' h' c'' |\nEnd\n"
                                  "AddVoice\n Time{4/4} c d e f | 1g |\nEnd\nEnd\n";
    const Case cases[] = {
        {"two bars copied", 2, 3, 20, false, {{"19..22"}, {"19..22"}, {"19..22"}}},
        {"a bar with a clef change copied", 5, 5, 24, false, {{"23..25"}, {"23..25"}, {"23..25"}}},
        {"two bars copied over a slur that begins before them", 2, 3, 30, false,
         {{"28..32"}, {"28..32"}, {"28..32"}}},
        {"two bars pasted", 2, 3, 20, true, {{"19..22"}, {"19..22"}, {"19..22"}}},
        {"a bar with a clef change pasted", 5, 5, 24, true, {{"23..25"}, {"23..25"}, {"23..25"}}},
        {"two bars pasted over a slur that begins before them", 2, 3, 30, true,
         {{"28..32"}, {"28..32"}, {"28..32"}}},
        {"two bars copied past the last bar", 2, 3, 39, false, {{"38..40"}, {"38..39"}, {"38..40"}}},
        {"two bars pasted past the last bar", 2, 3, 39, true, {{"38..40"}, {"38..39"}, {"38..40"}}},
        {"a bar of two voices pasted", 0, 0, 20, true, {{"19..21"}, {"19..21"}, {"19..21"}}, twoVoices},
        {"two bars of two voices pasted past the last bar", 0, 1, 39, true, {{"38..40"}, {"38..39"}, {"38..40"}},
         twoVoices},
        {"two bars copied past a final bar line", 2, 3, 39, false, {{"38..40"}, {"38..39"}, {"38..40"}}, nullptr,
         true},
    };
    std::vector<std::string> bars(40, "c d e f");
    bars[5] = "c d $F e f";
    bars[28] = "(c d e f";
    bars[30] = "c d )e f";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions;
        int systems = 0;
        ClearClipboard();
        if (c.source) {
            ASSERT_TRUE(Run(c.source, [&](ScoreSession& s) {
                s.GetPiece().SetBlockSelection(c.firstBar, 0, c.lastBar - c.firstBar + 1, 1);
                std::string oxel;
                ASSERT_TRUE(s.GetPiece().CopyBlockAsOxel(&oxel));
                CopyOxelToClipboard(oxel);
            }));
        }
        int voices = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            if (c.closed)
                CloseWithFinalBarline(piece);
            systems = piece.GetLayout().NumSystems();
            piece.SetBlockSelection(c.firstBar, 0, c.lastBar - c.firstBar + 1, 1);
            if (c.paste && !c.source) {
                std::string oxel;
                ASSERT_TRUE(piece.CopyBlockAsOxel(&oxel));
                CopyOxelToClipboard(oxel);
            }
            FormatFromScratch(s.GetDoc(), piece);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Window().ExecuteCommand(c.paste ? "PushPasteTool" : "PushCopyTool");
            s.Click(s.At(c.to, 0.25, 4));
            captions = TheUndoManager().GetUndoNames();
            voices = piece.GetStaff(0)->NumVoices();
            RecordEditUndoAndRedo(s, told, stages);
            ClearClipboard();
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(voices, c.source ? 2 : 1);
        EXPECT_EQ(captions, c.paste ? "Paste bars from clipboard" : "Copy bars");
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
    ClearClipboard();
}

// A block of the upper staff copied, or pasted, into a long score of two staves while the upper
// staff's second voice is the current one: the lower staff, which has one voice, is given an empty
// second voice for it. The step keeps that voice too, with the bars the block reaches: its Undo
// takes the voice out again and its Redo puts it back, and the copy, its Undo and its Redo lay out
// only those bars; after each the score stands as a format from scratch lays it out, the document
// as it stood before and after the copy, byte for byte.
TEST_F(CopyToolTest, ABlockCopiedWhileALaterVoiceIsCurrentLaysOutOnlyTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        bool paste;
        std::vector<std::string> told[3];
    };
    const Case cases[] = {
        {"two bars copied", false, {{"19..22"}, {"19..22"}, {"19..22"}}},
        {"two bars pasted", true, {{"19..22"}, {"19..22"}, {"19..22"}}},
    };
    std::string upper, second, lower;
    for (int b = 0; b < 40; ++b) {
        upper += " c d e f |";
        second += " 1g |";
        lower += " 1c |";
    }
    const std::string score = "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4}" + upper + "\nEnd\nAddVoice\n Time{4/4}" + second
                              + "\nEnd\nVoice\n Time{4/4}" + lower + "\nEnd\nEnd\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions;
        int voicesBefore = 0, voicesAfter = 0, voicesUndone = 0;
        ClearClipboard();
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_EQ(piece.NumStaves(), 2);
            ASSERT_EQ(piece.GetStaff(0)->NumVoices(), 2);
            piece.SetBlockSelection(2, 0, 2, 1);
            if (c.paste) {
                std::string oxel;
                ASSERT_TRUE(piece.CopyBlockAsOxel(&oxel));
                CopyOxelToClipboard(oxel);
            }
            piece._activeStaff = 0;
            piece.GetStaff(0)->SetActiveVoice(1);
            FormatFromScratch(s.GetDoc(), piece);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            voicesBefore = piece.GetStaff(1)->NumVoices();
            ScopedToldLines told;
            s.Window().ExecuteCommand(c.paste ? "PushPasteTool" : "PushCopyTool");
            s.Click(s.At(20, 0.25, 4));
            captions = TheUndoManager().GetUndoNames();
            voicesAfter = s.GetPiece().GetStaff(1)->NumVoices();
            RecordEditUndoAndRedo(s, told, stages);
            s.Window().ExecuteCommand("Undo");
            QApplication::processEvents();
            voicesUndone = s.GetPiece().GetStaff(1)->NumVoices();
            ClearClipboard();
        }));
        EXPECT_EQ(voicesBefore, 1);
        EXPECT_EQ(voicesAfter, 2);
        EXPECT_EQ(voicesUndone, 1);
        EXPECT_EQ(captions, c.paste ? "Paste bars from clipboard" : "Copy bars");
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
    ClearClipboard();
}

// Selected notes copied into a score of several systems. Kept in the clicked bar (with Shift),
// the copies follow the bar's notes and change that bar alone: the bar and the one on either side
// are told. Put in, they move the voice's later notes on to its end, and the bars those run over
// into are added at the piece's end: the bars from the one before the place to the new end are
// told. The step keeps only those bars, and its Undo and Redo put them back and lay out only them;
// after each the score stands as a format from scratch lays it out, and the document as it stood.
// Selected notes among the bars put back go with them (and every selection with bars taken off
// the end); others stay selected.
TEST_F(CopyToolTest, NotesCopiedIntoALongScoreLayOutOnlyTheBarsTheyReach)
{
    struct Case
    {
        const char* what;
        int from;                // the bar whose first two notes are selected
        int to;                  // the bar clicked
        bool keepInBar;          // with Shift
        std::vector<std::string> told[3];
        bool selectionKept;      // the selection stands after the Undo
        const char* bar = "";    // the clicked bar after the edit, where it is checked
    };
    const Case cases[] = {
        {"two notes put in", 2, 20, false, {{"19..40"}, {"19..39"}, {"19..40"}}, false},
        {"two notes kept in their bar", 2, 20, true, {{"19..21"}, {"19..21"}, {"19..21"}}, true, "c d e f c d |"},
        {"two notes of the bar before kept in their bar", 19, 20, true, {{"19..21"}, {"19..21"}, {"19..21"}}, false,
         "c d e f c d |"},
        {"two notes of a bar they move put in", 30, 20, false, {{"19..40"}, {"19..39"}, {"19..40"}}, false},
        {"two notes put in over a slur that begins before them", 2, 30, false,
         {{"28..40"}, {"28..39"}, {"28..40"}}, false},
    };
    std::vector<std::string> bars(40, "c d e f");
    bars[28] = "(c d e f";
    bars[30] = "c d )e f";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions, clicked;
        int systems = 0;
        size_t selected = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            FormatFromScratch(s.GetDoc(), piece);
            piece.SelectEvents(0, 0, c.from, 0, 2);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Window().ExecuteCommand("PushCopyTool");
            _ui.shift = c.keepInBar;
            s.Click(s.At(c.to, 0.25, 4), Qt::LeftButton, c.keepInBar ? Qt::ShiftModifier : Qt::NoModifier);
            _ui.shift = false;
            captions = TheUndoManager().GetUndoNames();
            clicked = s.Oxel();
            RecordEditUndoAndRedo(s, told, stages);
            s.Window().ExecuteCommand("Undo");
            QApplication::processEvents();
            selected = s.GetPiece()._selectedRanges.size();
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(captions, "Copy selection");
        EXPECT_EQ(selected, c.selectionKept ? 1u : 0u);
        EXPECT_NE(clicked.find(c.bar), std::string::npos) << VoicePart(clicked);
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
}

// A block of a score of several systems cut to the clipboard, its notes alone or its bars with
// them: one step, "Cut selection", which like the deletion of the notes or of the block lays out
// only the bars it changes (and, for bars taken out, the systems whose lines change), and so do
// its Undo and Redo; after each the score stands as a format from scratch lays it out, and the
// document as it stood. The clipboard holds the block.
TEST_F(CopyToolTest, ABlockCutFromALongScoreLaysOutOnlyTheBarsItChanges)
{
    struct Case
    {
        const char* what;
        const char* command;
        std::vector<std::string> told[3];
    };
    const Case cases[] = {
        {"the notes cut", "XCutBlockToClipboard", {{"20..21"}, {"20..21"}, {"20..21"}}},
        {"the bars cut", "CutBlockToClipboard", {{"19..20"}, {"19..22"}, {"19..20"}}},
    };
    std::vector<std::string> bars(40, "c d e f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions, clipboard;
        ClearClipboard();
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            FormatFromScratch(s.GetDoc(), piece);
            piece.SetBlockSelection(20, 0, 2, 1);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Window().ExecuteCommand(c.command);
            captions = TheUndoManager().GetUndoNames();
            clipboard = TheTextClipboard().GetMusic();
            RecordEditUndoAndRedo(s, told, stages);
            ClearClipboard();
        }));
        EXPECT_EQ(captions, "Cut selection");
        EXPECT_NE(clipboard.find("c d e f"), std::string::npos) << clipboard;
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
}
