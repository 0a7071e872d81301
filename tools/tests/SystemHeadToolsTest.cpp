// SystemHeadToolsTest.cpp: right clicks on the head of a system group staves
// with brackets and braces and add rehearsal marks; the rehearsal-mark tool
// puts a mark on the bar clicked; a mark's popup deletes it and the marks
// after it count on; a dragged mark moves alone or takes all marks along.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/BookView.h"
#include "notation/MasterbarAddition.h"
#include "text/MBarText.h"
#include "text/TextObject.h"
#include "tools/SystemHeadTools.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/StaffGrouping.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class SystemHeadToolsTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        g_rehearsalDialogs = 0;
        SetRehearsalDialogRunner([](HWND, Piece*) { ++g_rehearsalDialogs; });
    }
    void TearDown() override
    {
        SetRehearsalDialogRunner(nullptr);
        ToolWindowFixture::TearDown();
    }

public:
    static inline int g_rehearsalDialogs = 0;
};

std::string Staves(int staves, int bars)
{
    std::string text = "Music\nSet title \"Probe\"\n";
    for (int s = 0; s < staves; ++s)
        text += "Staff{}\n";
    for (int s = 0; s < staves; ++s) {
        text += "Voice\n Time{4/4}";
        for (int b = 0; b < bars; ++b)
            text += " 1c |";
        text += "\nEnd\n";
    }
    return text + "End\n";
}

QPoint PagePoint(ScoreSession& s, int page, CPoint p)
{
    const CPoint origin = s.Score().Book().GetPageOrigin(page);
    const double scale = s.Score().Scale();
    return QPoint(s.Score().DocOffset().x + origin.x + static_cast<int>(p.x * scale),
                  s.Score().DocOffset().y + origin.y + static_cast<int>(p.y * scale));
}

// The system start line of the first system, `fraction` of the staff's height
// below its top line.
QPoint AtHead(ScoreSession& s, int staff, double fraction)
{
    CRect rect;
    const int page = s.GetPiece().GetBarRect(rect, 0, staff);
    const MasterBar* bar = s.GetPiece().GetBarList().GetBar(0);
    const int y = rect.top + static_cast<int>((rect.bottom - rect.top) * fraction);
    return PagePoint(s, page, CPoint(rect.left - bar->_xPos, y));
}

// The window point in the middle of the rehearsal mark of `bar`.
QPoint AtMark(ScoreSession& s, int bar)
{
    Piece& piece = s.GetPiece();
    MasterBar* mb = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    auto* text = dynamic_cast<MBarText*>(mb->_rehearsalText);
    if (!text)
        throw std::logic_error("no rehearsal mark");
    const PieceLayout& layout = *piece.FindLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& system = *layout.GetSystem(i);
        if (bar < system.GetFirstBar() || bar > system.GetLastBar())
            continue;
        PageFrameRect frame;
        piece.GetFrameRecord(system._pageIndex, frame);
        const CPoint origin(frame.x + system._x + mb->_xPos, frame.y + system._y + system.GetRow(0).offset);
        const CRect box = text->GetBox();
        CPoint p((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        if (text->CreateTool(p, false, false).kind == TextToolRequest::kNone)
            p = CPoint(p.x + text->GetPos().x, p.y + text->GetPos().y);
        return PagePoint(s, system._pageIndex, CPoint(origin.x + p.x, origin.y + p.y));
    }
    throw std::logic_error("bar in no system");
}

std::string Groups(const StaffGrouping& grouping)
{
    std::string text;
    for (const StaffGroup& g : grouping._groups)
        text += (text.empty() ? "" : " ") + std::to_string(g.first) + "-" + std::to_string(g.last);
    return text;
}

std::string Marks(Piece& piece)
{
    std::string text;
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        if (bar->_rehearsalMark != 0)
            text += (text.empty() ? "" : " ") + std::to_string(b) + ":" + std::to_string(bar->_rehearsalMark);
    }
    return text;
}

} // namespace

TEST_F(SystemHeadToolsTest, ANewBracketOrBraceJoinsTheStaffWithTheNeighbourTheClickPointsTo)
{
    struct Case
    {
        const char* what;
        int staves, staff;
        double fraction;
        const char* item;
        const char* brackets;
        const char* braces;
        const char* caption;
    };
    const Case cases[] = {
        {"upper half of a middle staff", 3, 1, 0.2, "Add bracket [", "0-1", "", "Set bracket"},
        {"lower half of a middle staff", 3, 1, 0.8, "Add bracket [", "1-2", "", "Set bracket"},
        {"the only staff", 1, 0, 0.5, "Add brace {", "", "0-0", "Set brace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        std::string brackets, braces, stack;
        QStringList labels;
        ASSERT_TRUE(Run(Staves(c.staves, 2), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            piece._bracketGroup->Clear();
            piece._braceGroup->Clear();
            piece.UpdateStaffGroupings();
            piece.SetUpdateFlags(Piece::kAllFormatting | Piece::kIndent | Piece::kBarWidths);
            s.Score().ReformatActivePiece();
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint at = AtHead(s, c.staff, c.fraction);
            AnswerNextMenu(c.item, &labels);
            s.Press(at, Qt::RightButton);
            stack = s.Stack();
            s.Release(at, Qt::RightButton);
            QApplication::processEvents();
            brackets = Groups(*piece._bracketGroup);
            braces = Groups(*piece._braceGroup);
            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                     [&] { s.Score().ReformatActivePiece(); });
        }));
        EXPECT_NE(stack.find("Tool => TSysHeadPopup"), std::string::npos) << stack;
        EXPECT_EQ(labels, QStringList({"Add bracket [", "Add brace {", "Setup staffname-display...",
                                       "Setup clef/key/meter-display...", "Setup staff-properties...",
                                       "Add rehearsalmark", "Set barline..."}));
        EXPECT_EQ(brackets, c.brackets);
        EXPECT_EQ(braces, c.braces);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(SystemHeadToolsTest, TheHeadPopupAndTheToolPutRehearsalMarksThatCountOn)
{
    std::string marks;
    std::string captions;
    EditTrace trace;
    ASSERT_TRUE(Run(Staves(2, 8), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        AnswerNextMenu("Add rehearsalmark");
        s.Click(AtHead(s, 0, 0.5), Qt::RightButton);
        QApplication::processEvents();
        std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("RehearsalMarkTool", &s.GetDoc()));
        ASSERT_NE(tool, nullptr);
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(tool.get());
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        s.Click(s.At(3, 0.7, 4));
        s.Score().SetBaseTool(old);
        marks = Marks(s.GetPiece());
        captions = TheUndoManager().GetUndoNames();
        TheUndoManager().Clear();
    }));
    EXPECT_EQ(marks, "0:1 3:2");
    EXPECT_NE(captions.find("Edit rehearsalmark"), std::string::npos) << captions;
}

TEST_F(SystemHeadToolsTest, DeletingAMarkFromItsPopupRenumbersTheOthers)
{
    EditTrace trace;
    std::string marks, stack;
    QStringList labels;
    ASSERT_TRUE(Run(Staves(1, 8), [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        for (int b : {1, 3, 5})
            piece.GetBarList().GetBar(static_cast<unsigned>(b))->AddRehearsalMark();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        s.Score().ReformatActivePiece();
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        const QPoint at = AtMark(s, 3);
        AnswerNextMenu("Delete rehearsalmark", &labels);
        s.Press(at, Qt::RightButton);
        stack = s.Stack();
        s.Release(at, Qt::RightButton);
        QApplication::processEvents();
        marks = Marks(piece);
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NE(stack.find("Tool => TRehearsalMarkPopup"), std::string::npos) << stack;
    EXPECT_EQ(labels, QStringList({"Delete rehearsalmark", "Properties"}));
    EXPECT_EQ(marks, "1:1 5:2");
    EXPECT_EQ(trace.captions, "Delete rehearsalmarks");
    EXPECT_EQ(trace.steps, 1);
    EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
    EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
}

TEST_F(SystemHeadToolsTest, ADraggedMarkMovesAloneUnlessTheUserTakesItForAll)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        const bool all = answer == MessageAnswer::Yes;
        SCOPED_TRACE(all ? "all" : "one");
        EditTrace trace;
        CPoint moved, other, start;
        int clicks = -1;
        ASSERT_TRUE(Run(Staves(1, 8), [&](ScoreSession& s) {
            AnsweringUi answering;
            answering.answer = answer;
            ScopedUi scoped(&answering);
            Piece& piece = s.GetPiece();
            for (int b : {1, 5})
                piece.GetBarList().GetBar(static_cast<unsigned>(b))->AddRehearsalMark();
            piece.SetUpdateFlags(Piece::kAllFormatting);
            s.Score().ReformatActivePiece();
            MasterBar* first = piece.GetBarList().GetBar(1);
            MasterBar* second = piece.GetBarList().GetBar(5);
            start = first->_rehearsalText->GetPos();
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint at = AtMark(s, 1);
            const double scale = s.Score().Scale();
            s.Press(at);
            s.Move(at + QPoint(0, static_cast<int>(-150 * scale)));
            s.Move(at + QPoint(0, static_cast<int>(-300 * scale)));
            s.Release(at + QPoint(0, static_cast<int>(-300 * scale)));
            moved = first->_rehearsalText->GetPos();
            other = second->_rehearsalText->GetPos();
            clicks = g_rehearsalDialogs;
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        EXPECT_EQ(clicks, 0);
        EXPECT_NEAR(moved.y - start.y, -300, 20);
        if (all) {
            EXPECT_EQ(other, moved);
            EXPECT_EQ(trace.captions, "Move Rehearsalmarks");
        } else {
            EXPECT_EQ(other.y, start.y);
            EXPECT_EQ(trace.captions, "Move Rehearsalmark");
        }
        EXPECT_EQ(trace.steps, 1);
        EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
        EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
    }
}
