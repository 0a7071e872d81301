// LyricsToolsTest.cpp: lyrics typed with the lyrics tool in the score window:
// syllable by syllable from note to note, one undo step per syllable.
#include "tools/LyricsTools.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/undo/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "voices/Event.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LyricsToolsTest : public ToolWindowFixture
{
protected:
    // Types `text` with the lyrics tool from the first note on; the syllables
    // of line 0 of bar 0's four notes and the stack and the steps after it.
    struct Typed
    {
        std::vector<std::string> syllables;
        std::string stack;
        int steps = 0;
        std::string undoneFirst;
    };
    Typed TypeLyrics(const char* text)
    {
        Typed out;
        const bool looked = Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            TheUndoManager().Clear();
            std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("LyricsTool", &doc));
            s.Score().SetBaseTool(tool.get());
            Event* first = s.EventAt(0, 0);
            // Under the staff, where the lyrics go.
            s.Click(s.AtBar(0, first->_xPos + first->_xShift + first->_dxUser, 400));
            QTest::keyClicks(s.Widget(), text);
            out.stack = s.Stack();
            QTest::keyClick(s.Widget(), Qt::Key_Return);
            QApplication::processEvents();
            for (int i = 0; i < 4; ++i)
                out.syllables.push_back(s.EventAt(0, i)->GetLyricText(0));
            out.steps = TheUndoManager().UndoCount();
            while (TheUndoManager().UndoCount() > 0)
                TheUndoManager().Undo();
            out.undoneFirst = s.EventAt(0, 0)->GetLyricText(0);
            s.Score().ClearBaseTool();
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

} // namespace

TEST_F(LyricsToolsTest, HyphensAndSpacesMoveFromNoteToNoteOneStepPerSyllable)
{
    const Typed out = TypeLyrics("Hal-le-lu ja");
    EXPECT_EQ(out.syllables, (std::vector<std::string>{"Hal-", "le-", "lu", "ja"}));
    EXPECT_EQ(out.stack, "Tool => TLyricEditor  Stack=[TLyricEditor, TLyricsTool]");
    EXPECT_EQ(out.steps, 4);
    EXPECT_EQ(out.undoneFirst, "");
}

TEST_F(LyricsToolsTest, SpaceAtTheEndOfASyllableAddsNoBlank)
{
    const Typed out = TypeLyrics("a b");
    EXPECT_EQ(out.syllables[0], "a");
    EXPECT_EQ(out.syllables[1], "b");
}
