// LayoutMoversTest.cpp: staff rows, systems, indentations, margins and a
// piece's place dragged with Shift held in the score window; each drag one
// undo step that undo and redo restore, a drag that changed nothing none.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "mainwindow/PaletteWindow.h"
#include "platform/UiServices.h"
#include "tools/LayoutMovers.h"
#include "tools/PaletteTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/Event.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class LayoutMoversTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        LayoutMoveModes::_staff = LayoutMoveModes::_system = LayoutMoveModes::_margin = 0;
    }
};

// Three staves of whole notes over `bars` bars: enough bars give several systems.
std::string ThreeStaves(int bars)
{
    std::string text = "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nStaff{}\n";
    for (int v = 0; v < 3; ++v) {
        text += "Voice\n Time{4/4}";
        for (int b = 0; b < bars; ++b)
            text += " 1c |";
        text += "\nEnd\n";
    }
    return text + "End\n";
}

// A place inside staff `staff` in `bar` where no note answers a press: right of the bar's whole note.
QPoint Beside(ScoreSession& s, int bar, int staff)
{
    const Event* e = s.EventAt(bar, 0, staff);
    return s.AtEvent(bar, 0, 4, e->GetFullRightWidth() + 250, staff);
}

// A Shift drag from `from` by (dx, dy) page units, in `steps` moves.
void ShiftDrag(ScoreSession& s, RecordingUi& ui, QPoint from, int dx, int dy, int steps = 3)
{
    ui.shift = true;
    s.KeyDown(Qt::Key_Shift);
    s.Press(from, Qt::LeftButton, Qt::ShiftModifier);
    for (int i = 1; i <= steps; ++i)
        s.Move(s.By(from, dx * i / steps, dy * i / steps), Qt::LeftButton, Qt::ShiftModifier);
    s.Release(s.By(from, dx, dy), Qt::LeftButton, Qt::ShiftModifier);
    ui.shift = false;
    s.KeyUp(Qt::Key_Shift);
}

} // namespace

TEST(LayoutMoveModes, FollowTheRowAndItsSystem)
{
    struct Case
    {
        int row, rows;
        std::vector<int> staff, system;
    };
    const Case cases[] = {
        {1, 2, {0}, {0}},
        {1, 4, {0, 2}, {0, 2}},
        {3, 4, {0, 2}, {0, 2}},
        {2, 4, {0, 1, 2}, {0, 1, 2}},
        {0, 3, {0, 1, 2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " of " + std::to_string(c.rows));
        if (c.row > 0) {
            EXPECT_EQ(StaffDragModes(c.row, c.rows), c.staff);
        }
        EXPECT_EQ(SystemDragModes(c.row, c.rows), c.system);
    }
    EXPECT_EQ(DragModeCursor(3, 0), 151);
    EXPECT_EQ(DragModeCursor(3, 2), 153);
    EXPECT_EQ(DragModeCursor(2, 1), 158);
    EXPECT_EQ(DragModeCursor(1, 0), 32512);
}

TEST_F(LayoutMoversTest, AStaffDragInALaterSystemIsKeptForThatSystemAsOneStep)
{
    EditTrace trace;
    int before = 0, after = 0, otherBefore = 0, otherAfter = 0;
    int draggedBottom = 0, nextTop = 0, samePage = 0;
    std::string stack;
    ASSERT_TRUE(Run(ThreeStaves(120), [&](ScoreSession& s) {
        const PieceLayout& layout = *s.GetPiece().FindLayout();
        ASSERT_GE(layout.NumSystems(), 3);
        const int bar = layout.GetSystem(1)->GetFirstBar();
        before = layout.GetSystem(1)->GetRow(2).offset;
        otherBefore = layout.GetSystem(2)->GetRow(2).offset;
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        const QPoint from = Beside(s, bar, 2);
        _ui.shift = true;
        s.KeyDown(Qt::Key_Shift);
        s.Press(from, Qt::LeftButton, Qt::ShiftModifier);
        stack = s.Stack();
        s.Move(s.By(from, 0, 300), Qt::LeftButton, Qt::ShiftModifier);
        s.Move(s.By(from, 0, 1500), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(s.By(from, 0, 1500), Qt::LeftButton, Qt::ShiftModifier);
        _ui.shift = false;
        s.KeyUp(Qt::Key_Shift);
        {
            // As the window shows it after the release, before any later formatting.
            const SystemLine& dragged = *s.GetPiece().FindLayout()->GetSystem(1);
            const SystemLine& next = *s.GetPiece().FindLayout()->GetSystem(2);
            draggedBottom = dragged.GetBottom();
            nextTop = next._y - next.GetHeightAbove();
            samePage = dragged._pageIndex == next._pageIndex;
        }
        s.Score().ReformatActivePiece();
        after = s.GetPiece().FindLayout()->GetSystem(1)->GetRow(2).offset;
        otherAfter = s.GetPiece().FindLayout()->GetSystem(2)->GetRow(2).offset;
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NE(stack.find("TStaffMover"), std::string::npos) << stack;
    EXPECT_NEAR(after - before, 1500, 30);
    EXPECT_EQ(otherAfter, otherBefore);
    // The system below makes room for the grown system at the release.
    EXPECT_TRUE(samePage);
    EXPECT_GE(nextTop, draggedBottom);
    EXPECT_NE(trace.after.find("staffpositions"), std::string::npos);
    EXPECT_EQ(trace.captions, "Move stafflines");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(LayoutMoversTest, AStaffDragInTheOnlySystemBecomesTheStavesOwnDistance)
{
    EditTrace trace;
    int before = 0, after = 0;
    ASSERT_TRUE(Run(ThreeStaves(2), [&](ScoreSession& s) {
        ASSERT_EQ(s.GetPiece().FindLayout()->NumSystems(), 1);
        before = s.GetPiece().GetStaff(1)->_dy;
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        ShiftDrag(s, _ui, Beside(s, 0, 1), 0, 500);
        after = s.GetPiece().GetStaff(1)->_dy;
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NEAR(after - before, 500, 30);
    EXPECT_EQ(trace.captions, "Move stafflines");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(LayoutMoversTest, RightClicksCycleTheModesWithoutEndingTheDragAndTinyDragsLeaveNoStep)
{
    std::string during, afterRight;
    int modeAfter = -1, steps = -1;
    ASSERT_TRUE(Run(ThreeStaves(2), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        const QPoint from = Beside(s, 0, 1);
        _ui.shift = true;
        s.KeyDown(Qt::Key_Shift);
        s.Press(from, Qt::LeftButton, Qt::ShiftModifier);
        during = s.Stack();
        s.Press(from, Qt::RightButton, Qt::ShiftModifier);
        s.Release(from, Qt::RightButton, Qt::ShiftModifier);
        afterRight = s.Stack();
        // Less than 0.1 mm.
        s.Move(s.By(from, 0, 5), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(s.By(from, 0, 5), Qt::LeftButton, Qt::ShiftModifier);
        _ui.shift = false;
        s.KeyUp(Qt::Key_Shift);
        modeAfter = LayoutMoveModes::_staff;
        steps = TheUndoManager().UndoCount();
    }));
    EXPECT_NE(during.find("Tool => TStaffMover"), std::string::npos) << during;
    EXPECT_EQ(afterRight, during);
    // Row 1 of three offers modes 0 and 2: one right click chose the second.
    EXPECT_EQ(modeAfter, 1);
    EXPECT_EQ(steps, 0);
}

TEST_F(LayoutMoversTest, ASystemDragKeepsThePageSystemsWhereTheyWerePut)
{
    EditTrace trace;
    int before = 0, after = 0;
    ASSERT_TRUE(Run(ThreeStaves(120), [&](ScoreSession& s) {
        const PieceLayout& layout = *s.GetPiece().FindLayout();
        ASSERT_GE(layout.NumSystems(), 3);
        LayoutMoveModes::_system = 1;   // the system and those below it
        const int bar = layout.GetSystem(2)->GetFirstBar();
        before = layout.GetSystem(2)->_y;
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        ShiftDrag(s, _ui, Beside(s, bar, 0), 0, 400);
        s.Score().ReformatActivePiece();
        after = s.GetPiece().FindLayout()->GetSystem(2)->_y;
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NEAR(after - before, 400, 30);
    EXPECT_NE(trace.after.find("systempositions"), std::string::npos);
    EXPECT_EQ(trace.captions, "Move systems");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

// A system of a piece of several pages moved down on its page, and a staff of a later system moved
// apart from the one above it: no bar and no line changes, so the release lays out no bar (only
// the systems' places on the pages); so do the window's Undo and Redo of the system's move, whose
// step keeps only where the systems stand (the staff's keeps the piece, which comes back whole).
// After each the score stands as a format from scratch lays it out, the moved system or staff
// where the step leaves it.
TEST_F(LayoutMoversTest, ASystemOrStaffDraggedLaysOutNoBarAsAFormatFromScratch)
{
    struct Drag
    {
        const char* what;
        bool system;   // the system dragged, else its second staff
        const char* undoLayout;
    };
    struct Stage
    {
        std::vector<std::string> layouts;
        std::string laidOut, fromScratch;
        int place = 0, placeFromScratch = 0;
    };
    for (const Drag d : {Drag{"a system moved down", true, "0..-1"}, Drag{"a staff moved down", false, "whole"}}) {
        SCOPED_TRACE(d.what);
        Stage drag, undone, redone;
        int before = 0, steps = 0;
        ASSERT_TRUE(Run(ThreeStaves(120), [&](ScoreSession& s) {
            const PieceLayout& layout = *s.GetPiece().FindLayout();
            ASSERT_GE(layout.NumSystems(), 3);
            LayoutMoveModes::_system = 1;   // the system and those below it
            LayoutMoveModes::_staff = 0;    // the staff alone
            const int bar = layout.GetSystem(2)->GetFirstBar();
            const auto place = [&] {
                const SystemLine& system = *s.GetPiece().FindLayout()->GetSystem(2);
                return d.system ? system._y : system.GetRow(1).offset;
            };
            before = place();
            TheUndoManager().Clear();
            ScopedToldLines told;
            const auto record = [&](Stage& stage) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                stage.place = place();
                stage.laidOut = PlacesText(s.GetPiece());
                FormatFromScratch(s.GetDoc(), s.GetPiece());
                stage.fromScratch = PlacesText(s.GetPiece());
                stage.placeFromScratch = place();
                told.Take();
            };
            ShiftDrag(s, _ui, Beside(s, bar, d.system ? 0 : 1), 0, 300);
            steps = TheUndoManager().UndoCount();
            record(drag);
            s.Window().ExecuteCommand("Undo");
            record(undone);
            s.Window().ExecuteCommand("Redo");
            record(redone);
        }));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(drag.layouts, std::vector<std::string>{"0..-1"});
        EXPECT_EQ(undone.layouts, std::vector<std::string>{d.undoLayout});
        EXPECT_EQ(redone.layouts, std::vector<std::string>{d.undoLayout});
        for (const Stage* stage : {&drag, &undone, &redone}) {
            EXPECT_EQ(stage->place, stage->placeFromScratch);
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
        }
        EXPECT_GT(drag.place, before + 200);
        EXPECT_EQ(undone.place, before);
        EXPECT_EQ(redone.place, drag.place);
    }
}

// A piece of two systems takes the second system's distance at once, without asking.
TEST_F(LayoutMoversTest, InAPieceOfTwoSystemsTheSecondSystemsDragIsThePiecesDistance)
{
    EditTrace trace;
    int distBefore = 0, distAfter = 0;
    bool tried = false;
    std::vector<std::string> boxes;
    // The bar count that breaks into exactly two systems at the window's paper.
    for (int bars = 12; bars <= 60 && !tried; bars += 4) {
        ASSERT_TRUE(Run(ThreeStaves(bars), [&](ScoreSession& s) {
            const PieceLayout& layout = *s.GetPiece().FindLayout();
            if (layout.NumSystems() != 2)
                return;
            tried = true;
            LayoutMoveModes::_system = 0;
            distBefore = s.GetPiece()._systemDist;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            _ui.boxes.clear();
            ShiftDrag(s, _ui, Beside(s, layout.GetSystem(1)->GetFirstBar(), 0), 0, 400);
            boxes = _ui.boxes;
            distAfter = s.GetPiece()._systemDist;
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
    }
    ASSERT_TRUE(tried) << "no bar count gave two systems";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NEAR(distAfter - distBefore, 400, 30);
    EXPECT_EQ(trace.after.find("systempositions"), std::string::npos);
    EXPECT_EQ(trace.captions, "Move systems");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

// The first system of a later page dragged down: the user is asked whether
// every page's top distance follows; yes changes the piece's top distance,
// no keeps that page's systems where they were put.
TEST_F(LayoutMoversTest, TheFirstSystemOfALaterPageAsksForTheTopDistanceOfAllPages)
{
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        const bool yes = answer == MessageAnswer::Yes;
        SCOPED_TRACE(yes ? "yes" : "no");
        EditTrace trace;
        int topBefore = 0, topAfter = 0, yBefore = 0, yAfter = 0, thirdPageTopBefore = 0, thirdPageTopAfter = 0;
        std::vector<std::string> boxes;
        ASSERT_TRUE(Run(ThreeStaves(200), [&](ScoreSession& s) {
            AnsweringUi answering;
            answering.answer = answer;
            ScopedUi scoped(&answering);
            const PieceLayout& layout = *s.GetPiece().FindLayout();
            int second = -1, third = -1;
            for (int i = 0; i < layout.NumSystems(); ++i) {
                const int page = layout.GetSystem(i)->_pageIndex;
                if (page == 1 && second < 0)
                    second = i;
                if (page == 2 && third < 0)
                    third = i;
            }
            ASSERT_GT(second, 0);
            ASSERT_GT(third, second);
            LayoutMoveModes::_system = 0;
            topBefore = s.GetPiece()._topDist;
            yBefore = layout.GetSystem(second)->_y;
            thirdPageTopBefore = layout.GetSystem(third)->_y;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            ShiftDrag(s, answering, Beside(s, layout.GetSystem(second)->GetFirstBar(), 0), 0, 300);
            boxes = answering.boxes;
            topAfter = s.GetPiece()._topDist;
            s.Score().ReformatActivePiece();
            const PieceLayout& after = *s.GetPiece().FindLayout();
            yAfter = after.GetSystem(second)->_y;
            thirdPageTopAfter = after.GetSystem(third)->_y;
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Set topskip for all pages?"), std::string::npos) << boxes[0];
        EXPECT_NEAR(yAfter - yBefore, 300, 30);
        if (yes) {
            EXPECT_NEAR(topAfter - topBefore, 300, 30);
            // The next page's first system follows.
            EXPECT_NEAR(thirdPageTopAfter - thirdPageTopBefore, 300, 30);
        } else {
            EXPECT_EQ(topAfter, topBefore);
            EXPECT_EQ(thirdPageTopAfter, thirdPageTopBefore);
            EXPECT_NE(trace.after.find("systempositions"), std::string::npos);
        }
        EXPECT_EQ(trace.captions, "Move systems");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(LayoutMoversTest, TheIndentOfASystemFollowsTheMouse)
{
    EditTrace trace;
    int indent = -1, others = -1, before = -1;
    ASSERT_TRUE(Run(ThreeStaves(120), [&](ScoreSession& s) {
        const SystemLine& second = *s.GetPiece().FindLayout()->GetSystem(1);
        const int bar = second.GetFirstBar();
        const MasterBar* first = s.GetPiece().GetBarList().GetBar(static_cast<unsigned>(bar));
        before = s.GetPiece().GetSystemIndent(1);
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        ShiftDrag(s, _ui, s.AtBar(bar, -first->_xPos, -100, 0), 1000, 0);
        indent = s.GetPiece().GetSystemIndent(1);
        others = s.GetPiece().GetSystemIndent(2);
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NEAR(indent - before, 1000, 30);
    EXPECT_EQ(others, before);
    EXPECT_EQ(trace.captions, "Modify indentation");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

namespace {

// The page that shows the piece's first frame; -1 when none does.
int PageOfPiece(Doc& doc, const Piece& piece)
{
    if (piece.NumPieceFrames() == 0)
        return -1;
    const PieceFrame* frame = piece.GetPieceFrame(0);
    for (int i = 0; i < doc.NumPages(); ++i)
        for (const DocPage::Entry& entry : doc.GetPage(i)->GetEntries())
            if (entry.frame == frame)
                return i;
    return -1;
}

} // namespace

// With Shift held, the left and right edges of a piece's frame drag its
// margins, and the top edge of its first frame drags the piece down the page;
// each drag is one step that undo and redo restore.
TEST_F(LayoutMoversTest, AFramesEdgesDragTheMarginsAndItsTopEdgeThePiece)
{
    struct Case
    {
        const char* what;
        int edge;   // 0 left, 1 right, 2 top
        int dx, dy;
        const char* caption;
    };
    const Case cases[] = {
        {"left edge", 0, 600, 0, "Move left/right border"},
        {"right edge", 1, -600, 0, "Move left/right border"},
        {"top edge", 2, 0, 400, "Move Pieceframe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        int leftBefore = 0, leftAfter = 0, rightBefore = 0, rightAfter = 0, spaceBefore = 0, spaceAfter = 0;
        std::string stack;
        // Without a title: nothing stands over the frame's top edge.
        std::string untitled = ThreeStaves(12);
        untitled.erase(untitled.find("Set title"), std::string("Set title \"Probe\"\n").size());
        ASSERT_TRUE(Run(untitled, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            PageFrameRect r;
            ASSERT_TRUE(piece.GetFrameRecord(0, r));
            const int page = PageOfPiece(s.GetDoc(), piece);
            ASSERT_GE(page, 0);
            leftBefore = piece.lskip;
            rightBefore = piece.rskip;
            spaceBefore = piece.preSpace;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            // The side edges at the frame's foot, below its last system, whose
            // ends answer for themselves; the top edge clear of the piece's texts.
            // The right end of the system and its first staff's area reach the
            // frame's right and top edges: those edges are taken two pixels
            // outside the frame, within the click's reach of them.
            const CPoint grab = c.edge == 0   ? CPoint(r.x, r.y + r.height)
                                : c.edge == 1 ? CPoint(r.x + r.width, r.y + r.height)
                                              : CPoint(r.x + r.width / 5, r.y);
            const QPoint from = s.AtPage(page, grab) + (c.edge == 1   ? QPoint(0, 2)
                                                        : c.edge == 2 ? QPoint(0, -2)
                                                                      : QPoint());
            _ui.shift = true;
            s.KeyDown(Qt::Key_Shift);
            s.Press(from, Qt::LeftButton, Qt::ShiftModifier);
            stack = s.Stack();
            for (int i = 1; i <= 3; ++i)
                s.Move(s.By(from, c.dx * i / 3, c.dy * i / 3), Qt::LeftButton, Qt::ShiftModifier);
            s.Release(s.By(from, c.dx, c.dy), Qt::LeftButton, Qt::ShiftModifier);
            _ui.shift = false;
            s.KeyUp(Qt::Key_Shift);
            s.Score().ReformatActivePiece();
            leftAfter = s.GetPiece().lskip;
            rightAfter = s.GetPiece().rskip;
            spaceAfter = s.GetPiece().preSpace;
            RecordWindowUndo(trace, s);
        }));
        EXPECT_NE(stack.find(c.edge == 2 ? "TPieceFrameMover" : "TLRskipMover"), std::string::npos) << stack;
        if (c.edge == 0)
            EXPECT_NEAR(leftAfter - leftBefore, c.dx, 30);
        else
            EXPECT_EQ(leftAfter, leftBefore);
        if (c.edge == 1)
            EXPECT_NEAR(rightAfter - rightBefore, -c.dx, 30);
        else
            EXPECT_EQ(rightAfter, rightBefore);
        if (c.edge == 2)
            EXPECT_NEAR(spaceAfter - spaceBefore, c.dy, 30);
        else
            EXPECT_EQ(spaceAfter, spaceBefore);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(LayoutMoversTest, AnAddedOrFreePieceIsMovedOrWidenedByItsFrameWithShiftAsOneStep)
{
    struct Case
    {
        const char* keyword;
        bool rightEdge;   // the press on the frame's right edge: the width changes
        int dx, dy;
    };
    const Case cases[] = {
        {"FreePiece", false, 700, 500},
        {"AddMusic", false, 600, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + (c.rightEdge ? " right edge" : " inside"));
        const std::string score = std::string("Music\nSet title \"Probe\"\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n") +
                                  c.keyword + "\nVoice\n Time{4/4} 1e | 1f |\nEnd\nEnd\n";
        EditTrace trace;
        CPoint posBefore, posAfter;
        int widthBefore = 0, widthAfter = 0, page = -1;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            ASSERT_EQ(doc.NumPieces(), 2);
            Piece& piece = *doc.GetPiece(1);
            // Below the first piece, clear of its systems; and active, as the first click makes it.
            piece.SetPosition(CPoint(0, 6000));
            doc.SetActivePiece(&piece);
            doc.ReformatDocumentVertical();
            s.Score().ReformatActivePiece();
            PageFrameRect r;
            ASSERT_TRUE(piece.GetFrameRecord(0, r));
            page = PageOfPiece(doc, piece);
            ASSERT_GE(page, 0);
            posBefore = piece.GetPosition();
            widthBefore = piece._w;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(doc);
            // Inside the frame below its staff, or on its right edge.
            const CPoint grab = c.rightEdge ? CPoint(r.x + r.width, r.y + 10)
                                            : CPoint(r.x + r.width / 2, r.y + r.height - 20);
            ShiftDrag(s, _ui, s.AtPage(page, grab), c.dx, c.dy);
            s.Score().ReformatActivePiece();
            if (const char* folder = std::getenv("TAVRIN_SHOT_DIR")) {
                QApplication::processEvents();
                s.Widget()->grab().save(QString::fromStdString(std::string(folder) + "/piece-mover-" + c.keyword +
                                                               (c.rightEdge ? "-edge" : "-moved") + ".png"));
            }
            posAfter = doc.GetPiece(1)->GetPosition();
            widthAfter = doc.GetPiece(1)->_w;
            RecordWindowUndo(trace, s);
        }));
        if (c.rightEdge) {
            EXPECT_EQ(posAfter.x, posBefore.x);
            EXPECT_EQ(posAfter.y, posBefore.y);
            EXPECT_NEAR(widthAfter - widthBefore, c.dx, 30);
        } else {
            EXPECT_NEAR(posAfter.x - posBefore.x, c.dx, 30);
            EXPECT_NEAR(posAfter.y - posBefore.y, c.dy, 30);
            EXPECT_EQ(widthAfter, widthBefore);
        }
        EXPECT_EQ(trace.captions, "change piece-position");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(LayoutMoversTest, AFreePiecesRightEdgeDragSetsItsWidthNeverBelowZeroAsOneStep)
{
    // The frame's right edge lies on its system's right end, whose own drag
    // answers a press there first: the width drag is driven as its tool.
    struct Case
    {
        int dx;
        bool zero;   // dragged left of the piece's x: width 0
    };
    for (const Case& c : {Case{-1500, false}, Case{-30000, true}}) {
        SCOPED_TRACE(c.dx);
        EditTrace trace;
        int widthBefore = 0, widthAfter = 0;
        ASSERT_TRUE(Run("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\nFreePiece\nVoice\n Time{4/4} 1e | 1f |\nEnd\nEnd\n",
                        [&](ScoreSession& s) {
                            Doc& doc = s.GetDoc();
                            Piece& piece = *doc.GetPiece(1);
                            doc.SetActivePiece(&piece);
                            s.Score().ReformatActivePiece();
                            PageFrameRect r;
                            ASSERT_TRUE(piece.GetFrameRecord(0, r));
                            widthBefore = r.width;
                            TheUndoManager().Clear();
                            trace.before = s.Oxel();
                            trace.bytesBefore = DocBytes(doc);
                            {
                                const CPoint edge(r.x + r.width, r.y + r.height / 2);
                                // As the factory makes it: the edge as the piece measures it, from its x.
                                const CPoint start(piece.GetPosition().x + r.width, r.y);
                                TPieceMover mover(&doc, &piece, piece.GetPieceFrame(0), edge, start, 2,
                                                  "change piece-position");
                                ToolResult result;
                                ClickInfo click(&doc, edge.x, edge.y);
                                click._docPoint = edge;
                                mover.OnLButtonDown(result, click, 0);
                                click._docPoint = CPoint(edge.x + c.dx / 2, edge.y);
                                mover.OnMouseMove(result, click, 0);
                                click._docPoint = CPoint(edge.x + c.dx, edge.y);
                                mover.OnMouseMove(result, click, 0);
                                mover.OnLButtonUp(result, click, 0);
                                EXPECT_EQ(result.updateLevel, 3);
                            }
                            s.Score().ReformatActivePiece();
                            widthAfter = doc.GetPiece(1)->_w;
                            RecordWindowUndo(trace, s);
                        }));
        if (c.zero) {
            EXPECT_EQ(widthAfter, 0);
        } else {
            EXPECT_NEAR(widthAfter - widthBefore, c.dx, 30);
        }
        EXPECT_EQ(trace.captions, "change piece-position");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

// The main window's layout tool as the score window's base tool: a click
// where no object answers asks for one system more, a right click for one
// fewer, each one step; a click on a system's staff is the staff's.
TEST_F(LayoutMoversTest, TheWindowsLayoutToolAddsAndRemovesASystemByClicksBesideTheMusic)
{
    int before = 0, more = 0, fewer = 0;
    std::string base, names;
    ASSERT_TRUE(Run(ThreeStaves(24), [&](ScoreSession& s) {
        ToolPalette& palette = *s.Window().Palette();
        palette.InstallBaseTool(kPalFormatTool);
        base = ToolClassName(s.Score().GetBaseTool());
        TheUndoManager().Clear();
        before = s.GetPiece().FindLayout()->NumSystems();
        // Below the last system, on the page.
        const PieceLayout& layout = *s.GetPiece().FindLayout();
        const int lastBar = layout.GetSystem(layout.NumSystems() - 1)->GetLastBar();
        const QPoint beside = s.AtBar(lastBar, 0, 3000, 2);
        s.Click(beside);
        QApplication::processEvents();
        more = s.GetPiece().FindLayout()->NumSystems();
        s.Click(beside, Qt::RightButton);
        QApplication::processEvents();
        fewer = s.GetPiece().FindLayout()->NumSystems();
        names = TheUndoManager().GetUndoNames();
        palette.ClearBaseTool();
    }));
    EXPECT_EQ(base, "TFormatTool");
    EXPECT_EQ(more, before + 1);
    EXPECT_EQ(fewer, before);
    EXPECT_EQ(std::count(names.begin(), names.end(), '|'), 1) << names;
}
