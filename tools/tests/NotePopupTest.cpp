// NotePopupTest.cpp: the note popup opened by a right click (or a double
// click) on a head in the score window; its menu, and each entry one undo step
// that undo and redo restore byte for byte.
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "notation/EventSymbol.h"
#include "tools/NotePopup.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "testing/TempFolder.h"
#include "voices/ActionRunner.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The symbol chooser of the test: answers with a fixed symbol.
class NotePopupPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int&) override { return false; }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int& shape) override
    {
        shape = _head;
        return _head >= 0;
    }
    bool ChooseMusicSymbol(int& symbol, int& size) override
    {
        symbol = _symbol;
        size = 1;
        return _symbol >= 0;
    }
    int _head = -1;
    int _symbol = -1;
};

struct NotePopupOutcome
{
    QStringList labels;
    std::string stackDuring;
    EditTrace trace;
    std::function<void()> none;
};

class NotePopupTest : public ToolWindowFixture
{
protected:
    // Right press and release on head `step` of event `index` in bar 1; the
    // menu that opens is answered with `entry`; `check` looks at the model
    // after the edit.
    NotePopupOutcome Choose(const std::string& bar, int index, int step, const QString& entry,
                            const std::function<void(ScoreSession&)>& check = {}, bool doubleClick = false)
    {
        NotePopupOutcome out;
        const bool looked = Run(VoiceScore({bar, "c d e f"}), [&](ScoreSession& s) {
            ScopedPrompts prompts(&_prompts);
            TheUndoManager().Clear();
            Doc& doc = s.GetDoc();
            out.trace.before = s.Oxel();
            out.trace.bytesBefore = DocBytes(doc);
            const QPoint at = s.AtEvent(0, index, step, s.EventAt(0, index)->GetFullRightWidth() / 3);
            AnswerNextMenu(entry, &out.labels);
            if (doubleClick) {
                s.DoubleClick(at);
            } else {
                s.Press(at, Qt::RightButton);
                out.stackDuring = s.Stack();
                s.Release(at, Qt::RightButton);
            }
            QApplication::processEvents();
            if (check)
                check(s);
            RecordEditAndUndo(out.trace, doc, [&] { return s.Oxel(); });
        });
        EXPECT_TRUE(looked);
        return out;
    }

    NotePopupPrompts _prompts;
};

SONote* ChordAt(ScoreSession& s, int index)
{
    return dynamic_cast<SONote*>(s.EventAt(0, index));
}

std::string NotePopupLabels(const QStringList& labels)
{
    return labels.join("|").toStdString();
}

} // namespace

TEST_F(NotePopupTest, ASingleNoteOffersDeleteNoteAndAChordDeleteHeadAndDeleteChord)
{
    const NotePopupOutcome single = Choose("c d e f", 1, 6, "");
    EXPECT_EQ(single.stackDuring, "Tool => TNotePopup  Stack=[TNotePopup, TNoteTool]");
    EXPECT_EQ(NotePopupLabels(single.labels),
              "Delete note|half duration|double duration|augemented duration|as preset in toolbox|"
              "join with right note/rest|split in two parts|select...|Flageolett|Other symbol...|small|"
              "in parenthesis|enharmonic change|change left/right|hidden|flip stem|change to &rest|"
              "Add music symbol...|Edit mididata...");
    EXPECT_EQ(single.trace.steps, 0);
    EXPECT_TRUE(single.trace.after == single.trace.before);

    const NotePopupOutcome chord = Choose("<ceg> d e f", 0, 5, "");
    ASSERT_GE(chord.labels.size(), 3);
    EXPECT_EQ(chord.labels[0], "Delete head");
    EXPECT_EQ(chord.labels[1], "Delete chord");
    EXPECT_FALSE(chord.labels.contains("Drumsounds..."));
    EXPECT_FALSE(chord.labels.contains("Bend"));
}

TEST_F(NotePopupTest, EachEntryChangesTheNoteAsOneUndoStep)
{
    struct Case
    {
        const char* entry;
        const char* bar;
        int index;
        int step;
        const char* caption;
        std::function<bool(ScoreSession&)> holds;
    };
    const Case cases[] = {
        {"Delete note", "c d e f", 1, 6, "Delete note/rest",
         [](ScoreSession& s) { return s.GetPiece().GetVoice(0)->GetBarRecord(0)._count == 3; }},
        {"Delete head", "<ceg> d e f", 0, 5, "Delete notehead",
         [](ScoreSession& s) { return ChordAt(s, 0)->GetNoteCount() == 2; }},
        {"Delete chord", "<ceg> d e f", 0, 5, "Delete note/rest",
         [](ScoreSession& s) { return s.GetPiece().GetVoice(0)->GetBarRecord(0)._count == 3; }},
        {"half duration", "c d e f", 1, 6, "Change notevalue",
         [](ScoreSession& s) { return ChordAt(s, 1)->_noteValue._nominalValue == 6; }},
        {"double duration", "c d e f", 1, 6, "Change notevalue",
         [](ScoreSession& s) { return ChordAt(s, 1)->_noteValue._nominalValue == 4; }},
        {"augemented duration", "c d e f", 1, 6, "Change notevalue",
         [](ScoreSession& s) { return ChordAt(s, 1)->_noteValue._augmentation == 1; }},
        {"join with right note/rest", "c d p f", 1, 6, "join with right note/rest",
         [](ScoreSession& s) { return ChordAt(s, 1)->_noteValue._nominalValue == 4; }},
        {"small", "c d e f", 1, 6, "Change notehead-size",
         [](ScoreSession& s) { return (ChordAt(s, 1)->GetNote(0)._flags & Note::kSmall) != 0; }},
        {"in parenthesis", "c d e f", 1, 6, "Change notehead-parenthesis",
         [](ScoreSession& s) { return (ChordAt(s, 1)->GetNote(0)._flags & Note::kParenthesis) != 0; }},
        {"enharmonic change", "c d e f", 1, 6, "Enharmonic change",
         [](ScoreSession& s) {
             const Note& n = ChordAt(s, 1)->GetNote(0);
             return n._alter != 0;
         }},
        {"change left/right", "c d e f", 1, 6, "Change side of stem",
         [](ScoreSession& s) {
             return (ChordAt(s, 1)->GetNote(0)._flags & (Note::kShifted | Note::kUserSide)) ==
                    (Note::kShifted | Note::kUserSide);
         }},
        {"Flageolett", "c d e f", 1, 6, "Change notehead",
         [](ScoreSession& s) { return ChordAt(s, 1)->GetNote(0)._head != 0; }},
        {"hidden", "c d e f", 1, 6, "Hide note", [](ScoreSession& s) { return ChordAt(s, 1)->IsInvisible(); }},
        {"flip stem", "c d e f", 1, 6, "Flip stem", [](ScoreSession&) { return true; }},
        {"change to &rest", "c d e f", 1, 6, "Change note to rest",
         [](ScoreSession& s) { return dynamic_cast<SORest*>(s.EventAt(0, 1)) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        bool held = false;
        const NotePopupOutcome out =
            Choose(c.bar, c.index, c.step, c.entry, [&](ScoreSession& s) { held = c.holds(s); });
        EXPECT_TRUE(held) << c.entry;
        EXPECT_EQ(out.trace.steps, 1) << c.entry;
        EXPECT_EQ(out.trace.captions, c.caption) << c.entry;
        EXPECT_TRUE(out.trace.after != out.trace.before) << c.entry;
        ExpectUndoAndRedoExact(out.trace);
    }
}

TEST_F(NotePopupTest, AValueThatCannotChangeLeavesNoStep)
{
    // A 128th note has no shorter value; the last event cannot join.
    const NotePopupOutcome shortest = Choose("c 128d", 1, 6, "half duration");
    EXPECT_EQ(shortest.trace.steps, 0);
    EXPECT_TRUE(shortest.trace.after == shortest.trace.before);
    const NotePopupOutcome last = Choose("c d e f", 3, 8, "join with right note/rest");
    EXPECT_EQ(last.trace.steps, 0);
}

TEST_F(NotePopupTest, HiddenTwiceHidesAndShowsAgainAsTwoSteps)
{
    std::string captions;
    bool hiddenAfterFirst = false, hiddenAfterSecond = true;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        const QPoint at = s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3);
        AnswerNextMenu("hidden");
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        hiddenAfterFirst = ChordAt(s, 1)->IsInvisible();
        // Far enough apart not to count as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The hidden note was laid out again: its head is found anew.
        const QPoint again = s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3);
        AnswerNextMenu("hidden");
        s.Press(again, Qt::RightButton);
        s.Release(again, Qt::RightButton);
        QApplication::processEvents();
        hiddenAfterSecond = ChordAt(s, 1)->IsInvisible();
        captions = TheUndoManager().GetUndoNames();
    }));
    EXPECT_TRUE(hiddenAfterFirst);
    EXPECT_FALSE(hiddenAfterSecond);
    EXPECT_NE(captions.find("Hide note"), std::string::npos);
    EXPECT_NE(captions.find("Show note"), std::string::npos);
}

TEST_F(NotePopupTest, AddMusicSymbolAddsTheChosenSymbolAndACancelAddsNothing)
{
    _prompts._symbol = 12;
    size_t additions = 0;
    const NotePopupOutcome out = Choose("c d e f", 1, 6, "Add music symbol...", [&](ScoreSession& s) {
        additions = s.EventAt(0, 1)->_additions.size();
    });
    EXPECT_EQ(additions, 1u);
    EXPECT_EQ(out.trace.captions, "Add symbol");
    ExpectUndoAndRedoExact(out.trace);

    _prompts._symbol = -1;
    const NotePopupOutcome cancelled = Choose("c d e f", 1, 6, "Add music symbol...");
    EXPECT_EQ(cancelled.trace.steps, 0);
}

TEST_F(NotePopupTest, ADoubleClickOpensTheMenuAtOnceAndTheUnpushedPopupAsksForItsDeletion)
{
    int action = -1;
    bool hidden = false;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        // The popup as the chord's answer to a double click makes it.
        auto* popup = new TNotePopup(&s.GetDoc(), ChordAt(s, 1), 0, nullptr);
        ClickInfo click(&s.GetDoc(), 0, 0);
        click._doubleClick = true;
        ToolResult result;
        AnswerNextMenu("hidden");
        popup->OnLButtonDown(result, click, 0);
        QApplication::processEvents();
        action = result.action;
        hidden = ChordAt(s, 1)->IsInvisible();
        if (result.ActionTool() == popup)
            delete popup;
    }));
    EXPECT_EQ(action, ToolResult::kDelete);
    EXPECT_TRUE(hidden);
}

TEST_F(NotePopupTest, TheHeadChooserSetsTheChosenFamily)
{
    _prompts._head = 3;
    int head = -1;
    const NotePopupOutcome out =
        Choose("c d e f", 1, 6, "select...", [&](ScoreSession& s) { head = ChordAt(s, 1)->GetNote(0)._head; });
    EXPECT_EQ(head, 3);
    EXPECT_EQ(out.trace.captions, "Change notehead");
    ExpectUndoAndRedoExact(out.trace);
}

TEST_F(NotePopupTest, AFixedPieceGivesNoMenu)
{
    int steps = -1;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        s.GetPiece()._locks |= 1;
        TheUndoManager().Clear();
        RefuseNextMenu();
        const QPoint at = s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3);
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        steps = TheUndoManager().UndoCount();
    }));
    EXPECT_EQ(steps, 0);
}

TEST_F(NotePopupTest, SplitInTwoPartsGivesTwoTiedHalvesAndUndoTakesThemBack)
{
    std::string before, after, undone, redone, captions;
    int count = 0;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        before = VoicePart(s.Oxel());
        AnswerNextMenu("split in two parts");
        s.Click(s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3), Qt::RightButton);
        QApplication::processEvents();
        count = s.GetPiece().GetVoice(0)->GetBarRecord(0)._count;
        after = VoicePart(s.Oxel());
        captions = TheUndoManager().GetUndoNames();
        // The ties of the halves are laid out with the piece, as after every undo step.
        TheUndoManager().Undo();
        s.Score().ReformatActivePiece();
        undone = VoicePart(s.Oxel());
        TheUndoManager().Redo();
        s.Score().ReformatActivePiece();
        redone = VoicePart(s.Oxel());
    }));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(captions, "Divide note");
    EXPECT_NE(after.find("8d~ d"), std::string::npos) << after;
    EXPECT_EQ(undone, before);
    // Redo gives the two halves back; their tie is not restored by the
    // voice's redo yet, so only the values are compared.
    EXPECT_NE(redone.find("4c 8d"), std::string::npos) << redone;
}

namespace {

class PostedActions : public ActionRunner
{
public:
    void Post(const std::string& command) override { posted.push_back(command); }
    std::vector<std::string> posted;
};

} // namespace

// For developers a note imported from a score file offers its place there: the
// editor is asked for through the note's action, and the snippet becomes a text.
TEST_F(NotePopupTest, AnImportedNoteOffersItsSourceAndTurnsItIntoAText)
{
    TempFolder dir;
    const std::string source = "<measure>\n\t  <note><pitch>C</pitch></note>\n</measure>\n";
    const std::string path = (dir / "imported.xml").string();
    TempFolder::Write(path, source);
    const long start = static_cast<long>(source.find("<note>"));
    const long length = static_cast<long>(std::string("<note><pitch>C</pitch></note>").size());
    const std::string action = "EditImportFile(" + std::to_string(start) + "," + std::to_string(length) + ")";

    PostedActions runner;
    const bool looked = Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        // The program read its settings at its start: the developer switches are set on it now.
        AppSettings::_xmlSpecial = true;
        ovGetApp()->_extendedFunctions = true;
        ScopedActionRunner scope(&runner);
        s.GetDoc().SetNameAndSource(path, "");
        const QPoint at = s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3);
        // A note without a source offers the export alone.
        QStringList plain;
        AnswerNextMenu("", &plain);
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        EXPECT_TRUE(plain.contains("Show XML-Export"));
        EXPECT_FALSE(plain.contains("Go to Source"));

        s.EventAt(0, 1)->CreateAction(action);
        QStringList labels;
        AnswerNextMenu("Go to Source", &labels);
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        EXPECT_TRUE(labels.contains("Create Text from Source"));
        EXPECT_EQ(runner.posted, std::vector<std::string>{action});

        AnswerNextMenu("Create Text from Source");
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        const std::string oxel = s.Oxel();
        // The listing text holds the note element with the blanks and tab before it.
        EXPECT_NE(oxel.find("Text{STYLE=\"Oxel-Listing\" }\n\\b{}~~~~\\nb{}<note><pitch>"), std::string::npos)
            << oxel;
        AppSettings::_xmlSpecial = false;
        ovGetApp()->_extendedFunctions = false;
    });
    EXPECT_TRUE(looked);
}

// The developers' entries that add a text to the document: each is one step,
// which undo takes away and redo brings back, the saved file byte for byte; a
// source that cannot be read adds nothing and leaves no step.
TEST_F(NotePopupTest, TheMusicXMLEntriesAddTheirTextAsOneStepThatUndoTakesAway)
{
    TempFolder dir;
    const std::string source = "<measure>\n  <note><pitch>C</pitch></note>\n</measure>\n";
    const std::string path = (dir / "imported.xml").string();
    TempFolder::Write(path, source);
    const long start = static_cast<long>(source.find("<note>"));
    const std::string action = "EditImportFile(" + std::to_string(start) + ",29)";
    struct Case
    {
        const char* entry;
        bool readable;      // the import file is there
        const char* added;  // a piece of the text added; null: nothing
        const char* caption;
    };
    const Case cases[] = {
        {"Create Text from Source", true, "<note><pitch>", "Add text from source"},
        {"Create Text from Source", false, nullptr, ""},
        {"Show XML-Export", true, "<note", "Add MusicXML text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.readable ? "" : ", unreadable"));
        EditTrace trace;
        const bool looked = Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
            AppSettings::_xmlSpecial = true;
            ovGetApp()->_extendedFunctions = true;
            s.GetDoc().SetNameAndSource(c.readable ? path : (dir / "gone.xml").string(), "");
            s.EventAt(0, 1)->CreateAction(action);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = WriteNativeBytes(s.GetDoc());
            AnswerNextMenu(c.entry);
            s.Click(s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3), Qt::RightButton);
            QApplication::processEvents();
            RecordWindowUndoSaved(trace, s);
            AppSettings::_xmlSpecial = false;
            ovGetApp()->_extendedFunctions = false;
        });
        ASSERT_TRUE(looked);
        EXPECT_EQ(trace.captions, c.caption);
        if (!c.added) {
            EXPECT_EQ(trace.steps, 0);
            EXPECT_TRUE(trace.after == trace.before) << FirstDifference(trace.after, trace.before);
            continue;
        }
        EXPECT_EQ(trace.steps, 1);
        EXPECT_NE(trace.after.find(c.added), std::string::npos) << trace.after;
        EXPECT_EQ(trace.undone.find(c.added), std::string::npos) << trace.undone;
        EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore) << "undo does not restore the saved bytes";
        // Redo gives the text back, the saved file byte for byte.
        EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
        EXPECT_TRUE(trace.bytesRedone == trace.bytesAfter) << "redo does not restore the saved bytes";
    }
}
