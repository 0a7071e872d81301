// LayoutMoversTest.cpp: staff rows, systems, indentations, margins and a
// piece's place dragged with Shift held in the score window; each drag one
// undo step that undo and redo restore, a drag that changed nothing none.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "tools/LayoutMovers.h"
#include "voices/Event.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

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

const SystemLine& SystemOfBar(ScoreSession& s, int bar)
{
    const PieceLayout& layout = *s.GetPiece().FindLayout();
    for (int i = 0; i < layout.NumSystems(); ++i)
        if (layout.GetSystem(i)->GetFirstBar() <= bar && bar <= layout.GetSystem(i)->GetLastBar())
            return *layout.GetSystem(i);
    throw std::logic_error("bar in no system");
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
        if (c.row > 0)
            EXPECT_EQ(StaffDragModes(c.row, c.rows), c.staff);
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
