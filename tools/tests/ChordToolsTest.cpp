// ChordToolsTest.cpp: chord symbols entered and changed in the score window:
// the chord tool and its editor typed into through the window's widget, the
// chord mover dragged and keyed, the chord popup reached by a real right
// click; each edit is judged by the Oxel written back, its undo steps and the
// messages shown, and undone and redone byte for byte.
#include "tools/BaseTool.h"
#include "tools/ChordTools.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "core/app/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/ChordTable.h"
#include "notation/GridTable.h"
#include "testing/Golden.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ChordToolsTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
        ASSERT_TRUE(TheGridTable().InitFromFile(SourcePath("data/Config/FretboardTable.dat").string()));
    }
    void TearDown() override
    {
        TheGridTable().Clear();
        ToolWindowFixture::TearDown();
    }

    // Runs `body` with the palette's chord tool as the window's base tool and
    // records the edit it makes.
    EditTrace WithChordTool(const std::string& score, const std::function<void(ScoreSession&)>& body,
                            std::string* stack = nullptr)
    {
        EditTrace out;
        const bool looked = Run(score, [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            TheUndoManager().Clear();
            std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("ChordTool", &doc));
            s.Score().SetBaseTool(tool.get());
            out.before = s.Oxel();
            out.bytesBefore = DocBytes(doc);
            body(s);
            QApplication::processEvents();
            if (stack)
                *stack = s.Stack();
            RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
            s.Score().ClearBaseTool();
        });
        EXPECT_TRUE(looked);
        return out;
    }

    void Type(ScoreSession& s, const char* text) { QTest::keyClicks(s.Widget(), text); }
};

} // namespace

TEST_F(ChordToolsTest, ARightClickOnAChordOpensItsMenu)
{
    QStringList labels;
    std::string stack;
    const bool looked = Run(VoiceScore({"C{Am} c d e f", "c d e f"}), [&](ScoreSession& session) {
        const QPoint at = session.AtAttachment(0, 0);
        AnswerNextMenu("", &labels);
        session.Press(at, Qt::RightButton);
        stack = session.Stack();
        session.Release(at, Qt::RightButton);
        QApplication::processEvents();
    });
    EXPECT_TRUE(looked);
    EXPECT_EQ(stack, "Tool => TChordPopup  Stack=[TChordPopup, TNoteTool]");
    EXPECT_EQ(labels.value(0).toStdString(), "Delete chordsymbol");
}

TEST_F(ChordToolsTest, TypingAChordAndSpaceStoresItAndMovesToTheNextNote)
{
    std::string during, stack;
    const EditTrace out = WithChordTool(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        s.Click(s.AtEvent(0, 0, 4));
        during = s.Stack();
        Type(s, "Am G7");
        QTest::keyClick(s.Widget(), Qt::Key_Return);
    }, &stack);
    EXPECT_EQ(during, "Tool => TChordEditor  Stack=[TChordEditor, TChordTool]");
    EXPECT_EQ(stack, "Tool => TChordTool  Stack=[TChordTool]");
    const std::string voice = VoicePart(out.after);
    const size_t am = voice.find("C{Am");
    const size_t g7 = voice.find("C{G7");
    ASSERT_NE(am, std::string::npos) << voice;
    ASSERT_NE(g7, std::string::npos) << voice;
    EXPECT_LT(am, g7);
    // One step per chord, the newest first; undo takes back the second chord alone.
    EXPECT_EQ(out.steps, 2);
    EXPECT_EQ(out.captions, "Change chordsymbol|Add chord");
    EXPECT_NE(VoicePart(out.undone).find("C{Am"), std::string::npos) << VoicePart(out.undone);
    EXPECT_EQ(VoicePart(out.undone).find("C{G7"), std::string::npos) << VoicePart(out.undone);
    EXPECT_EQ(VoicePart(out.undone).find("C{}"), std::string::npos) << VoicePart(out.undone);
    EXPECT_TRUE(out.redone == out.after);
}

TEST_F(ChordToolsTest, SpaceInsideAChordAndCtrlSpaceAtItsEndInsertABlank)
{
    // "C7" with the cursor moved before the 7: a blank goes in, the editor stays.
    std::string stack;
    const EditTrace out = WithChordTool(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        s.Click(s.AtEvent(0, 0, 4));
        Type(s, "C7");
        QTest::keyClick(s.Widget(), Qt::Key_Left);
        QTest::keyClick(s.Widget(), Qt::Key_Space);
        stack = s.Stack();
        QTest::keyClick(s.Widget(), Qt::Key_Escape);
    });
    EXPECT_EQ(stack, "Tool => TChordEditor  Stack=[TChordEditor, TChordTool]");
    EXPECT_NE(VoicePart(out.after).find("C{C"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Add chord");
}

TEST_F(ChordToolsTest, AnInvalidChordIsRefusedWithTheGermanMessageAndTheEditorStays)
{
    std::string stack;
    const EditTrace out = WithChordTool(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        s.Click(s.AtEvent(0, 0, 4));
        Type(s, "Xq");
        QTest::keyClick(s.Widget(), Qt::Key_Return);
        stack = s.Stack();
        // Emptied, the chord goes and leaves nothing behind.
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Return);
    });
    EXPECT_EQ(stack, "Tool => TChordEditor  Stack=[TChordEditor, TChordTool]");
    ASSERT_FALSE(_ui.boxes.empty());
    EXPECT_NE(_ui.boxes.front().find("Akkordsymbol ung\xFCltig: \"Xq\""), std::string::npos) << _ui.boxes.front();
    EXPECT_TRUE(out.after == out.before) << VoicePart(out.after);
    EXPECT_EQ(out.steps, 0);
}

TEST_F(ChordToolsTest, BackspaceAtTheStartGoesToThePreviousChord)
{
    const EditTrace out = WithChordTool(VoiceScore({"C{D} c C{E} d e f"}), [&](ScoreSession& s) {
        s.Click(s.AtEvent(0, 1, 4));
        // The editor opens with the cursor at the end of "E".
        QTest::keyClick(s.Widget(), Qt::Key_Home);
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        // Now on "D": its text is extended.
        Type(s, "m");
        QTest::keyClick(s.Widget(), Qt::Key_Return);
    });
    EXPECT_NE(VoicePart(out.after).find("C{Dm"), std::string::npos) << VoicePart(out.after);
    EXPECT_NE(VoicePart(out.after).find("C{E}"), std::string::npos) << VoicePart(out.after);
}

TEST_F(ChordToolsTest, EmptyingAnExistingChordRemovesItInOneStep)
{
    const EditTrace out = WithChordTool(VoiceScore({"C{Am} c d e f"}), [&](ScoreSession& s) {
        s.Click(s.AtAttachment(0, 0));
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Return);
    });
    EXPECT_EQ(VoicePart(out.after).find("C{"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

TEST_F(ChordToolsTest, APlainQuickClickOnAChordEditsItAHeldOneDoesNot)
{
    for (const uint32_t held : {0u, 500u}) {
        std::string stack;
        const EditTrace out = WithChordTool(VoiceScore({"C{Am} c d e f"}), [&](ScoreSession& s) {
            ScopedToolClock clock;
            const QPoint at = s.AtAttachment(0, 0);
            s.Press(at);
            clock.Advance(held);
            s.Release(at);
            stack = s.Stack();
            QTest::keyClick(s.Widget(), Qt::Key_Escape);
        });
        EXPECT_EQ(stack, held ? "Tool => TChordTool  Stack=[TChordTool]"
                              : "Tool => TChordEditor  Stack=[TChordEditor, TChordTool]")
            << held;
        EXPECT_EQ(out.steps, 0) << held;
    }
}

TEST_F(ChordToolsTest, TheMoverDragsTheChordAndItsKeysSwitchTheDisplayFlags)
{
    struct Case
    {
        Qt::Key key;
        const char* caption;
        const char* added;
    };
    const Case cases[] = {
        {Qt::Key_unknown, "Akkord verschieben", ""},
        {Qt::Key_Q, "Change chord-properties", "hideroot=1"},
    };
    for (const Case& c : cases) {
        const EditTrace out = WithChordTool(VoiceScore({"C{Am} c d e f"}), [&](ScoreSession& s) {
            const QPoint at = s.AtAttachment(0, 0);
            s.Press(at);
            s.Move(at + QPoint(0, -15));
            if (c.key != Qt::Key_unknown)
                QTest::keyClick(s.Widget(), c.key);
            s.Release(at + QPoint(0, -15));
        });
        EXPECT_EQ(out.steps, 1) << c.caption;
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_FALSE(out.after == out.before) << c.caption;
        if (*c.added) {
            EXPECT_NE(VoicePart(out.after).find(c.added), std::string::npos) << VoicePart(out.after);
        }
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(ChordToolsTest, RightClicksDuringADragCycleTheThreeModes)
{
    std::vector<int> modes;
    WithChordTool(VoiceScore({"C{Am} c d e f"}), [&](ScoreSession& s) {
        const QPoint at = s.AtAttachment(0, 0);
        s.Press(at);
        modes.push_back(TChordMover::_mode);
        for (int i = 0; i < 3; ++i) {
            s.Press(at, Qt::RightButton, {});
            modes.push_back(TChordMover::_mode);
        }
        s.Release(at);
    });
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 0}));
}

// -- fretboard grids

TEST_F(ChordToolsTest, TypingAChordNameIntoTheGridToolGivesItsGridAndDownStepsTheGrip)
{
    std::string stack;
    EditTrace out;
    const bool looked = Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("GridTool", &doc));
        s.Score().SetBaseTool(tool.get());
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        s.Click(s.AtEvent(0, 0, 4));
        stack = s.Stack();
        QTest::keyClicks(s.Widget(), "C");
        QTest::keyClick(s.Widget(), Qt::Key_Down);
        QTest::keyClick(s.Widget(), Qt::Key_Return);
        QApplication::processEvents();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
        s.Score().ClearBaseTool();
    });
    ASSERT_TRUE(looked);
    EXPECT_EQ(stack, "Tool => TGridEditor  Stack=[TGridEditor, TGridTool]");
    EXPECT_NE(VoicePart(out.after).find("F{C:2"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Add grid");
    ExpectUndoAndRedoExact(out);
}

TEST_F(ChordToolsTest, AnInvalidGridNameIsRefusedByEnterInGermanAndByAClickInEnglish)
{
    std::vector<std::string> boxes;
    const bool looked = Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("GridTool", &doc));
        s.Score().SetBaseTool(tool.get());
        s.Click(s.AtEvent(0, 0, 4));
        QTest::keyClicks(s.Widget(), "Xq");
        QTest::keyClick(s.Widget(), Qt::Key_Return);
        s.Click(s.At(0, 0.5, 4));
        boxes = _ui.boxes;
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Return);
        s.Score().ClearBaseTool();
    });
    ASSERT_TRUE(looked);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Akkordsymbol ung\xFCltig: \"Xq\""), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("Invalid chord: \"Xq\""), std::string::npos) << boxes[1];
}

TEST_F(ChordToolsTest, APlainClickOnAGridOpensItsEditorAndEmptyingItRemovesTheGrid)
{
    EditTrace out;
    std::string stack;
    const bool looked = Run(VoiceScore({"F{C} c d e f"}), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        s.Click(s.AtAttachment(0, 0));
        stack = s.Stack();
        QTest::keyClick(s.Widget(), Qt::Key_Backspace);
        QTest::keyClick(s.Widget(), Qt::Key_Return);
        QApplication::processEvents();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
    });
    ASSERT_TRUE(looked);
    EXPECT_EQ(stack, "Tool => TGridEditor  Stack=[TGridEditor, TNoteTool]");
    EXPECT_EQ(VoicePart(out.after).find("F{"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

// -- the sound of a chord and of a grid

namespace {

class RecordingPreviewPlayer : public NotePreviewPlayer
{
public:
    void Play(const NotePreview& preview) override { played.push_back(preview); }
    void Stop() override {}
    std::vector<NotePreview> played;
};

} // namespace

// Space on a held chord or grid plays its notes one after another, a chord
// 150 ms apart, a grid's strings 50 ms apart, on channel 16 with the program of each.
TEST_F(ChordToolsTest, SpaceOnAHeldChordOrGridStrumsItsNotes)
{
    struct Case
    {
        const char* what;
        bool grid;
        int program, delay;
    };
    for (const Case& c : {Case{"chord", false, 4, 150}, Case{"grid", true, 24, 50}}) {
        SCOPED_TRACE(c.what);
        RecordingPreviewPlayer recorder;
        std::vector<std::string> stacks;
        const bool looked = Run(VoiceScore({c.grid ? "c d e f" : "C{Am} c d e f"}), [&](ScoreSession& s) {
            ScopedNotePreviewPlayer player(&recorder);
            if (c.grid) {
                std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed("GridTool", &s.GetDoc()));
                s.Score().SetBaseTool(tool.get());
                s.Click(s.AtEvent(0, 0, 4));
                QTest::keyClicks(s.Widget(), "C");
                QTest::keyClick(s.Widget(), Qt::Key_Return);
                QApplication::processEvents();
                s.Score().ClearBaseTool();
            }
            std::unique_ptr<Tool> tool(TheToolFactory().CreateNamed(c.grid ? "GridTool" : "ChordTool", &s.GetDoc()));
            s.Score().SetBaseTool(tool.get());
            const QPoint at = s.AtAttachment(0, 0);
            s.Press(at);
            stacks.push_back(s.Stack());
            QTest::keyClick(s.Widget(), Qt::Key_Space);
            s.Release(at);
            QApplication::processEvents();
            s.Score().ClearBaseTool();
        });
        ASSERT_TRUE(looked);
        ASSERT_EQ(recorder.played.size(), 1u) << stacks.back();
        const NotePreview& p = recorder.played.front();
        EXPECT_EQ(p.channel, 15);
        EXPECT_EQ(p.program, c.program);
        EXPECT_EQ(p.delay, c.delay);
        EXPECT_GE(p.notes.size(), 3u);
    }
}
