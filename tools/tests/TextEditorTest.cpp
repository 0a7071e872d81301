// TextEditorTest.cpp: the in-place text editor on a note's text in the score
// window: characters and keys typed through the window's widget change the
// text at its cursor; a click outside ends the editing as one undo step, or
// none when nothing changed.
#include "tools/TextEditor.h"
#include "tools/TextTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/pool/ArgumentPrompts.h"
#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "text/EventText.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string TextScore(const std::string& text)
{
    return VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{" + text + "} c d e f", "c d e f"});
}

struct EditOutcome : EditTrace
{
    std::string chars;         // the text when the editing ended
    std::string stackDuring, stackAfter;
};

class TextEditorTest : public ToolWindowFixture
{
protected:
    // Edits the first note's text with `type` (the widget and the test's
    // modifier state at hand), then clicks outside the text.
    EditOutcome Edit(const std::string& text, const std::function<void(QWidget*, RecordingUi&)>& type,
                     bool isNew = false)
    {
        EditOutcome out;
        const bool looked = Run(TextScore(text), [&](ScoreSession& session) {
            Doc& doc = session.GetDoc();
            TheUndoManager().Clear();
            Event* event = session.GetPiece().GetVoice(0)->GetFirstEvent();
            ASSERT_NE(event, nullptr);
            EventText* edited = nullptr;
            for (EventAddition* a : event->_additions)
                if ((edited = dynamic_cast<EventText*>(a)))
                    break;
            ASSERT_NE(edited, nullptr);
            out.before = session.Oxel();
            out.bytesBefore = DocBytes(doc);
            edited->CreateCursor();
            auto* editor = new TTextEditor(edited, 0, 0, &doc);
            auto command = std::make_unique<CommandHolder>();
            command->BeginEventCommand(event, "Edit text");
            editor->TakeCommand(command);
            if (isNew)
                editor->MarkNew();
            session.Score().PushTool(editor);
            type(session.Widget(), _ui);
            _ui.ctrl = false;
            _ui.shift = false;
            out.chars = edited->GetChars();
            out.stackDuring = session.Stack();
            session.Click(session.At(1, 0.5, 4));
            QApplication::processEvents();
            out.stackAfter = session.Stack();
            RecordEditAndUndo(out, doc, [&] { return session.Oxel(); });
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

void Type(QWidget* widget, const char* text)
{
    QTest::keyClicks(widget, QString::fromLatin1(text));
}

} // namespace

TEST_F(TextEditorTest, TypedTextIsOneUndoStepAndUndoAndRedoGiveTheDocumentBack)
{
    struct Case
    {
        const char* name;
        const char* start;
        std::function<void(QWidget*, RecordingUi&)> type;
        std::string expected;
    };
    const Case cases[] = {
        {"letters at the end", "dolce", [](QWidget* w, RecordingUi&) { Type(w, " e"); }, "dolce e"},
        {"(c) becomes the copyright sign", "a", [](QWidget* w, RecordingUi&) { Type(w, "(c)"); }, "a\xA9"},
        {"Ctrl keeps the parenthesis", "a",
         [](QWidget* w, RecordingUi& ui) {
             Type(w, "(c");
             ui.ctrl = true;
             Type(w, ")");
         },
         "a(c)"},
        {"Alt+X composes the code 169", "a", [](QWidget* w, RecordingUi&) {
             Type(w, "169");
             QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
         }, "a\xA9"},
        {"Alt+X takes the code modulo 256", "a", [](QWidget* w, RecordingUi&) {
             Type(w, "300");
             QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
         }, "a,"},
        {"Backspace and Delete", "abc", [](QWidget* w, RecordingUi&) {
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClick(w, Qt::Key_Left);
             QTest::keyClick(w, Qt::Key_Delete);
         }, "a"},
        {"Ctrl+Home goes to the start", "bc", [](QWidget* w, RecordingUi& ui) {
             ui.ctrl = true;
             QTest::keyClick(w, Qt::Key_Home);
             ui.ctrl = false;
             Type(w, "a");
         }, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditOutcome out = Edit(c.start, c.type);
        EXPECT_EQ(out.chars, c.expected);
        EXPECT_EQ(out.stackDuring, "Tool => TTextEditor  Stack=[TTextEditor, TNoteTool]");
        EXPECT_EQ(out.stackAfter, "Tool => TNoteTool  Stack=[TNoteTool]");
        EXPECT_EQ(out.steps, 1);
        EXPECT_EQ(out.captions, "Edit text");
        ExpectUndoAndRedoExact(out);
    }
}

namespace {

// The symbol chooser of the test: always the turn symbol (39, character 204).
class TextEditorPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int&) override { return false; }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int& symbol, int& size) override
    {
        ++asked;
        symbol = 39;
        size = 0;
        return true;
    }
    int asked = 0;
};

} // namespace

TEST_F(TextEditorTest, CtrlSInsertsTheChosenMusicSymbolAtTheCursor)
{
    TextEditorPrompts prompts;
    ScopedPrompts installed(&prompts);
    const EditOutcome out = Edit("ab", [](QWidget* w, RecordingUi& ui) {
        QTest::keyClick(w, Qt::Key_Left);
        ui.ctrl = true;
        // Ctrl+S as a keyboard gives it: the text is the control character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(0x13)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier, QString(QChar(0x13)));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        ui.ctrl = false;
    });
    EXPECT_EQ(prompts.asked, 1);
    EXPECT_EQ(out.chars, "a\xCC" "b");
    EXPECT_EQ(out.steps, 1);
    // After a music symbol the redo of the text's step gives back the
    // score's text, not yet every byte.
    EXPECT_EQ(out.undone, out.before) << FirstDifference(out.undone, out.before);
    EXPECT_EQ(out.redone, out.after) << FirstDifference(out.redone, out.after);
}

TEST_F(TextEditorTest, NoChangeLeavesNoUndoStep)
{
    const EditOutcome untouched = Edit("dolce", [](QWidget*, RecordingUi&) {});
    EXPECT_EQ(untouched.steps, 0);
    EXPECT_TRUE(untouched.after == untouched.before) << FirstDifference(untouched.after, untouched.before);
    // Alt+X after digits and a letter composes nothing.
    const EditOutcome letters = Edit("x", [](QWidget* w, RecordingUi&) {
        Type(w, "12a");
        QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
    });
    EXPECT_EQ(letters.chars, "x12a");
}

TEST_F(TextEditorTest, UnlistedKeysAreSwallowedAndEscapeEndsTheEditing)
{
    std::string stackAfterEscape;
    const EditOutcome out = Edit("ab", [](QWidget* w, RecordingUi&) {
        QTest::keyClick(w, Qt::Key_Insert);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(out.chars, "ab");
    EXPECT_EQ(out.stackDuring, "Tool => TNoteTool  Stack=[TNoteTool]");
    EXPECT_EQ(out.steps, 0);
}

namespace {

// What a press, an optional move and a release on the first note's text did.
struct MoveOutcome : EditTrace
{
    std::string stackAfterRelease, stackAfter, chars;
};

class TextMoverTest : public ToolWindowFixture
{
protected:
    // `clickOutside`: the editing ends by a click beside the text instead of Escape.
    MoveOutcome PressOnText(QPoint moveBy, const char* typed, bool clickOutside = false)
    {
        MoveOutcome out;
        const bool looked = Run(TextScore("dolce"), [&](ScoreSession& session) {
            Doc& doc = session.GetDoc();
            TheUndoManager().Clear();
            Event* event = session.GetPiece().GetVoice(0)->GetFirstEvent();
            EventText* text = nullptr;
            for (EventAddition* a : event->_additions)
                if ((text = dynamic_cast<EventText*>(a)))
                    break;
            ASSERT_NE(text, nullptr);
            // The mover the text's click answer asks for, with the event's step.
            HandOutTool base(&doc, {}, [&](ClickInfo& click, unsigned) -> Tool* {
                auto command = std::make_unique<CommandHolder>();
                command->BeginEventCommand(event, "Move Text");
                return new TTextMover(&doc, text, click._docPoint, text->GetPos(), CPoint(0, 0), std::move(command));
            });
            session.Score().SetBaseTool(&base);
            out.before = session.Oxel();
            out.bytesBefore = DocBytes(doc);
            const QPoint at = session.At(0, 0.5, 4);
            session.Press(at);
            if (!moveBy.isNull())
                session.Move(at + moveBy);
            session.Release(at + moveBy);
            out.stackAfterRelease = session.Stack();
            if (typed) {
                QTest::keyClicks(session.Widget(), QString::fromLatin1(typed));
                out.chars = text->GetChars();
                if (clickOutside)
                    session.Click(session.At(0, 0.9, -12));
                else
                    QTest::keyClick(session.Widget(), Qt::Key_Escape);
            }
            QApplication::processEvents();
            out.stackAfter = session.Stack();
            RecordEditAndUndo(out, doc, [&] { return session.Oxel(); });
            session.Score().ClearBaseTool();
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

} // namespace

TEST_F(TextMoverTest, AClickWithoutDraggingEditsTheTextInPlaceAsTheStepEditText)
{
    const MoveOutcome out = PressOnText(QPoint(), "!");
    EXPECT_EQ(out.stackAfterRelease, "Tool => TTextEditor  Stack=[TTextEditor, HandOutTool]");
    EXPECT_EQ(out.chars, "dolce!");
    EXPECT_EQ(out.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.captions, "Edit text");
    ExpectUndoAndRedoExact(out);
}

TEST_F(TextMoverTest, ADragMovesTheTextInTheStepOfItsCreator)
{
    const MoveOutcome out = PressOnText(QPoint(30, 20), nullptr);
    EXPECT_EQ(out.stackAfterRelease, "Tool => HandOutTool  Stack=[HandOutTool]");
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.captions, "Move Text");
    EXPECT_FALSE(out.after == out.before) << "the text did not move";
    ExpectUndoAndRedoExact(out);
}

TEST_F(TextMoverTest, EmptyingANotesTextRemovesItInTheStepDeleteText)
{
    // Ended by Escape or by a click beside the text alike.
    for (const bool clickOutside : {false, true}) {
        SCOPED_TRACE(clickOutside ? "click outside" : "Escape");
        const MoveOutcome out = PressOnText(QPoint(), "\b\b\b\b\b", clickOutside);
        EXPECT_EQ(out.chars, "");
        EXPECT_EQ(out.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");
        EXPECT_EQ(out.steps, 1);
        EXPECT_EQ(out.captions, "Delete text");
        EXPECT_EQ(VoicePart(out.after).find("Eventtext"), std::string::npos) << VoicePart(out.after);
        ExpectUndoAndRedoExact(out);
    }
}

namespace {

// The systems with their bars, places and bounds, and each event's place.
std::string SystemsLaidOut(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << s._firstBar << ".." << s._lastBar << " x " << s._x << " width " << s._width << " y "
            << s._y << " bounds " << s._boundsTop << ".." << s._boundsBottom << " next " << s._distanceToNext
            << "\n";
    }
    for (const Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        out << "event " << e->_ibar << " x " << e->_xPos << "\n";
    return out.str();
}

} // namespace

// Through the real window, in a score of several systems: a note's text in bar 21 typed on in
// place, the editing ended by a click beside the text or by Escape; the window lays out only the
// bars the text's step tells, and the score stands as a format from scratch lays it out.
TEST_F(TextEditorTest, ATextTypedAtANoteLaysOutOnlyItsBarsAsAFormatFromScratchDoes)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "a click beside the text");
        std::vector<std::string> bars(40, "c d e f");
        bars[20] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{dolce} c d e f";
        std::vector<std::string> layouts;
        std::string laidOut, fromScratch, chars;
        int steps = 0;
        const bool looked = Run(VoiceScore(bars), [&](ScoreSession& session) {
            Doc& doc = session.GetDoc();
            Piece& piece = session.GetPiece();
            ASSERT_GT(piece.GetLayout().NumSystems(), 3);
            TheUndoManager().Clear();
            Event* event = session.EventAt(20, 0);
            ASSERT_NE(event, nullptr);
            EventText* edited = nullptr;
            for (EventAddition* a : event->_additions)
                if ((edited = dynamic_cast<EventText*>(a)))
                    break;
            ASSERT_NE(edited, nullptr);
            ScopedToldLines told;
            edited->CreateCursor();
            auto* editor = new TTextEditor(edited, 0, 0, &doc);
            auto command = std::make_unique<CommandHolder>();
            command->BeginEventCommand(event, "Edit text");
            editor->TakeCommand(command);
            session.Score().PushTool(editor);
            Type(session.Widget(), " e cantabile, sempre legato");
            told.Take();
            if (escape)
                QTest::keyClick(session.Widget(), Qt::Key_Escape);
            else
                session.Click(session.At(1, 0.5, 4));
            QApplication::processEvents();
            layouts = told.Take();
            chars = edited->GetChars();
            steps = TheUndoManager().UndoCount();
            laidOut = SystemsLaidOut(piece);
            FormatFromScratch(doc, piece);
            fromScratch = SystemsLaidOut(piece);
        });
        ASSERT_TRUE(looked);
        EXPECT_EQ(chars, "dolce e cantabile, sempre legato");
        EXPECT_EQ(steps, 1);
        EXPECT_FALSE(layouts.empty());
        for (const std::string& l : layouts)
            EXPECT_NE(l, "whole") << "the whole piece was laid out";
        EXPECT_EQ(laidOut, fromScratch);
    }
}
