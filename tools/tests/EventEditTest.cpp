// EventEditTest.cpp: events deleted by the right button and moved by drags
// in the score window; each edit one undo step, undone and redone.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/EventEditTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

class EventEditTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TEventShifter::_freeMove = false;
        TEventShifter::_shiftMode = 0;
        ToolWindowFixture::TearDown();
    }
};

int EventsInBar(Piece& piece, int bar)
{
    return piece.GetVoice(0)->GetBarRecord(bar)._count;
}

} // namespace

TEST_F(EventEditTest, ARightClickOnANoteDeletesItWhenQuickDeleteDiffersFromShift)
{
    struct Case
    {
        const char* what;
        bool quickDelete;
        bool shift;
        int left;
        const char* names;
    };
    const Case cases[] = {
        {"quickDelete off, Shift: deleted", false, true, 3, "Delete note/rest"},
        {"quickDelete on, no Shift: deleted", true, false, 3, "Delete note/rest"},
        {"quickDelete off, no Shift: the popup's, nothing deleted", false, false, 4, ""},
    };
    for (const Case& c : cases) {
        int left = -1;
        std::string names, stack;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            AppSettings::_quickDelete = c.quickDelete;
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            _ui.shift = c.shift;
            const Qt::KeyboardModifiers keys = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
            const QPoint p = s.AtEvent(0, 2, 7, s.EventAt(0, 2)->GetFullRightWidth() / 3);
            if (c.left == 4)
                AnswerNextMenu("");   // the note popup's menu, dismissed
            s.Press(p, Qt::RightButton, keys);
            stack = s.Stack();
            s.Release(p, Qt::RightButton, keys);
            _ui.shift = false;
            left = EventsInBar(s.GetPiece(), 0);
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
            AppSettings::_quickDelete = false;
        })) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(stack, c.left == 3 ? "Tool => TEventRemover  Stack=[TEventRemover, TNoteTool]"
                                     : "Tool => TNotePopup  Stack=[TNotePopup, TNoteTool]")
            << c.what;
        if (*c.names)
            EXPECT_TRUE(trip.Holds()) << c.what;
    }
}

TEST_F(EventEditTest, ARestDraggedByTheMouseOrEditedByKeysIsOneShiftRestStep)
{
    struct Case
    {
        const char* what;
        int toStep;
        std::vector<Qt::Key> keys;
        const char* names;
    };
    const Case cases[] = {
        {"dragged two lines", 6, {}, "Shift rest"},
        {"pressed and released", 4, {}, ""},
        {"W key without a move", 4, {Qt::Key_W}, "Shift rest"},
    };
    for (const Case& c : cases) {
        std::string names, during;
        int user = -99, nominal = -1, afterKeys = -99;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"p p p p"}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            Event* rest = s.EventAt(0, 1);
            const int inside = rest->GetFullRightWidth() / 3;
            s.Press(s.AtEvent(0, 1, 4, inside));
            during = s.Stack();
            for (Qt::Key key : c.keys)
                s.KeyDown(key);
            afterKeys = s.EventAt(0, 1)->GetYUser();
            s.Move(s.AtEvent(0, 1, c.toStep, inside));
            s.Release(s.AtEvent(0, 1, c.toStep, inside));
            user = s.EventAt(0, 1)->GetYUser();
            nominal = s.EventAt(0, 1)->_noteValue._nominalValue;
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
        })) << c.what;
        EXPECT_EQ(during, "Tool => TRestShifter  Stack=[TRestShifter, TNoteTool]") << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(user, c.toStep - 4) << c.what << " after keys " << afterKeys;
        EXPECT_EQ(nominal, c.keys.empty() ? 5 : 6) << c.what;
        if (*c.names)
            EXPECT_TRUE(trip.Holds()) << c.what;
    }
}

TEST_F(EventEditTest, WithShiftHeldANoteIsDraggedSidewaysAsOneMoveStep)
{
    std::string names, during;
    int shift = 0;
    UndoRoundTrip trip;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        trip.before = DocBytes(s.GetDoc());
        _ui.shift = true;
        s.KeyDown(Qt::Key_Shift);
        const int onHead = s.EventAt(0, 1)->GetFullRightWidth() / 3;
        s.Press(s.AtEvent(0, 1, 6, onHead), Qt::LeftButton, Qt::ShiftModifier);
        during = s.Stack();
        s.KeyDown(Qt::Key_Q, Qt::ShiftModifier);   // free move
        s.Move(s.AtEvent(0, 1, 6, onHead + 200), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(s.AtEvent(0, 1, 6, onHead + 200), Qt::LeftButton, Qt::ShiftModifier);
        _ui.shift = false;
        s.KeyUp(Qt::Key_Shift);
        shift = s.EventAt(0, 1)->_dxUser;
        names = TheUndoManager().GetUndoNames();
        trip.after = DocBytes(s.GetDoc());
        TheUndoManager().Undo();
        trip.undone = DocBytes(s.GetDoc());
        TheUndoManager().Redo();
        trip.redone = DocBytes(s.GetDoc());
    }));
    EXPECT_EQ(during, "Tool => TEventShifter  Stack=[TEventShifter, TShifter(prev=TNoteTool), TNoteTool]");
    EXPECT_NEAR(shift, 200, 20);
    EXPECT_EQ(names, "Move note/rest");
    EXPECT_TRUE(trip.Holds());
}
