// WedgeSlurPopupsTest.cpp: the context menus of a wedge and of a slur, pushed
// by a right press in the score window and answered through the real menu;
// each change one undo step that undo and redo restore exactly, and the
// property dialogs cancelled or left unchanged leave no step.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "notation/SymbolTools.h"
#include "tools/ToolFactory.h"
#include "tools/WedgeSlurPopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class WedgeSlurPopupsTest : public ToolWindowFixture
{
protected:
    // A slur or a wedge over the first notes, then the menu entry chosen
    // on it (and the dialog it opens answered with `button`).
    EditTrace Choose(bool slur, const QString& entry, const std::function<void(SpannedObject*)>& check,
                     std::string* stack = nullptr, const char* button = nullptr)
    {
        EditTrace trace;
        // Read from Oxel, as a saved score brings them.
        EXPECT_TRUE(Run(VoiceScore({slur ? "(c d )e f" : "Cresc c d EndCresc e f", "g a b c"}), [&](ScoreSession& s) {
            Voice* voice = s.GetPiece().GetVoice(0);
            ASSERT_EQ(voice->_spans.size(), 1u);
            SpannedObject* span = voice->_spans.front();
            HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
                SymbolToolRequest request;
                request.kind = SymbolToolRequest::kClickResponder;
                request.holder = span;
                ToolContext context{&s.GetDoc(), &click, keys, nullptr};
                return TheToolFactory().Create(request, context);
            });
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            if (button)
                AnswerNextDialog(button);
            AnswerNextMenu(entry);
            const QPoint p = s.AtEvent(0, 1, 4);
            s.Press(p, Qt::RightButton);
            if (stack)
                *stack = s.Stack();
            s.Release(p, Qt::RightButton);
            check(voice->_spans.empty() ? nullptr : voice->_spans.front());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            s.Score().SetBaseTool(old);
        }));
        return trace;
    }
};

TEST_F(WedgeSlurPopupsTest, TheWedgesMenuDeletesAndFlipsItAsOneStepEach)
{
    std::string stack;
    const EditTrace flipped = Choose(
        false, "Flip",
        [](SpannedObject* span) {
            auto* wedge = dynamic_cast<Crescendo*>(span);
            ASSERT_NE(wedge, nullptr);
            EXPECT_EQ(wedge->_direction, 1);
        },
        &stack);
    EXPECT_EQ(stack, "Tool => TWedgePopup  Stack=[TWedgePopup, HandOutTool]");
    EXPECT_EQ(flipped.captions, "Change wedge");
    EXPECT_EQ(flipped.steps, 1);
    ExpectUndoAndRedoExact(flipped);

    const EditTrace deleted = Choose(false, "Delete", [](SpannedObject* span) { EXPECT_EQ(span, nullptr); });
    EXPECT_EQ(deleted.captions, "Delete wedge");
    ExpectUndoAndRedoExact(deleted);
}

TEST_F(WedgeSlurPopupsTest, TheWedgesPropertiesOpenItsDialogWhichLeavesNoStepWhenCancelledOrUnchanged)
{
    for (const char* button : {"Cancel", "OK"}) {
        const EditTrace trace = Choose(
            false, "Properties...", [](SpannedObject* span) { EXPECT_NE(span, nullptr); }, nullptr, button);
        EXPECT_EQ(trace.captions, "") << button;
        EXPECT_EQ(trace.after, trace.before) << button;
    }
}

TEST_F(WedgeSlurPopupsTest, TheSlursMenuSetsItsStyleAndPositionOrDeletesIt)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        int style;
        int dir;   // kAnyDirection: the one the layout chose
    };
    constexpr int kAnyDirection = 99;
    const Case cases[] = {
        {"dotted", "Change slur", Slur::DOTTED, kAnyDirection},
        {"dashed", "Change slur", Slur::DASHED, kAnyDirection},
        {"above", "Change slur", Slur::SOLID, 2},
        {"below", "Change slur", Slur::SOLID, -2},
    };
    for (const Case& c : cases) {
        const EditTrace trace = Choose(true, c.entry, [&](SpannedObject* span) {
            auto* slur = dynamic_cast<Slur*>(span);
            ASSERT_NE(slur, nullptr);
            EXPECT_EQ(slur->_style, c.style) << c.entry;
            if (c.dir != kAnyDirection) {
                EXPECT_EQ(slur->_dir, c.dir) << c.entry;
            }
        });
        EXPECT_EQ(trace.captions, c.caption) << c.entry;
        EXPECT_EQ(trace.steps, 1) << c.entry;
        ExpectUndoAndRedoExact(trace);
    }
    const EditTrace deleted = Choose(true, "Delete slur", [](SpannedObject* span) { EXPECT_EQ(span, nullptr); });
    EXPECT_EQ(deleted.captions, "Delete slur");
    ExpectUndoAndRedoExact(deleted);
    const EditTrace cancelled =
        Choose(true, "Properties...", [](SpannedObject* span) { EXPECT_NE(span, nullptr); }, nullptr, "Cancel");
    EXPECT_EQ(cancelled.captions, "");
    EXPECT_EQ(cancelled.after, cancelled.before);
}

} // namespace
