// ToolProtocolTest.cpp: the tool protocol through the real score window: the
// factory turns a click's request into a tool on the stack, the base tool's
// Ctrl double tap and its anchor search, the click swallower, a tool's
// pending undo step, and the result helpers.
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/BaseTool.h"
#include "tools/ClickSearch.h"
#include "tools/ClickTools.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Voice.h"

#include <QTest>

#include <gtest/gtest.h>

// A selector in place of the real one.
class ProtocolProbeSelector : public Tool
{
public:
    using Tool::Tool;
};

// A tool that takes the whole gesture.
class ProtocolProbeTool : public Tool
{
public:
    using Tool::Tool;
    void OnLButtonDown(ToolResult& r, ClickInfo&, unsigned) override { r.SetPush(this); }
    void OnLButtonUp(ToolResult& r, ClickInfo&, unsigned) override { r.SetPop(); }
};

namespace {


// Puts makers of the test into the program's factory for one test.
class ScopedMaker
{
public:
    ScopedMaker() : _saved(TheToolFactory()) {}
    ~ScopedMaker() { TheToolFactory() = _saved; }

private:
    ToolFactory _saved;
};

class ToolProtocolTest : public ToolWindowFixture
{
};

} // namespace

TEST_F(ToolProtocolTest, AStaffClickBecomesTheToolItsGroupRegisteredWithDocumentAndWindow)
{
    ScopedMaker keep;
    ProtocolProbeTool* made = nullptr;
    TheToolFactory().Register(SystemToolRequest::kStaffObjects, [&](const SystemToolRequest& request, ToolContext&) {
        EXPECT_EQ(request.bar, 1);
        made = new ProtocolProbeTool(nullptr);
        return made;
    });
    std::string during, after;
    Doc* madeDoc = nullptr;
    ToolHost* madeHost = nullptr;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
        const QPoint p = s.At(1, 0.5, 4);
        s.Press(p);
        during = s.Stack();
        if (auto* standIn = dynamic_cast<TRequestedTool*>(s.Score().GetCurrentTool()))
            during += " " + standIn->RequestName();
        if (made) {
            madeDoc = made->_pDoc;
            madeHost = made->_pHost;
        }
        s.Release(p);
        after = s.Stack();
        EXPECT_EQ(madeDoc, &s.GetDoc());
        EXPECT_EQ(madeHost, static_cast<ToolHost*>(&s.Score()));
    }));
    EXPECT_EQ(during, "Tool => ProtocolProbeTool  Stack=[ProtocolProbeTool, TNoteTool]");
    EXPECT_EQ(after, "Tool => TNoteTool  Stack=[TNoteTool]");
}

TEST_F(ToolProtocolTest, CtrlTwiceWithin269MsSwitchesTheSelectionModeAndPushesTheSelector)
{
    ScopedMaker keep;
    TheToolFactory().RegisterNamed("CombiSelector", [](ToolContext& c) -> Tool* { return new ProtocolProbeSelector(c.doc); });
    struct Case
    {
        uint32_t gap;
        int modeAfter;
    };
    for (const Case& c : {Case{269, 1}, Case{270, 0}}) {
        SelectionMode::_mode = 0;
        ScopedToolClock clock(5000);
        std::vector<std::string> stacks;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            s.KeyDown(Qt::Key_Control);
            stacks.push_back(s.Stack());
            s.Score().PopTool();
            clock.Advance(c.gap);
            s.KeyDown(Qt::Key_Control);
            stacks.push_back(s.Stack());
        }));
        EXPECT_EQ(SelectionMode::_mode, c.modeAfter) << c.gap;
        EXPECT_EQ(stacks, (std::vector<std::string>(2, "Tool => ProtocolProbeSelector  Stack=[ProtocolProbeSelector(prev=TNoteTool), TNoteTool]")));
    }
    SelectionMode::_mode = 0;
}

TEST_F(ToolProtocolTest, CtrlWithoutAnActivePieceSwitchesTheModeButPushesNothing)
{
    ScopedMaker keep;
    TheToolFactory().RegisterNamed("CombiSelector", [](ToolContext& c) -> Tool* { return new ProtocolProbeSelector(c.doc); });
    ScopedToolClock clock;
    SelectionMode::_mode = 0;
    TPageClickTool tool(nullptr);
    ToolResult first, second;
    tool.OnKeyDown(first, 17, 0);
    clock.Advance(100);
    tool.OnKeyDown(second, 17, 0);
    EXPECT_EQ(SelectionMode::_mode, 1);
    EXPECT_FALSE(second.handled);
    EXPECT_EQ(second.object, nullptr);
    SelectionMode::_mode = 0;
}

TEST_F(ToolProtocolTest, TheNullToolSwallowsOnePressUntilItsRelease)
{
    ToolResult press, again, release;
    ClickInfo click(nullptr, 0, 0);
    auto* tool = new TNullTool(true, true);
    tool->OnLButtonDown(press, click, 0);
    EXPECT_EQ(press.action, ToolResult::kPush);
    EXPECT_EQ(press.ActionTool(), tool);
    EXPECT_TRUE(press.handled);
    EXPECT_TRUE(press.redraw);
    EXPECT_EQ(press.updateLevel, 1);
    tool->OnLButtonDown(again, click, 0);
    EXPECT_FALSE(again.handled);
    EXPECT_EQ(again.action, ToolResult::kNone);
    tool->OnLButtonUp(release, click, 0);
    EXPECT_EQ(release.action, ToolResult::kPop);
    delete tool;
}

TEST_F(ToolProtocolTest, TheAnchorSearchFindsNotesAndStavesOrSaysWhyNot)
{
    std::vector<std::string> problems;
    std::vector<bool> found;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        BaseTool& base = dynamic_cast<BaseTool&>(*s.Score().GetBaseTool());
        auto clickAt = [&](QPoint p) {
            ClickInfo click(&s.GetDoc(), p.x(), p.y());
            s.Score().ClientToDoc(click);
            click._tolerance4 = std::max(click._tolerance4, 1);
            return click;
        };
        ClickInfo onNote = clickAt(s.AtEvent(0, 1, 4));
        found.push_back(base.FindAnchor(onNote, 0));
        EXPECT_NE(onNote._hitEvent, nullptr);
        ClickInfo far = clickAt(s.At(0, 0.5, 40));
        found.push_back(base.FindAnchor(far, 0));
        ClickInfo staff = clickAt(s.At(1, 0.5, 4));
        found.push_back(base.FindAnchor(staff, 2));
        EXPECT_EQ(staff._anchorKind, 1);
        ClickInfo farStaff = clickAt(s.At(1, 0.5, 40));
        found.push_back(base.FindAnchor(farStaff, 3));
        ClickInfo none = clickAt(QPoint(1, 1));
        found.push_back(base.FindAnchor(none, 4));
        found.push_back(base.FindAnchor(none, 7));
        problems = _problems.Messages();
    }));
    EXPECT_EQ(found, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "You did not click next to a note/rest.\nTavrin cannot set the anchor.",
                            "You did not click next to a staff.\nTavrin cannot set the anchor."}));
}

TEST_F(ToolProtocolTest, APendingUndoStepIsRecordedWhenTheToolGoesUnlessDiscarded)
{
    std::vector<int> counts;
    std::string names;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        Voice* voice = s.GetPiece().GetVoice(0);
        {
            Tool tool(&s.GetDoc());
            tool.PendingCommand().BeginVoiceWrap(voice, "Change pitch");
            voice->StepNoteValue(voice->GetFirstEvent(), 1);
        }
        counts.push_back(TheUndoManager().UndoCount());
        {
            Tool tool(&s.GetDoc());
            tool.PendingCommand().BeginVoiceWrap(voice, "Change pitch");
            tool.DiscardCommand();
            EXPECT_FALSE(tool.HasPendingCommand());
        }
        counts.push_back(TheUndoManager().UndoCount());
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    EXPECT_EQ(names, "Change pitch");
}

TEST(ToolResultHelpers, ActionsMarkTheResultHandledAndLeaveUpdateAndRedraw)
{
    Tool tool(nullptr);
    ToolResult r = ToolResult::WithCursor(32001);
    r.updateLevel = 2;
    r.SetReplace(&tool);
    EXPECT_EQ(r.action, ToolResult::kReplace);
    EXPECT_EQ(r.ActionTool(), &tool);
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.updateLevel, 2);
    EXPECT_EQ(r.cursorId, 32001);
    EXPECT_FALSE(r.redraw);
    r.SetPop();
    EXPECT_EQ(r.ActionTool(), nullptr);
    EXPECT_EQ(ToolResult::Empty(true).action, ToolResult::kPop);
    EXPECT_FALSE(ToolResult::Empty(true).handled);
    const ToolResult push = ToolResult::MakePush(&tool);
    EXPECT_EQ(push.action, ToolResult::kPush);
    EXPECT_FALSE(push.redraw);
}

TEST(ToolClockTest, AnInstalledClockIsReadAndTheMonotonicClockComesBack)
{
    {
        ScopedToolClock clock(42);
        EXPECT_EQ(ToolTicks(), 42u);
        clock.Advance(70);
        EXPECT_EQ(ToolTicks(), 112u);
        Tool tool(nullptr);
        EXPECT_EQ(tool._creationTick, 112u);
    }
    const uint32_t a = ToolTicks();
    const uint32_t b = ToolTicks();
    EXPECT_LE(a, b);
}
