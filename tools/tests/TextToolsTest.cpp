// TextToolsTest.cpp: a note's text taken with the mouse in the score window:
// a plain click opens the in-place editor, a drag moves the text; each is one
// undo step that undo and redo take back and give again byte for byte.
#include "tools/TextEditor.h"
#include "tools/TextTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/undo/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "text/EventText.h"
#include "voices/Event.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string NoteTextScore()
{
    return VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{abc} c d e f", "c d e f"});
}

class TextToolsTest : public ToolWindowFixture
{
};

} // namespace

TEST_F(TextToolsTest, APlainClickOnANoteTextOpensTheEditorAndTypingIsOneEditTextStep)
{
    EditTrace out;
    std::string during, after;
    ASSERT_TRUE(Run(NoteTextScore(), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        const QPoint at = s.AtAttachment(0, 0);
        s.Click(at);
        during = s.Stack();
        QTest::keyClick(s.Widget(), Qt::Key_End);
        QTest::keyClicks(s.Widget(), "xy");
        s.Click(s.At(1, 0.5, 4));
        QApplication::processEvents();
        after = s.Stack();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(during, "Tool => TTextEditor  Stack=[TTextEditor, TNoteTool]");
    EXPECT_EQ(after, "Tool => TNoteTool  Stack=[TNoteTool]");
    EXPECT_NE(out.after.find("{abcxy}"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Edit text");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

TEST_F(TextToolsTest, DraggingANoteTextMovesItAsOneMoveTextStep)
{
    EditTrace out;
    std::string during;
    ASSERT_TRUE(Run(NoteTextScore(), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        const QPoint at = s.AtAttachment(0, 0);
        s.Press(at);
        during = s.Stack();
        s.Move(at + QPoint(0, 10));
        s.Move(at + QPoint(0, 25));
        s.Release(at + QPoint(0, 25));
        QApplication::processEvents();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(during, "Tool => TTextMover  Stack=[TTextMover, TNoteTool]");
    EXPECT_NE(out.before.find("y=800 "), std::string::npos);
    EXPECT_EQ(out.after.find("y=800 "), std::string::npos) << VoicePart(out.after);
    EXPECT_NE(out.after.find("{abc}"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Move Text");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}
