// TextPopupsTest.cpp: the menu of a note text reached by a right click in the
// score window: deleting the text, turning it into a heading or a chord
// symbol, each one undo step undone and redone byte for byte.
#include "tools/TextPopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/ChordTable.h"
#include "testing/Golden.h"
#include "text/TextObject.h"
#include "voices/Event.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string TextPopupScore(const char* text, bool composer = false)
{
    std::string score = VoiceScore({std::string("Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{") + text + "} c d e f"});
    if (composer)
        score.insert(score.find("Set title"), "Set composer \"Anon\"\n");
    return score;
}

class TextPopupsTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }

    // Right-clicks the note text of the first note and answers its menu with `entry`.
    EditTrace Choose(const std::string& score, const char* entry, QStringList* labels = nullptr,
                     std::string* stack = nullptr, const std::function<void(ScoreSession&)>& look = {})
    {
        EditTrace out;
        const bool looked = Run(score, [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            TheUndoManager().Clear();
            out.before = s.Oxel();
            out.bytesBefore = DocBytes(doc);
            const QPoint at = s.AtAttachment(0, 0);
            AnswerNextMenu(entry, labels);
            s.Press(at, Qt::RightButton);
            if (stack)
                *stack = s.Stack();
            s.Release(at, Qt::RightButton);
            QApplication::processEvents();
            if (look)
                look(s);
            RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

} // namespace

TEST_F(TextPopupsTest, TheMenuOfANoteText)
{
    QStringList labels;
    std::string stack;
    const EditTrace out = Choose(TextPopupScore("abc"), "", &labels, &stack);
    EXPECT_EQ(stack, "Tool => TTextChanger  Stack=[TTextChanger, TNoteTool]");
    ASSERT_GE(labels.size(), 8);
    EXPECT_EQ(labels.value(0).toStdString(), "Delete text");
    EXPECT_EQ(labels.value(1).toStdString(), "Title");
    EXPECT_EQ(labels.value(5).toStdString(), "Copyright");
    EXPECT_TRUE(labels.contains("Setup textstyle..."));
    EXPECT_TRUE(labels.contains("Mache zu Akkord"));
    EXPECT_FALSE(labels.contains("Properties..."));
    EXPECT_FALSE(labels.contains("Action"));
    EXPECT_EQ(out.steps, 0);
}

TEST_F(TextPopupsTest, DeleteAndChangesOfType)
{
    struct Case
    {
        const char* entry;
        bool composer;
        const char* caption;
        const char* gone;      // what the Oxel no longer holds
        const char* added;     // what it holds afterwards
    };
    const Case cases[] = {
        {"Delete text", false, "Delete text", "Eventtext", ""},
        {"Composer", false, "Change text to other type", "Eventtext", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const EditTrace out = Choose(TextPopupScore("abc", c.composer), c.entry);
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_EQ(out.steps, 1);
        EXPECT_EQ(out.after.find(c.gone), std::string::npos) << VoicePart(out.after);
        EXPECT_NE(out.after.find(c.added), std::string::npos) << out.after;
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TextPopupsTest, ANoteTextThatNamesAChordBecomesAChordSymbol)
{
    const EditTrace chord = Choose(TextPopupScore("Am7"), "Mache zu Akkord");
    EXPECT_EQ(chord.captions, "Change text to chordsymbol");
    EXPECT_EQ(chord.after.find("Eventtext"), std::string::npos) << VoicePart(chord.after);
    EXPECT_NE(chord.after.find("C{Am7}"), std::string::npos) << VoicePart(chord.after);
    EXPECT_TRUE(chord.undone == chord.before) << FirstDifference(chord.undone, chord.before);
    EXPECT_TRUE(chord.bytesUndone == chord.bytesBefore);
    EXPECT_TRUE(chord.redone == chord.after) << FirstDifference(chord.redone, chord.after);
}
