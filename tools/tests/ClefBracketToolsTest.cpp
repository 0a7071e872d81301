// ClefBracketToolsTest.cpp: a clef change's menu and its drags inside a bar
// and before a barline, and the drag of a system bracket's end, driven with
// the mouse in the score window; each change one undo step that undo and
// redo restore.
#include "commands/pool/ActionCommand.h"
#include "commands/undo/UndoManager.h"
#include "document/BarTime.h"
#include "document/BarlineKind.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/xdc/RecordingDC.h"
#include "tools/BracketTools.h"
#include "tools/ClefChangeTools.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffGrouping.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

class ClefBracketToolsTest : public ToolWindowFixture
{
};

const BarTime kMidBar{1, 1920};   // before the third quarter of the second bar

// A score with a bass clef change before the third note of its second bar.
const char* const kMidBarClef = "Music\nVoice\n Time{4/4} c d e f | c d $F e f |\nEnd\nEnd\n";
// And one with a bass clef change before the barline of its second bar.
const char* const kBarlineClef = "Music\nVoice\n Time{4/4} c d e f | $F c d e f | c d e f |\nEnd\nEnd\n";

// The clef-change setter's edit on the first staff, its bars told to the score as the tool's
// click tells them. False where the setter refused the edit.
bool SetClefChangeAsTheToolDoes(ScoreSession& s, Piece& piece, int bar, int time, int clef)
{
    TClefChangeSetter setter(&s.GetDoc(), &piece, 0, bar, time, clef);
    const bool ran = setter.Run();
    ToolResult result;
    setter.TellBars(result);
    result.handled = true;
    result.updateLevel = 2;
    s.Score().ProcessToolResult(result);
    QApplication::processEvents();
    return ran;
}

const ClefChange* ChangeAt(ScoreSession& s, const BarTime& at)
{
    return s.GetPiece().GetStaff(0)->GetClefChangeAt(at);
}

// The window point `dx` page units right of where the mid-bar change (before the third note of
// bar `at.bar`) is drawn.
QPoint AtClefChange(ScoreSession& s, int dx, const BarTime& at = kMidBar)
{
    const ClefChange* change = ChangeAt(s, at);
    return s.AtEvent(at.bar, 2, 4, change->relpos + change->userpos + dx);
}

// The window point `dx` page units right of where the change before bar `barNumber`'s barline is
// drawn.
QPoint AtBarlineClefChange(ScoreSession& s, int dx, int barNumber = 1)
{
    const StaffBar* bar = s.GetPiece().GetStaff(0)->GetStaffBar(barNumber);
    const LeadRecord& lead = bar->_leads[kBarLead];
    const int start = -lead[LeadRecord::kClefChangeX] - lead[LeadRecord::kPartACopy] + bar->_clefShift;
    return s.AtBar(barNumber, start + dx, -400);
}

void StartTrace(EditTrace& trace, ScoreSession& s)
{
    trace.before = s.Oxel();
    trace.bytesBefore = DocBytes(s.GetDoc());
}

} // namespace

TEST_F(ClefBracketToolsTest, TheClefMenuChangesOrDeletesTheClefChangeAsOneStep)
{
    struct Case
    {
        const char* item;
        const char* caption;
        int clefAfter;   // -1: no clef change left
    };
    const Case cases[] = {
        {"Alto clef", "Set Clefchange", 3},
        {"Delete clefchange", "Delete clefchange", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EditTrace trace;
        QStringList labels;
        int clef = -1;
        ASSERT_TRUE(Run(kMidBarClef, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            StartTrace(trace, s);
            AnswerNextMenu(c.item, &labels);
            s.Click(AtClefChange(s, 100), Qt::RightButton);
            QApplication::processEvents();
            if (const ClefChange* change = ChangeAt(s, kMidBar))
                clef = change->clef.Kind();
            RecordWindowUndo(trace, s);
        }));
        EXPECT_EQ(clef, c.clefAfter);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        EXPECT_NE(trace.after, trace.before);
        ExpectUndoAndRedoExact(trace);
        ASSERT_GE(labels.size(), 14);
        EXPECT_EQ(labels.front(), "Treble clef");
        EXPECT_TRUE(labels.contains("Bass octave clef -8"));
        EXPECT_EQ(labels[labels.size() - 2], "Delete clefchange");
        EXPECT_EQ(labels.back(), QString::fromLatin1("Verschiebung zur\xFC" "cksetzen"));
    }
}

TEST_F(ClefBracketToolsTest, APressReachesAClefChangeFromItsStartToFourMillimetresOn)
{
    struct Case
    {
        int dx;
        bool reached;
    };
    // Away from the edges by more than a pixel of the window.
    const Case cases[] = {{-60, false}, {60, true}, {200, true}, {340, true}, {460, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        std::string made = "none";
        ASSERT_TRUE(Run(kMidBarClef, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
                ToolContext context{&s.GetDoc(), &click, keys, nullptr};
                Tool* tool = CreateClefChangeToolForClick(context);
                made = tool ? ToolClassName(tool) : "none";
                delete tool;
                return nullptr;
            });
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            s.Click(AtClefChange(s, c.dx), Qt::RightButton);
            s.Score().SetBaseTool(old);
        }));
        EXPECT_EQ(made, c.reached ? "TClefChangePopup" : "none");
    }
}

TEST_F(ClefBracketToolsTest, DraggingAClefChangeShiftsItAndTheResetPutsItBack)
{
    EditTrace drag, reset;
    int shifted = 0, afterReset = -1;
    std::string during;
    ASSERT_TRUE(Run(kMidBarClef, [&](ScoreSession& s) {
        TheUndoManager().Clear();
        StartTrace(drag, s);
        const QPoint from = AtClefChange(s, 100);
        s.Press(from, Qt::LeftButton, Qt::ShiftModifier);
        during = s.Stack();
        s.Move(from + QPoint(30, 0), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(from + QPoint(30, 0), Qt::LeftButton, Qt::ShiftModifier);
        shifted = ChangeAt(s, kMidBar)->userpos;
        RecordWindowUndo(drag, s);

        TheUndoManager().Clear();
        StartTrace(reset, s);
        AnswerNextMenu(QString::fromLatin1("Verschiebung zur\xFC" "cksetzen"));
        s.Click(AtClefChange(s, 100), Qt::RightButton);
        QApplication::processEvents();
        afterReset = ChangeAt(s, kMidBar)->userpos;
        RecordWindowUndo(reset, s);
    }));
    EXPECT_NE(during.find("TClefChangeShifter"), std::string::npos) << during;
    EXPECT_GT(shifted, 0);
    EXPECT_EQ(drag.captions, "Move clefchange");
    EXPECT_EQ(drag.steps, 1);
    ExpectUndoAndRedoExact(drag);
    EXPECT_EQ(afterReset, 0);
    EXPECT_EQ(reset.captions, "Schl\xFCsselwechsel: Verschiebung zur\xFC" "cksetzen");
    EXPECT_EQ(reset.steps, 1);
    ExpectUndoAndRedoExact(reset);
}

TEST_F(ClefBracketToolsTest, AClefChangeBeforeABarlineIsDraggedThroughItsStaffBar)
{
    EditTrace trace;
    SavedUndoTrace saved;
    int shift = 0;
    std::string during;
    ASSERT_TRUE(Run(kBarlineClef, [&](ScoreSession& s) {
        TheUndoManager().Clear();
        saved.before = SavedBytes(s);
        StartTrace(trace, s);
        const QPoint from = AtBarlineClefChange(s, 100);
        s.Press(from, Qt::LeftButton, Qt::ShiftModifier);
        during = s.Stack();
        s.Move(from + QPoint(-20, 0), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(from + QPoint(-20, 0), Qt::LeftButton, Qt::ShiftModifier);
        shift = s.GetPiece().GetStaff(0)->GetStaffBar(1)->_clefShift;
        RecordSavedUndo(saved, s);
        RecordWindowUndo(trace, s);
    }));
    EXPECT_NE(during.find("TBarClefChangeShifter"), std::string::npos) << during;
    EXPECT_LT(shift, 0);
    EXPECT_EQ(trace.captions, "Move clefchange");
    EXPECT_EQ(trace.steps, 1);
    EXPECT_NE(trace.after, trace.before);
    ExpectUndoAndRedoExact(trace);
    // Saved, the redone drag is the drag and the undone one the score before it, byte for byte.
    ExpectSavedUndoExact(saved);
}

namespace {

const char* const kThreeStaves = "Music\nSet title \"Trio\"\nStaff{}\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d |\nEnd\n"
                                 "Voice\n 1e | 1f |\nEnd\nVoice\n 1g | 1a |\nEnd\nEnd\n";

std::string BracketsOf(Piece& piece)
{
    std::string text;
    for (const StaffGroup& g : piece._bracketGroup->_groups)
        text += (text.empty() ? "" : " ") + std::to_string(g.first) + "-" + std::to_string(g.last);
    return text;
}

} // namespace

TEST_F(ClefBracketToolsTest, DraggingTheLowerEndOfASystemBracketRegroupsTheStaves)
{
    EditTrace trace;
    std::string before, after, during;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        before = BracketsOf(piece);
        StartTrace(trace, s);
        TheUndoManager().Clear();
        // The bracket stands before the system's start; its lower end by the last staff's bottom line.
        const int x = -piece.GetStaff(0)->Scale(60);
        s.Press(s.AtBar(0, x, -50, 2));
        during = s.Stack();
        s.Move(s.AtBar(0, x, -200, 1));
        s.Release(s.AtBar(0, x, -200, 1));
        after = BracketsOf(piece);
        RecordWindowUndo(trace, s);
    }));
    EXPECT_EQ(before, "0-2");
    EXPECT_NE(during.find("TBracketMover"), std::string::npos) << during;
    EXPECT_EQ(after, "0-1");
    EXPECT_EQ(trace.captions, "Move Bracket");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

namespace {

// The lowest y of the strokes the first page draws in the highlight colour;
// -1 when it draws none.
int LowestHighlightedY(Doc& doc)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    doc.PaintPage(dc, 0);
    std::istringstream lines(dc.Text());
    int lowest = -1;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("color=#FF3C19") == std::string::npos || line.rfind("fill ", 0) != 0)
            continue;
        // "fill x1,y1 x2,y2 color=..."
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::sscanf(line.c_str(), "fill %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4)
            lowest = std::max(lowest, y2);
    }
    return lowest;
}

} // namespace

TEST_F(ClefBracketToolsTest, TheDraggedBracketIsDrawnMarkedAndFollowsTheMouseUntilTheRelease)
{
    int before = 0, pressed = 0, moved = 0, released = 0;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        const int x = -piece.GetStaff(0)->Scale(60);
        before = LowestHighlightedY(s.GetDoc());
        s.Press(s.AtBar(0, x, -50, 2));
        pressed = LowestHighlightedY(s.GetDoc());
        s.Move(s.AtBar(0, x, -200, 1));
        moved = LowestHighlightedY(s.GetDoc());
        s.Release(s.AtBar(0, x, -200, 1));
        released = LowestHighlightedY(s.GetDoc());
    }));
    EXPECT_EQ(before, -1);
    // The bracket over all three staves, marked from the press on ...
    EXPECT_GT(pressed, 0);
    // ... shortened to two staves while the mouse is over the second.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, pressed);
    // The release takes the mark away.
    EXPECT_EQ(released, -1);
}

// The clef-change setter in a score of several systems, its result handled by the window: a clef
// put inside a bar or at a bar's start, or a change taken away, lays out only the bars from the
// one before it to the staff's next change (or the piece's end). The score then stands as a
// format from scratch lays it out.
TEST_F(ClefBracketToolsTest, AClefPutInsideABarLaysOutOnlyTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        int bar, time, clef;
        bool laterChange;      // an alto clef already stands at bar 31's start
        const char* layouts;
        // A treble clef, the clef in force, stands at bar 33's start as a file may hold it.
        bool redundantChange = false;
        // A second staff of beamed eighths under a slur per bar: its notes keep their places
        // where the clef leaves the bars' places alone, and only there.
        bool eighthsBelow = false;
    };
    const Case cases[] = {
        {"a bass clef inside bar 21", 20, 384, 2, false, "19..47"},
        {"a bass clef inside bar 21 before a change in bar 31", 20, 384, 2, true, "19..30"},
        {"a bass clef at bar 21's start", 20, 0, 2, false, "19..47"},
        {"the change in bar 31 taken away", 30, 0, -1, true, "29..47"},
        {"the change to the clef in force in bar 33 taken away", 32, 0, -1, false, "31..47", true},
        {"a bass clef inside bar 21 over a staff of eighths", 20, 960, 2, false, "19..47", false, true},
        {"a bass clef at bar 21's start over a staff of eighths", 20, 0, 2, false, "19..47", false, true},
    };
    // The score of a case: one staff of quarters, or that and a staff of eighths.
    const auto score = [](const Case& c) {
        const std::string quarters = VoiceScore(std::vector<std::string>(48, "c d e f"));
        if (!c.eighthsBelow)
            return quarters;
        std::string text = "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nVoice\n Time{4/4}";
        for (int b = 0; b < 48; ++b)
            text += " c d e f |";
        text += "\nEnd\nVoice\n Time{4/4}";
        for (int b = 0; b < 48; ++b)
            text += " (8c d e f g a b )c |";
        return text + "\nEnd\nEnd\n";
    };
    // The window's Undo and Redo of the tool's step: the layouts they ran, the score as laid out
    // and as a format from scratch lays it out, and whether the document is the one the step
    // found (after the Undo) or left (after the Redo), each once the window has drawn it (the
    // paint places a change that stands at no event).
    struct Stage
    {
        std::string layouts, laidOut, fromScratch;
        bool asBefore = false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string layouts, laidOut, fromScratch;
        Stage undone, redone;
        int systems = 0;
        bool ran = false;
        ASSERT_TRUE(Run(score(c), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            if (c.laterChange) {
                piece.SetClefChange(0, Clef(3), BarTime{30, 0});
                piece.SetUpdateFlags(Piece::kAllFormatting);
                s.GetDoc().Reformat();
            }
            if (c.redundantChange) {
                MasterStaff& staff = *piece.GetStaff(0);
                staff.AddClefChange(staff.GetClefAt(BarTime{32, 0}), BarTime{32, 0}, 0);
                staff.InvalidateClefs();
                piece.SetUpdateFlags(Piece::kAllFormatting);
                s.GetDoc().Reformat();
            }
            systems = piece.GetLayout().NumSystems();
            TheUndoManager().Clear();
            QApplication::processEvents();
            const std::string before = DocBytes(s.GetDoc());
            ToldBarsFormatter told;
            ran = SetClefChangeAsTheToolDoes(s, piece, c.bar, c.time, c.clef);
            layouts = told.Take();
            // Read as anything that reads the layout reads it: the systems left waiting laid out.
            s.GetDoc().FinishLayout();
            laidOut = PlacesText(piece);
            const std::string after = DocBytes(s.GetDoc());
            FormatFromScratch(s.GetDoc(), piece);
            fromScratch = PlacesText(piece);
            told.Take();
            for (auto [command, stage, bytes] : {std::tuple{"Undo", &undone, &before}, {"Redo", &redone, &after}}) {
                s.Window().ExecuteCommand(command);
                QApplication::processEvents();
                stage->layouts = told.Take();
                stage->asBefore = DocBytes(s.GetDoc()) == *bytes;
                s.GetDoc().FinishLayout();
                stage->laidOut = PlacesText(s.GetPiece());
                FormatFromScratch(s.GetDoc(), s.GetPiece());
                stage->fromScratch = PlacesText(s.GetPiece());
                told.Take();
            }
        }));
        ASSERT_TRUE(ran);
        ASSERT_GT(systems, 3);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(laidOut, fromScratch);
        for (const Stage* stage : {&undone, &redone}) {
            SCOPED_TRACE(stage == &undone ? "its Undo" : "its Redo");
            EXPECT_EQ(stage->layouts, c.layouts);
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
            EXPECT_TRUE(stage->asBefore) << "the document differs from the one the step found or left";
        }
    }
}

// The clef-change setter's step keeps only the staff's clefs. Undone where the piece no longer
// stands laid out and settled (another change waits for the whole layout), it puts the clefs back
// for that whole layout: the document is the one the step found, and the score stands as a
// format from scratch lays it out.
TEST_F(ClefBracketToolsTest, AClefStepUndoneWhileTheWholeLayoutWaitsPutsBackTheDocumentItFound)
{
    struct Case
    {
        const char* what;
        int bar, time, clef;
    };
    const Case cases[] = {
        {"a bass clef inside bar 21", 20, 384, 2},
        {"a bass clef at bar 21's start", 20, 0, 2},
        {"the change in bar 31 taken away", 30, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false, clefsOnly = false, asBefore = false;
        std::string laidOut, fromScratch;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(48, "c d e f")), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            piece.SetClefChange(0, Clef(3), BarTime{30, 0});
            piece.SetUpdateFlags(Piece::kAllFormatting);
            s.GetDoc().Reformat();
            TheUndoManager().Clear();
            QApplication::processEvents();
            const std::string before = DocBytes(s.GetDoc());
            ran = SetClefChangeAsTheToolDoes(s, piece, c.bar, c.time, c.clef);
            s.GetDoc().FinishLayout();
            const auto* step = dynamic_cast<const ActionCommand*>(TheUndoManager().NewestUndo());
            clefsOnly = step && step->KeepsClefsOnly();
            s.GetPiece().SetUpdateFlags(Piece::kAllFormatting);
            s.Window().ExecuteCommand("Undo");
            QApplication::processEvents();
            s.GetDoc().FinishLayout();
            asBefore = DocBytes(s.GetDoc()) == before;
            laidOut = PlacesText(s.GetPiece());
            FormatFromScratch(s.GetDoc(), s.GetPiece());
            fromScratch = PlacesText(s.GetPiece());
        }));
        ASSERT_TRUE(ran);
        EXPECT_TRUE(clefsOnly) << "the step kept more than the staff's clefs";
        EXPECT_TRUE(asBefore) << "the document differs from the one the step found";
        EXPECT_EQ(laidOut, fromScratch);
    }
}

// A clef change's drags and its menu's clef and deletion on a score of several systems, through
// the window: each tells only the bars it reaches (a drag moves only the drawn clef: its bar, or
// the bars beside its barline; another clef or none, from the bar before the change to the
// staff's next change), and the drag, its Undo and its Redo stand as a format from scratch lays
// the score out.
TEST_F(ClefBracketToolsTest, AClefChangeDraggedOrChangedFromItsMenuLaysOutOnlyTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        bool atBarline;         // the change stands at bar 21's start, else before its third note
        const char* menuItem;   // nullptr: dragged
        std::vector<std::string> layouts, undoLayouts;
        bool draggedFirst = false;   // the change dragged before the menu's edit
        bool blockSelected = false;  // bars 31 and 32 of the staff selected for the menu's edit
    };
    const char* const kResetShift = "Verschiebung zur\xFC" "cksetzen";
    const Case cases[] = {
        {"a change inside a bar dragged", false, nullptr, {"20..20"}, {"20..20"}},
        // The shift before a barline is only drawn: its Undo and Redo lay out nothing.
        {"a change before a barline dragged", true, nullptr, {"19..20"}, {}},
        {"a change inside a bar deleted from its menu", false, "Delete clefchange", {"19..47"}, {"19..47"}},
        {"a change inside a bar made an alto clef from its menu", false, "Alto clef", {"19..47"}, {"19..47"}},
        {"a change before a barline deleted from its menu", true, "Delete clefchange", {"19..47"}, {"19..47"}},
        // A shift put back moves the drawn clef and the room kept for it: the change's bar, and
        // for a change in a bar's lead the bar before, which keeps that room at its end.
        {"a change inside a bar dragged, then its shift reset from its menu", false, kResetShift, {"20..20"},
         {"20..20"}, true},
        {"a change before a barline dragged, then its shift reset from its menu", true, kResetShift, {"19..20"},
         {"19..20"}, true},
        // The selection's clef changes go back to their places too.
        {"a change inside a bar dragged, then its shift reset with bars 31 and 32 selected", false, kResetShift,
         {"20..31"}, {"20..31"}, true, true},
    };
    const BarTime inside{20, 1920};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> bars(48, "c d e f");
        bars[20] = c.atBarline ? "$F c d e f" : "c d $F e f";
        DragStage edit, undone, redone;
        int systems = 0, steps = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            systems = s.GetPiece().GetLayout().NumSystems();
            TheUndoManager().Clear();
            const auto change = [&s, &c, inside]() {
                return c.atBarline ? AtBarlineClefChange(s, 100, 20) : AtClefChange(s, 100, inside);
            };
            QPoint at = change();
            const auto drag = [&s, &at]() {
                s.Press(at, Qt::LeftButton, Qt::ShiftModifier);
                s.Move(at + QPoint(30, 0), Qt::LeftButton, Qt::ShiftModifier);
                s.Release(at + QPoint(30, 0), Qt::LeftButton, Qt::ShiftModifier);
            };
            if (c.draggedFirst) {
                drag();
                TheUndoManager().Clear();
                at = change();
            }
            if (c.blockSelected)
                s.GetPiece()._selectedBlocks = {SelectedBlock{30, 0, 31, 0}};
            ScopedToldLines told;
            if (c.menuItem) {
                AnswerNextMenu(QString::fromLatin1(c.menuItem));
                s.Click(at, Qt::RightButton);
            } else {
                drag();
            }
            steps = TheUndoManager().UndoCount();
            RecordDragUndoAndRedo(s, told, [](Piece&) { return CPoint(0, 0); }, edit, undone, redone);
        }));
        ASSERT_GT(systems, 3);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(edit.layouts, c.layouts);
        EXPECT_EQ(undone.layouts, c.undoLayouts);
        EXPECT_EQ(redone.layouts, c.undoLayouts);
        for (const DragStage* stage : {&edit, &undone, &redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
    }
}

namespace {

// A score of three staves of quarters, long enough for several systems.
std::string ThreeStaffScore(int bars)
{
    std::string text = "Music\nStaff{}\nStaff{}\nStaff{}\n";
    for (int staff = 0; staff < 3; ++staff) {
        text += staff == 0 ? "Voice\n Time{4/4}" : "Voice\n";
        for (int b = 0; b < bars; ++b)
            text += " c d e f |";
        text += "\nEnd\n";
    }
    return text + "End\n";
}

// Groups as "first-last" words.
std::string GroupsText(const StaffGrouping& grouping)
{
    std::string text;
    for (const StaffGroup& g : grouping._groups)
        text += (text.empty() ? "" : " ") + std::to_string(g.first) + "-" + std::to_string(g.last);
    return text;
}

void SetGroups(StaffGrouping& grouping, const char* groups)
{
    grouping.Clear();
    for (const char* p = groups; *p;) {
        int first = 0, last = 0, used = 0;
        if (std::sscanf(p, " %d-%d%n", &first, &last, &used) != 2)
            break;
        grouping.AddGroup(first, last);
        p += used;
    }
}

// The room before the systems, where each system starts and the braces and brackets it draws,
// and the staves' marks of a brace and a bracket: what the systems draw the signs by.
std::string BracketSignsText(Piece& piece)
{
    std::string text = "room " + std::to_string(piece.GetLayout()._braceWidth) + "\n";
    for (const auto& system : piece.GetLayout()._systems)
        text += "system " + std::to_string(system->GetFirstBar()) + " at " + std::to_string(system->_x) + " width "
                + std::to_string(system->_lineWidth) + ": {" + GroupsText(system->_braceGrouping) + "} ["
                + GroupsText(system->_bracketGrouping) + "]\n";
    for (int s = 0; s < piece.NumStaves(); ++s)
        text += "staff " + std::to_string(s) + ": " + std::to_string(piece.GetStaff(s)->GetFlag(0))
                + std::to_string(piece.GetStaff(s)->GetFlag(1)) + "\n";
    return text;
}

// The three staves given their braces and brackets and formatted from scratch, with no step to
// undo: `bytes` the document as it stands then.
void GroupAndFormat(ScoreSession& s, const char* braces, const char* brackets, std::string& bytes)
{
    Piece& piece = s.GetPiece();
    ASSERT_EQ(piece.NumStaves(), 3);
    SetGroups(*piece._braceGroup, braces);
    SetGroups(*piece._bracketGroup, brackets);
    piece.UpdateStaffGroupings();
    FormatFromScratch(s.GetDoc(), piece);
    ASSERT_GT(piece.GetLayout().NumSystems(), 3);
    TheUndoManager().Clear();
    bytes = DocBytes(s.GetDoc());
}

} // namespace

// A brace's or bracket's end dragged in a score of several systems on three staves. The signs
// take no room in a bar, a row or a system's height, only before the systems: the drag, its Undo
// and its Redo lay out nothing while that room stays, and every system without preparing a bar
// where it changes (a bracket reaching a braced staff stands left of the brace). After each the
// systems draw the signs a format from scratch gives them and the score stands as it lays it out;
// the Undo puts the document back byte for byte and the Redo as the edit left it.
TEST_F(ClefBracketToolsTest, ABracketsEndDraggedLaysOutOnlyWhatTheRoomBeforeTheSystemsAsks)
{
    struct Case
    {
        const char* what;
        const char *braces, *brackets;   // before the drag
        bool brace;                      // a brace's end is dragged, else a bracket's
        bool upperEnd;
        int from, to;                    // the end's staff and the staff it is dragged to
        bool besideBrace;                // the bracket stands left of a brace
        const char* after;               // "{braces} [brackets]"
        bool roomChanges;
    };
    const Case cases[] = {
        {"a bracket's lower end dragged up a staff", "", "0-2", false, false, 2, 1, false, "{} [0-1]", false},
        {"a brace's lower end dragged down a staff", "0-1", "", true, false, 1, 2, false, "{0-2} []", false},
        {"a bracket's upper end dragged onto a braced staff", "0-1", "2-2", false, true, 2, 1, false, "{0-1} [1-2]",
         true},
        {"a bracket's upper end dragged off the braced staves", "0-1", "1-2", false, true, 1, 2, true, "{0-1} [2-2]",
         true},
        {"a bracket's lower end dragged up, beside the brace still", "0-1", "1-2", false, false, 2, 1, true,
         "{0-1} [1-1]", false},
    };
    const std::string score = ThreeStaffScore(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions, after;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_NO_FATAL_FAILURE(GroupAndFormat(s, c.braces, c.brackets, bytesBefore));
            const MasterStaff& top = *piece.GetStaff(0);
            const int x = c.besideBrace ? -top.Scale(BarlineKind::kBraceWidth + BarlineKind::kBraceGap + 70)
                                        : -top.Scale(60);
            ScopedToldLines told;
            s.Press(s.AtBar(0, x, c.upperEnd ? -350 : -50, c.from));
            s.Move(s.AtBar(0, x, -200, c.to));
            s.Release(s.AtBar(0, x, -200, c.to));
            QApplication::processEvents();
            captions = TheUndoManager().GetUndoNames();
            after = "{" + GroupsText(*s.GetPiece()._braceGroup) + "} [" + GroupsText(*s.GetPiece()._bracketGroup)
                    + "]";
            RecordEditUndoAndRedo(s, told, stages,
                                  [](Doc&, Piece& p) { return PlacesText(p) + BracketSignsText(p); });
        }));
        EXPECT_EQ(captions, "Move Bracket");
        EXPECT_EQ(after, c.after);
        std::vector<std::string> told[3];
        if (c.roomChanges)
            for (std::vector<std::string>& stage : told)
                stage = {"whole"};
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, told);
        for (const EditStage& stage : stages)
            EXPECT_EQ(stage.preparations, 0);
    }
}

// A bracket or brace put on a staff by the bracket tool's click, or put on or taken off from the
// system head's popup, in a score of several systems on three staves. As with an end dragged, the
// edit, its Undo and its Redo lay out nothing while the room before the systems stays, and every
// system without preparing a bar where it changes (a first sign, a bracket beside a brace, a brace
// wider than the bracket it joins or leaves). After each the score stands as a format from scratch
// lays it out; the Undo puts the document back byte for byte and the Redo as the edit left it.
TEST_F(ClefBracketToolsTest, ABracketOrBracePutOnOrTakenOffLaysOutOnlyWhatTheRoomBeforeTheSystemsAsks)
{
    struct Case
    {
        const char* what;
        const char *braces, *brackets;   // before the edit
        const char* tool;                // the tool clicked on the staff, else the head popup's item
        const char* item;
        int staff;
        const char* caption;
        const char* after;               // "{braces} [brackets]"
        bool roomChanges;
    };
    const Case cases[] = {
        {"the tool's bracket on a staff beside a bracket", "", "0-1", "BracketTool", nullptr, 2, "Set systembracket",
         "{} [0-1 2-2]", false},
        {"the tool's bracket on a braced staff", "0-1", "", "BracketTool", nullptr, 1, "Set systembracket",
         "{0-1} [1-1]", true},
        {"the tool's brace on a staff beside a brace", "0-1", "", "BraceTool", nullptr, 2, "Set systembracket",
         "{0-1 2-2} []", false},
        {"the tool's brace beside a bracket", "", "1-2", "BraceTool", nullptr, 0, "Set systembracket",
         "{0-0} [1-2]", true},
        {"the popup's bracket on a staff beside a bracket", "", "1-2", nullptr, "Add bracket [", 0, "Set bracket",
         "{} [1-2 0-0]", false},
        {"the popup's bracket reaching a braced staff", "0-1", "", nullptr, "Add bracket [", 2, "Set bracket",
         "{0-1} [1-2]", true},
        {"the popup's bracket taken off beside another", "", "0-1 2-2", nullptr, "Delete bracket [", 2,
         "Delete bracket", "{} [0-1]", false},
        {"the popup's bracket taken off a braced staff", "0-1", "1-2", nullptr, "Delete bracket [", 2,
         "Delete bracket", "{0-1} []", true},
        {"the popup's brace on staves beside a brace", "0-0", "", nullptr, "Add brace {", 2, "Set brace",
         "{0-0 1-2} []", false},
        {"the popup's first brace", "", "", nullptr, "Add brace {", 0, "Set brace", "{0-1} []", true},
        {"the popup's brace taken off beside another", "0-1 2-2", "", nullptr, "Delete brace {", 0, "Delete brace",
         "{2-2} []", false},
        {"the popup's brace taken off, a bracket left", "2-2", "0-1", nullptr, "Delete brace {", 2, "Delete brace",
         "{} [0-1]", true},
    };
    const std::string score = ThreeStaffScore(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions, after;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_NO_FATAL_FAILURE(GroupAndFormat(s, c.braces, c.brackets, bytesBefore));
            std::unique_ptr<Tool> tool(c.tool ? TheToolFactory().CreateNamed(c.tool, &s.GetDoc()) : nullptr);
            Tool* old = s.Score().GetBaseTool();
            ScopedToldLines told;
            if (tool) {
                s.Score().SetBaseTool(tool.get());
                s.Click(s.At(1, 0.55, 9, c.staff));
                s.Score().SetBaseTool(old);
            } else {
                // The right click on the start line of the first system, halfway down the staff.
                const int head = -piece.GetBarList().GetBar(0)->_xPos;
                AnswerNextMenu(c.item);
                s.Click(s.AtBar(0, head, -piece.GetStaff(c.staff)->Scale(200), c.staff), Qt::RightButton);
            }
            QApplication::processEvents();
            captions = TheUndoManager().GetUndoNames();
            after = "{" + GroupsText(*s.GetPiece()._braceGroup) + "} [" + GroupsText(*s.GetPiece()._bracketGroup)
                    + "]";
            RecordEditUndoAndRedo(s, told, stages,
                                  [](Doc&, Piece& p) { return PlacesText(p) + BracketSignsText(p); });
        }));
        EXPECT_EQ(captions, c.caption);
        EXPECT_EQ(after, c.after);
        std::vector<std::string> told[3];
        if (c.roomChanges)
            for (std::vector<std::string>& stage : told)
                stage = {"whole"};
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, told);
        for (const EditStage& stage : stages)
            EXPECT_EQ(stage.preparations, 0);
    }
}
