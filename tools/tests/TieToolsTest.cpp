// TieToolsTest.cpp: the tie tool as the window's base tool: a click on a
// note ties it to the equal note after it, a right click removes the tie;
// a click between different notes reports the problem and records nothing.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TieToolTest : public ToolWindowFixture
{
};

struct TieOutcome
{
    EditTrace trace;
    std::string problem;
};

} // namespace

TEST_F(TieToolTest, ALeftClickTiesEqualNotesAndARightClickRemovesTheTie)
{
    struct Case
    {
        const char* what;
        const char* bar;
        Qt::MouseButton button;
        int index;
        int step;
        const char* caption;
        const char* voice;       // the bar as written after the click
        const char* problem;
    };
    const Case cases[] = {
        {"tie", "c c e f", Qt::LeftButton, 0, 5, "Add tie", "4c~ c e f", ""},
        {"left half takes the note before", "c c e f", Qt::LeftButton, 1, 5, "Add tie", "4c~ c e f", ""},
        {"different notes", "c d e f", Qt::LeftButton, 0, 5, "", "4c d e f",
         "Click hasn't found pairs of equal notes"},
        {"remove", "c~ c e f", Qt::RightButton, 0, 5, "Delete tie", "4c c e f", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TieOutcome out;
        ASSERT_TRUE(Run(VoiceScore({c.bar}), [&](ScoreSession& s) {
            std::unique_ptr<Tool> tie(TheToolFactory().CreateNamed("TieTool", &s.GetDoc()));
            ASSERT_NE(tie, nullptr);
            s.Score().SetBaseTool(tie.get());
            TheUndoManager().Clear();
            const size_t problems = _problems.Count();
            out.trace.before = VoicePart(s.Oxel());
            out.trace.bytesBefore = DocBytes(s.GetDoc());
            Event* e = s.EventAt(0, c.index);
            // Right of the note's middle, or (the second case) left of it.
            const int dx = c.index == 1 ? -e->GetFullLeftWidth() - 20 : e->GetFullRightWidth() / 3;
            s.Click(s.AtEvent(0, c.index, c.step, dx), c.button);
            QApplication::processEvents();
            if (_problems.Count() > problems)
                out.problem = _problems.Newest();
            RecordEditAndUndo(out.trace, s.GetDoc(), [&] { return VoicePart(s.Oxel()); });
            s.Score().ReformatActivePiece();
            s.Score().ClearBaseTool();
        }));
        EXPECT_EQ(out.trace.captions, c.caption);
        EXPECT_NE(out.trace.after.find(c.voice), std::string::npos) << out.trace.after;
        EXPECT_EQ(out.problem, c.problem);
        if (*c.caption) {
            EXPECT_TRUE(out.trace.undone == out.trace.before) << FirstDifference(out.trace.undone, out.trace.before);
            EXPECT_TRUE(out.trace.redone == out.trace.after) << FirstDifference(out.trace.redone, out.trace.after);
        }
    }
}

// In a score of several systems, the tie tool's click between two equal notes and its right click
// on the tie lay out only the systems of the notes' bar, told by the tie's command; a tie from a
// system's last note to the next system's first lays out the whole piece. The score then stands
// as a format from scratch lays it out.
TEST_F(TieToolTest, ATieInOneSystemLaysOutOnlyItsBarsAndOneAcrossASystemsEndTheWholePiece)
{
    struct Case
    {
        const char* what;
        bool acrossSystems;
        Qt::MouseButton button;
        const char* layouts;
        const char* caption;
    };
    const Case cases[] = {
        {"a tie between two notes of a bar", false, Qt::LeftButton, "20..20", "Add tie"},
        {"the tie removed by a right click", false, Qt::RightButton, "20..20", "Delete tie"},
        {"a tie across a system's end", true, Qt::LeftButton, "whole", "Add tie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string layouts, laidOut, fromScratch, captions;
        int systems = 0;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(48, c.button == Qt::RightButton ? "c~ c e f" : "c c e c")),
                        [&](ScoreSession& s) {
            std::unique_ptr<Tool> tie(TheToolFactory().CreateNamed("TieTool", &s.GetDoc()));
            ASSERT_NE(tie, nullptr);
            s.Score().SetBaseTool(tie.get());
            TheUndoManager().Clear();
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            // Bar 20's first note, or the last note of the first system that ends after it.
            int bar = 20, index = 0;
            if (c.acrossSystems) {
                const SystemLine* line = piece.GetSystemOfBar(20);
                ASSERT_NE(line, nullptr);
                bar = line->_lastBar;
                index = 3;
            }
            Event* e = s.EventAt(bar, index);
            ASSERT_NE(e, nullptr);
            ToldBarsFormatter told;
            s.Click(s.AtEvent(bar, index, 5, e->GetFullRightWidth() / 3), c.button);
            QApplication::processEvents();
            layouts = told.Take();
            captions = TheUndoManager().GetUndoNames();
            laidOut = PlacesText(piece);
            FormatFromScratch(s.GetDoc(), piece);
            fromScratch = PlacesText(piece);
            s.Score().ClearBaseTool();
        }));
        ASSERT_GT(systems, 3);
        EXPECT_EQ(captions, c.caption);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(laidOut, fromScratch);
    }
}
