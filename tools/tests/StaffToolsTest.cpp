// StaffToolsTest.cpp: the staff, staff-gap and voice selectors pushed by the
// score-window commands and used with a click on a staff.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "tools/StaffTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const char* const kThreeStaves = "Music\nSet title \"Trio\"\nStaff{}\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f | g a h c |\nEnd\n"
                                 "End\n";

class StaffToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_multiClickTools = false;
        ToolWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(StaffToolsTest, EachStaffCommandIsOneUndoStepOnTheClickedStaff)
{
    struct Case
    {
        const char* command;
        int staff;
        int step;   // where in the row: 4 the middle, 1 its lower part
        const char* caption;
        std::function<std::string(Piece&)> state;
        const char* expected;
    };
    const auto staves = [](Piece& p) { return std::to_string(p.NumStaves()); };
    const Case cases[] = {
        {"PushStaffDeleter", 1, 6, "Delete staff", staves, "2"},
        {"PushStaffCopier", 0, 6, "Create copy of staff", staves, "4"},
        {"PushStaffInserter", 1, 7, "Add staff", staves, "4"},
        {"PushStaffSizer", 2, 6, "Toggle Staffsize",
         [](Piece& p) { return std::to_string(p.GetStaff(2)->_sizeKind); }, "1"},
        {"PushStaffUpShifter", 0, 6, "transpose staff",
         [](Piece& p) { return std::to_string(p.GetVoice(0)->GetFirstEvent() != nullptr); }, "1"},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        std::string state, stack;
        ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Window().ExecuteCommand(c.command);
            s.Click(s.At(0, 0.5, c.step, c.staff));
            state = c.state(s.GetPiece());
            stack = s.Stack();
            RecordWindowUndo(trace, s);
        })) << c.command;
        EXPECT_EQ(state, c.expected) << c.command;
        EXPECT_EQ(trace.captions, c.caption) << c.command;
        EXPECT_EQ(trace.steps, 1) << c.command;
        EXPECT_EQ(stack.find("Selector"), std::string::npos) << c.command << ": " << stack;
        EXPECT_NE(trace.after, trace.before) << c.command;
        SCOPED_TRACE(c.command);
        if (std::string(c.command) != "PushStaffUpShifter") {
            ExpectUndoAndRedoExact(trace);
        } else {
            // The transposed staff's redo gives the same score; its bytes keep
            // state the layout renews.
            EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore);
            EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
        }
    }
}

TEST_F(StaffToolsTest, TheDeleterStaysWithMultiClickToolsOrAfterRAndEndsWithEsc)
{
    std::string afterTwo, afterEsc;
    int staves = 0;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushStaffDeleter");
        s.Key(Qt::Key_R);
        s.Click(s.At(0, 0.5, 6, 2));
        s.Click(s.At(0, 0.5, 6, 1));
        staves = s.GetPiece().NumStaves();
        afterTwo = s.Stack();
        s.Key(Qt::Key_Escape);
        afterEsc = s.Stack();
    }));
    EXPECT_EQ(staves, 1);
    EXPECT_NE(afterTwo.find("TStaffSelector"), std::string::npos) << afterTwo;
    EXPECT_EQ(afterEsc.find("TStaffSelector"), std::string::npos) << afterEsc;
}

TEST_F(StaffToolsTest, SelectorsSelectWithoutAnUndoStep)
{
    bool block = false, events = false;
    int steps = -1;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        TheUndoManager().Clear();
        s.Window().ExecuteCommand("PushStaffSelector");
        s.Click(s.At(0, 0.5, 6, 0));
        block = s.GetPiece().HasBlockSelection();
        s.Window().ExecuteCommand("PushVoiceSelector");
        s.Click(s.At(0, 0.5, 6, 0));
        events = s.GetPiece().HasObjectSelection() && !s.GetPiece().HasBlockSelection();
        steps = TheUndoManager().UndoCount();
    }));
    EXPECT_TRUE(block);
    EXPECT_TRUE(events);
    EXPECT_EQ(steps, 0);
}

TEST_F(StaffToolsTest, CombiningStavesOfDifferentTypesIsRefusedWithAMessage)
{
    std::vector<std::string> boxes;
    int staves = 0;
    ASSERT_TRUE(Run(kThreeStaves, [&](ScoreSession& s) {
        s.GetPiece().GetStaff(1)->_type = 1;
        _ui.boxes.clear();
        s.Window().ExecuteCommand("PushStaffCombiner");
        s.Click(s.At(0, 0.5, 6, 1));
        staves = s.GetPiece().NumStaves();
        boxes = _ui.boxes;
    }));
    EXPECT_EQ(staves, 3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Staves have different type"), std::string::npos) << boxes[0];
}
