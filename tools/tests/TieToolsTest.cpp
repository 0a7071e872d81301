// TieToolsTest.cpp: the tie tool as the window's base tool: a click on a
// note ties it to the equal note after it, a right click removes the tie;
// a click between different notes reports the problem and records nothing.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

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
