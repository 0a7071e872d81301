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
#include <vector>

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

// The window point `dx` right of the first system's start line (negative:
// before the system, where its braces and brackets stand; in the units of a
// staff 400 high, scaled by the first staff), `fraction` of the staff's height
// below its top line.
QPoint BeforeHead(ScoreSession& s, int staff, double fraction, int dx)
{
    CRect rect;
    const int page = s.GetPiece().GetBarRect(rect, 0, staff);
    const MasterBar* bar = s.GetPiece().GetBarList().GetBar(0);
    const int y = rect.top + static_cast<int>((rect.bottom - rect.top) * fraction);
    return PagePoint(s, page, CPoint(rect.left - bar->_xPos + s.GetPiece().GetStaff(0)->Scale(dx), y));
}

// The staves' groups as the piece's Oxel text writes them.
std::string GroupingLine(const std::string& oxel)
{
    const size_t at = oxel.find("Set grouping ");
    return at == std::string::npos ? std::string() : oxel.substr(at, oxel.find('\n', at) - at);
}

// Puts the groups "first-last" of `brackets` and `braces` on the piece and lays it out.
void SetGroups(ScoreSession& s, std::initializer_list<std::pair<int, int>> brackets,
               std::initializer_list<std::pair<int, int>> braces)
{
    Piece& piece = s.GetPiece();
    piece._bracketGroup->Clear();
    piece._braceGroup->Clear();
    for (const auto& [first, last] : brackets)
        piece.AddStaffGroupRange(first, last, 0);
    for (const auto& [first, last] : braces)
        piece.AddStaffGroupRange(first, last, 1);
    piece.UpdateStaffGroupings();
    piece.SetUpdateFlags(Piece::kAllFormatting | Piece::kIndent | Piece::kBarWidths);
    s.Score().ReformatActivePiece();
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

// A rehearsal mark dragged in a score of several systems, kept for itself alone or taken for every
// mark: the release lays out only the bars of its bar's step (its bar and one on either side), or
// those from the first marked bar's neighbour to the last's, and the window's Undo and Redo lay out
// the bar's step's bars, or the whole piece the step over the piece puts back; after each the score
// stands as a format from scratch lays it out, the mark where the step leaves it.
TEST_F(SystemHeadToolsTest, AMarkDraggedInALongScoreLaysOutOnlyTheBarsOfTheMarks)
{
    struct Case
    {
        const char* what;
        MessageAnswer answer;   // to "Transfer offset to ALL rehearsalmarks?"
        std::vector<std::string> drag, undo, redo;
    };
    const std::vector<Case> cases = {
        {"kept for itself alone", MessageAnswer::No, {"19..21"}, {"19..21"}, {"19..21"}},
        {"taken for every mark", MessageAnswer::Yes, {"19..25"}, {"19..25"}, {"19..25"}},
    };
    constexpr int kMarked = 20, kOther = 24;
    std::string text = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}";
    for (int b = 0; b < 40; ++b)
        text += " c d e f |";
    text += "\nEnd\nEnd\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragStage drag, undone, redone;
        CPoint start;
        int steps = 0;
        ASSERT_TRUE(Run(text, [&](ScoreSession& s) {
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
            AnsweringUi answering;
            answering.answer = c.answer;
            ScopedUi scoped(&answering);
            Piece& piece = s.GetPiece();
            MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(kMarked));
            ASSERT_TRUE(bar->AddRehearsalMark());
            ASSERT_TRUE(piece.GetBarList().GetBar(static_cast<unsigned>(kOther))->AddRehearsalMark());
            piece.SetUpdateFlags(Piece::kAllFormatting);
            s.Score().ReformatActivePiece();
            start = bar->_rehearsalText->GetPos();
            TheUndoManager().Clear();
            ScopedToldLines told;
            const QPoint at = AtMark(s, kMarked);
            const double scale = s.Score().Scale();
            s.Press(at);
            s.Move(at + QPoint(0, static_cast<int>(-150 * scale)));
            s.Move(at + QPoint(0, static_cast<int>(-300 * scale)));
            s.Release(at + QPoint(0, static_cast<int>(-300 * scale)));
            steps = TheUndoManager().UndoCount();
            RecordDragUndoAndRedo(
                s, told,
                [&](Piece& p) { return p.GetBarList().GetBar(static_cast<unsigned>(kMarked))->_rehearsalText->GetPos(); },
                drag, undone, redone);
        }));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(g_rehearsalDialogs, 0);
        EXPECT_EQ(drag.layouts, c.drag);
        EXPECT_EQ(undone.layouts, c.undo);
        EXPECT_EQ(redone.layouts, c.redo);
        for (const DragStage* stage : {&drag, &undone, &redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
        EXPECT_NEAR(drag.place.y - start.y, -300, 20);
        EXPECT_EQ(undone.place, start);
        EXPECT_EQ(redone.place, drag.place);
    }
}

// A right click on a brace or bracket before the system opens the head's
// popup for the staff at the mouse; its group entries edit the grouping as one
// step, which the saved file shows and undo takes back byte for byte.
TEST_F(SystemHeadToolsTest, ARightClickOnABraceOrBracketOpensTheHeadPopupForTheStaffThere)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::pair<int, int>> brackets, braces;
        int staff;
        double fraction;
        int dx;   // before the system's start
        const char* item;
        const char* firstItems[2];
        const char* bracketsAfter;
        const char* bracesAfter;
        const char* caption;
    };
    const Case cases[] = {
        {"a bracket over all staves, by the middle staff", {{0, 2}}, {}, 1, 0.5, -70, "Delete bracket [",
         {"Delete bracket [", "Add brace {"}, "", "", "Delete bracket"},
        {"a brace over the lower staves, by the last", {}, {{1, 2}}, 2, 0.8, -90, "Add bracket [",
         {"Add bracket [", "Delete brace {"}, "1-2", "1-2", "Set bracket"},
        {"a bracket beside a brace, left of the brace", {{0, 2}}, {{0, 1}}, 2, 0.5, -250, "Delete bracket [",
         {"Delete bracket [", "Add brace {"}, "", "0-1", "Delete bracket"},
        {"a brace beside a bracket, on the brace", {{0, 2}}, {{0, 1}}, 0, 0.5, -90, "Delete brace {",
         {"Delete bracket [", "Delete brace {"}, "0-2", "", "Delete brace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        std::string brackets, braces, stack;
        std::string writtenBefore, writtenAfter;
        QStringList labels;
        ASSERT_TRUE(Run(Staves(3, 2), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            SetGroups(s, c.brackets, c.braces);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint at = BeforeHead(s, c.staff, c.fraction, c.dx);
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
        EXPECT_EQ(labels, QStringList({c.firstItems[0], c.firstItems[1], "Setup staffname-display...",
                                       "Setup clef/key/meter-display...", "Setup staff-properties...",
                                       "Add rehearsalmark", "Set barline..."}));
        EXPECT_EQ(brackets, c.bracketsAfter);
        EXPECT_EQ(braces, c.bracesAfter);
        EXPECT_NE(GroupingLine(trace.after), GroupingLine(trace.before)) << GroupingLine(trace.after);
        EXPECT_EQ(GroupingLine(trace.redone), GroupingLine(trace.after));
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

// The upper end of a brace, pressed before the system and dragged to the staff
// above, takes that staff into the brace: one step "Move Bracket".
TEST_F(SystemHeadToolsTest, TheUpperEndOfABraceIsDraggedToTheStaffAbove)
{
    EditTrace trace;
    std::string braces, stack;
    ASSERT_TRUE(Run(Staves(3, 2), [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        SetGroups(s, {}, {{1, 2}});
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        s.Press(BeforeHead(s, 1, 0.1, -90));
        stack = s.Stack();
        s.Move(BeforeHead(s, 0, 0.5, -90));
        s.Release(BeforeHead(s, 0, 0.5, -90));
        braces = Groups(*piece._braceGroup);
        RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                 [&] { s.Score().ReformatActivePiece(); });
    }));
    EXPECT_NE(stack.find("TBracketMover"), std::string::npos) << stack;
    EXPECT_EQ(braces, "0-2");
    EXPECT_EQ(trace.captions, "Move Bracket");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

// In a system that hides a staff the groups cannot be edited: a press on a
// bracket there says so and makes no tool and no step.
TEST_F(SystemHeadToolsTest, ABracketOfASystemThatHidesStavesIsNotEdited)
{
    struct Case
    {
        const char* what;
        Qt::MouseButton button;
        double fraction;
    };
    const Case cases[] = {
        {"right click", Qt::RightButton, 0.5},
        {"left press on its upper end", Qt::LeftButton, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string stack, before, after, newest, brackets;
        size_t problems = 0;
        int steps = -1;
        ASSERT_TRUE(Run(Staves(3, 2), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            piece.GetStaff(2)->_hide = true;
            SetGroups(s, {{0, 1}}, {});
            ASSERT_EQ(piece.FindLayout()->GetSystem(0)->NumRows(), 2);
            TheUndoManager().Clear();
            before = DocBytes(s.GetDoc());
            const size_t reported = _problems.Count();
            const QPoint at = BeforeHead(s, 0, c.fraction, -70);
            s.Press(at, c.button);
            stack = s.Stack();
            s.Release(at, c.button);
            QApplication::processEvents();
            problems = _problems.Count() - reported;
            newest = _problems.Newest();
            brackets = Groups(*piece._bracketGroup);
            steps = static_cast<int>(TheUndoManager().UndoCount());
            after = DocBytes(s.GetDoc());
        }));
        EXPECT_EQ(stack.find("TSysHeadPopup"), std::string::npos) << stack;
        EXPECT_EQ(stack.find("TBracketMover"), std::string::npos) << stack;
        EXPECT_EQ(problems, 1u);
        EXPECT_EQ(newest, "Editing system-brackets only possible for complete systems.");
        EXPECT_EQ(brackets, "0-1");
        EXPECT_EQ(steps, 0);
        EXPECT_TRUE(after == before);
    }
}
