// ColorShapePopupTest.cpp: the colour mark's menu, pushed by a right press in
// the score window and answered through the real menu: each entry one undo
// step of its own that undo and redo restore exactly; the settings dialog
// cancelled leaves none.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffColorShapes.h"
#include "layout/shapes/AnchoredShapes.h"
#include "tools/ColorShapePopup.h"
#include "tools/LinePopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const char* const kColorShapeTwoStaves = "Music\nSet title \"Probe\"\nStaff\nStaff\n"
                                         "Voice\n Time{4/4} c d e f |\nEnd\nVoice\n Time{4/4} g a b c' |\nEnd\nEnd\n";

EventShape* ColorShapeOf(Event& event)
{
    for (EventAddition* a : event._additions)
        if (auto* shape = dynamic_cast<EventShape*>(a))
            return shape;
    return nullptr;
}

class ColorShapePopupTest : public ToolWindowFixture
{
protected:
    EditTrace Choose(const QString& entry, const std::function<void(Piece&)>& check, const char* button = nullptr)
    {
        EditTrace trace;
        EXPECT_TRUE(Run(kColorShapeTwoStaves, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            for (MasterStaff* staff : piece._staves) {
                staff->_colorShapes.owner = staff;
                staff->_colorShapes.actionMode = 3;
                RefreshColorShapes(*staff);
            }
            piece._staves[0]->_colorShapes.colors[0] = 0x123456;
            s.GetDoc().Reformat();
            Event* event = piece.GetVoice(0)->GetFirstEvent();
            EventShape* shape = ColorShapeOf(*event);
            ASSERT_NE(shape, nullptr);
            ASSERT_TRUE(TColorShapePopup::IsColorShape(*event, *shape));
            HandOutTool base(&s.GetDoc(), [&](ClickInfo&, unsigned) -> Tool* {
                ShapeTool answer;
                answer.kind = ShapeTool::kPopup;
                return CreateEventShapePopup(answer, &s.GetDoc(), event, shape);
            });
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            if (button)
                AnswerNextDialog(button);
            AnswerNextMenu(entry);
            const QPoint p = s.AtEvent(0, 0, 4);
            s.Press(p, Qt::RightButton);
            s.Release(p, Qt::RightButton);
            check(s.GetPiece());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            s.Score().SetBaseTool(old);
        }));
        return trace;
    }
};

TEST_F(ColorShapePopupTest, TheColoursGoToEveryStaffWithColourMarksAsOneStep)
{
    const EditTrace trace = Choose("Transfer colors to whole Document", [](Piece& piece) {
        EXPECT_EQ(piece._staves[1]->_colorShapes.colors[0], 0x123456u);
    });
    EXPECT_EQ(trace.captions, "Transfer colors to whole Document");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(ColorShapePopupTest, HidingTheNotesAndLinesIsOneStepAndTheSettingsCancelledNone)
{
    const EditTrace hidden = Choose("Hide notes and stafflines", [](Piece& piece) {
        EXPECT_TRUE(TColorShapePopup::NotesHidden(*piece._staves[0]));
    });
    EXPECT_EQ(hidden.captions, "Hide notes and stafflines");
    ExpectUndoAndRedoExact(hidden);
    const EditTrace cancelled = Choose("Properties...", [](Piece&) {}, "Cancel");
    EXPECT_EQ(cancelled.captions, "");
    EXPECT_EQ(cancelled.after, cancelled.before);
}

} // namespace
