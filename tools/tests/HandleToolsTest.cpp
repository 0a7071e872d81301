// HandleToolsTest.cpp: the layout handles shown while Shift is held, pressed
// in the score window: a bar moved between systems, a system less in a page
// frame, and the lock menus; each change one undo step, a refused one none.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/BookView.h"
#include "tools/HandleTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using HandleToolsTest = ToolWindowFixture;

std::string HandleScore(int bars)
{
    std::string text = "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nVoice\n Time{4/4}";
    for (int b = 0; b < bars; ++b)
        text += " 1c |";
    text += "\nEnd\nVoice\n Time{4/4}";
    for (int b = 0; b < bars; ++b)
        text += " 1e |";
    return text + "\nEnd\nEnd\n";
}

// The window point of the middle of a rectangle on page `page`.
QPoint AtRect(ScoreSession& s, int page, const CRect& r)
{
    const CPoint origin = s.Score().Book().GetPageOrigin(page);
    const double scale = s.Score().Scale();
    return QPoint(s.Score().DocOffset().x + origin.x + static_cast<int>((r.left + r.right) / 2 * scale),
                  s.Score().DocOffset().y + origin.y + static_cast<int>((r.top + r.bottom) / 2 * scale));
}

// Holds Shift so that the handles are drawn, and answers where they are.
PieceFrame& ShowHandles(ScoreSession& s, RecordingUi& ui)
{
    ui.shift = true;
    s.KeyDown(Qt::Key_Shift);
    s.Widget()->repaint();
    QApplication::processEvents();
    return *s.GetPiece().GetPieceFrame(0);
}

void LetGoOfShift(ScoreSession& s, RecordingUi& ui)
{
    ui.shift = false;
    s.KeyUp(Qt::Key_Shift);
}

int BarsOfSystem(ScoreSession& s, int system)
{
    return s.GetPiece().FindLayout()->GetSystem(system)->NumBars();
}

} // namespace

TEST_F(HandleToolsTest, TheSystemHandlesMoveABarToAndFromTheNextSystem)
{
    struct Case
    {
        bool lower;
        int change;
    };
    for (const Case& c : {Case{true, -1}, Case{false, 1}}) {
        SCOPED_TRACE(c.lower ? "lower handle" : "upper handle");
        EditTrace trace;
        int before = 0, after = 0;
        ASSERT_TRUE(Run(HandleScore(30), [&](ScoreSession& s) {
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 2);
            before = BarsOfSystem(s, 0);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            PieceFrame& frame = ShowHandles(s, _ui);
            ASSERT_FALSE(frame._systemHandles.empty());
            const SystemHandles& h = frame._systemHandles[0];
            const QPoint at = AtRect(s, 0, c.lower ? h.lower : h.upper);
            s.Press(at, Qt::LeftButton, Qt::ShiftModifier);
            s.Release(at, Qt::LeftButton, Qt::ShiftModifier);
            LetGoOfShift(s, _ui);
            after = BarsOfSystem(s, 0);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        EXPECT_EQ(after - before, c.change);
        EXPECT_EQ(trace.captions, "Change number of bars in line");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(HandleToolsTest, TheLockMenuFixesTheLineBreaksUpToTheSystem)
{
    EditTrace trace;
    QStringList labels;
    std::string stack;
    size_t fixed = 0;
    ASSERT_TRUE(Run(HandleScore(30), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        PieceFrame& frame = ShowHandles(s, _ui);
        ASSERT_GE(frame._systemHandles.size(), 2u);
        const QPoint at = AtRect(s, 0, frame._systemHandles[0].label);
        AnswerNextMenu("Lock number of bars up to this system", &labels);
        s.Press(at, Qt::RightButton, Qt::ShiftModifier);
        stack = s.Stack();
        s.Release(at, Qt::RightButton, Qt::ShiftModifier);
        QApplication::processEvents();
        LetGoOfShift(s, _ui);
        fixed = s.GetPiece()._savedSystems.size();
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NE(stack.find("Tool => TChangeLineBarsTool"), std::string::npos) << stack;
    EXPECT_EQ(labels, QStringList({"Lock number of bars up to this system",
                                   "Unlock number of bars starting from this system",
                                   "Unlock number of bars in whole piece"}));
    EXPECT_EQ(fixed, 1u);
    EXPECT_EQ(trace.captions, "Change number of bars in line");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(HandleToolsTest, TheFrameHandleTakesASystemOffThePageAndItsMenuOffersTheLocks)
{
    EditTrace trace;
    int before = 0, after = 0;
    QStringList labels;
    int stepsAfterMenu = -1;
    ASSERT_TRUE(Run(HandleScore(30), [&](ScoreSession& s) {
        PageFrameRect record;
        ASSERT_TRUE(s.GetPiece().GetFrameRecord(0, record));
        before = record.lastSystem - record.firstSystem + 1;
        ASSERT_GE(before, 2);
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        PieceFrame& frame = ShowHandles(s, _ui);
        const QPoint fewer = AtRect(s, 0, frame._lowerHandle.rect);
        s.Press(fewer, Qt::LeftButton, Qt::ShiftModifier);
        s.Release(fewer, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_TRUE(s.GetPiece().GetFrameRecord(0, record));
        after = record.lastSystem - record.firstSystem + 1;
        RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                 [&] { s.Score().ReformatActivePiece(); });
        // The menu of the other handle, dismissed: nothing changes.
        s.Score().ReformatActivePiece();
        s.Widget()->repaint();
        QApplication::processEvents();
        PieceFrame& again = *s.GetPiece().GetPieceFrame(0);
        const QPoint more = AtRect(s, 0, again._upperHandle.rect);
        TheUndoManager().Clear();
        AnswerNextMenu("", &labels);
        s.Press(more, Qt::RightButton, Qt::ShiftModifier);
        s.Release(more, Qt::RightButton, Qt::ShiftModifier);
        QApplication::processEvents();
        stepsAfterMenu = TheUndoManager().UndoCount();
        LetGoOfShift(s, _ui);
    }));
    EXPECT_EQ(after, before - 1);
    EXPECT_EQ(trace.captions, "Decrease number of systems");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
    EXPECT_EQ(labels, QStringList({"Lock number of systems for this frame", "Unlock systems in frames from here",
                                   "Unlock systems for all frames", "What do the colors indicate?",
                                   "Lock formatting"}));
    EXPECT_EQ(stepsAfterMenu, 0);
}
