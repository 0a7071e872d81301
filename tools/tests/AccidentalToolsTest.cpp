// AccidentalToolsTest.cpp: accidentals added, changed, deleted and moved by
// clicks left of a head in the score window.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/AccidentalTools.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

namespace {

class AccidentalToolsTest : public ToolWindowFixture
{
};

int AccidentalOf(ScoreSession& s)
{
    return dynamic_cast<SONote*>(s.EventAt(0, 1))->GetNote(0)._acc;
}

} // namespace

TEST_F(AccidentalToolsTest, ClicksBesideAHeadAddASharpAndStepItOnEachRelease)
{
    std::vector<int> codes;
    std::string names;
    UndoRoundTrip trip;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        AppSettings::_smartAccidentals = false;
        TheUndoManager().Clear();
        const int beside = -s.EventAt(0, 1)->GetFullRightWidth() / 3;
        for (int i = 0; i < 6; ++i) {
            trip.before = DocBytes(s.GetDoc());
            s.Click(s.AtEvent(0, 1, 6, beside));
            codes.push_back(AccidentalOf(s));
        }
        names = TheUndoManager().GetUndoNames();
        trip.after = DocBytes(s.GetDoc());
        TheUndoManager().Undo();
        trip.undone = DocBytes(s.GetDoc());
        TheUndoManager().Redo();
        trip.redone = DocBytes(s.GetDoc());
        AppSettings::_smartAccidentals = true;
    }));
    EXPECT_EQ(codes, (std::vector<int>{2, 4, 1, 3, 5, 2}));
    EXPECT_EQ(names, "Change accidental|Change accidental|Change accidental|Change accidental|Change "
                     "accidental|Add accidental");
    EXPECT_TRUE(trip.Holds()) << (trip.before != trip.after) << (trip.undone == trip.before)
                              << (trip.redone == trip.after);
}

TEST_F(AccidentalToolsTest, KeysWhileHeldEditTheAccidentalAndTheReleaseLeavesIt)
{
    int code = -1;
    std::string names;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        AppSettings::_smartAccidentals = false;
        const int beside = -s.EventAt(0, 1)->GetFullRightWidth() / 3;
        s.Click(s.AtEvent(0, 1, 6, beside));
        TheUndoManager().Clear();
        s.Press(s.AtEvent(0, 1, 6, beside));
        s.KeyDown(Qt::Key_W);
        s.KeyDown(Qt::Key_W);
        s.Release(s.AtEvent(0, 1, 6, beside));
        code = AccidentalOf(s);
        names = TheUndoManager().GetUndoNames();
        AppSettings::_smartAccidentals = true;
    }));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(names, "Change accidental|Change accidental");
}

TEST_F(AccidentalToolsTest, ShiftRightClickDeletesAndAShiftDragMovesTheAccidental)
{
    int shiftBefore = 0, shiftAfter = 0, codeAfter = -1;
    std::string names;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        AppSettings::_smartAccidentals = false;
        const int beside = -s.EventAt(0, 1)->GetFullRightWidth() / 3;
        s.Click(s.AtEvent(0, 1, 6, beside));
        TheUndoManager().Clear();
        auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
        shiftBefore = chord->GetNote(0)._accShift;
        _ui.shift = true;
        s.KeyDown(Qt::Key_Shift);
        s.Press(s.AtEvent(0, 1, 6, beside), Qt::LeftButton, Qt::ShiftModifier);
        s.Move(s.AtEvent(0, 1, 6, beside - 300), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(s.AtEvent(0, 1, 6, beside - 300), Qt::LeftButton, Qt::ShiftModifier);
        shiftAfter = dynamic_cast<SONote*>(s.EventAt(0, 1))->GetNote(0)._accShift;
        s.Press(s.AtEvent(0, 1, 6, beside), Qt::RightButton, Qt::ShiftModifier);
        s.Release(s.AtEvent(0, 1, 6, beside), Qt::RightButton, Qt::ShiftModifier);
        _ui.shift = false;
        s.KeyUp(Qt::Key_Shift);
        codeAfter = AccidentalOf(s);
        names = TheUndoManager().GetUndoNames();
        AppSettings::_smartAccidentals = true;
    }));
    EXPECT_NEAR(shiftAfter - shiftBefore, -300, 20);
    EXPECT_EQ(codeAfter, 0);
    EXPECT_EQ(names, "Delete accidental|Move accidental");
}
