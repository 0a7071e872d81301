// UndoHistoryTest.cpp: the undo history as the user meets it in the window,
// driven by real mouse and key events: it belongs to the document it was made
// in, and the menu, the toolbar and the keys undo and redo the same steps.
#include "commands/tables/CommandManagerList.h"
#include "commands/undo/UndoManager.h"
#include "core/files/FileDialog.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/DocPageLayout.h"
#include "layout/xdc/RecordingDC.h"
#include "tools/NoteEntryTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/EventData.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

class UndoHistoryTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        TheNoteTemplate().noteValue = NoteValue(NVQuarter, 0, 1, 1);
        TheNoteTemplate().kind = 2;
        // The history of an earlier test's program must not reach this one.
        TheUndoManager().Clear();
    }
    void TearDown() override
    {
        TheUndoManager().Clear();
        ToolWindowFixture::TearDown();
    }
};

// A window of its own takes the release of Ctrl, as a dialog that has the
// keyboard while the user lets the key go does.
void CtrlReleasedElsewhere()
{
    QWidget elsewhere;
    QTest::keyRelease(&elsewhere, Qt::Key_Control);
}

// "Save changes?" answered No; every other box keeps its default. The
// modifier keys are those the last key or mouse event held.
class DontSaveUi : public RecordingUi
{
public:
    bool IsShiftDown() const override { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; }
    bool IsCtrlDown() const override { return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                              MessageIcon icon, MessageAnswer defaultAnswer) override
    {
        RecordingUi::ShowMessage(text, caption, buttons, icon, defaultAnswer);
        if (buttons != MessageButtons::YesNoCancel)
            return defaultAnswer;
        CtrlReleasedElsewhere();
        return MessageAnswer::No;
    }
};

// The open dialog answered with one file.
class OpenOneFile : public FileDialogService
{
public:
    explicit OpenOneFile(std::string path) : _path(std::move(path)) {}
    FileDialogAnswer Run(const FileDialog&, ovWindow*) override
    {
        CtrlReleasedElsewhere();
        FileDialogAnswer answer;
        answer.outcome = FileDialogAnswer::Chosen;
        answer.paths = {_path};
        return answer;
    }
    bool ChooseFolder(std::string&, const std::string&, const std::string&, ovWindow*) override { return false; }

private:
    std::string _path;
};

int CommandState(const char* name)
{
    return CommandManagerList::Get().GetState(CommandManagerList::Get().Find(name));
}

// Where the layout put the document: each piece's header height, its systems
// with their bars and places, and every page as the recording device draws it.
std::string LaidOutText(Doc& doc)
{
    std::ostringstream out;
    for (int p = 0; p < doc.NumPieces(); ++p) {
        Piece& piece = *doc.GetPiece(p);
        out << "piece " << p << ": header " << piece._header.height << "\n";
        const PieceLayout& layout = piece.GetLayout();
        for (int i = 0; i < layout.NumSystems(); ++i) {
            const SystemLine& line = *layout.GetSystem(i);
            out << "system " << i << ": bars " << line._firstBar << ".." << line._lastBar << " x " << line._x
                << " width " << line._width << " y " << line._y << " page " << line._pageIndex << "\n";
        }
    }
    for (int p = 0; p < doc.NumPages(); ++p) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        DrawPage(*doc.GetPage(p), dc);
        out << "---- page " << p + 1 << "\n" << dc.Text();
    }
    return out.str();
}

// The same document read afresh from its bytes and formatted from scratch.
std::string FormattedFromScratch(Doc& doc)
{
    Doc fresh;
    NativeReadOptions options;
    const CommentedInt read = ReadNativeBytes(fresh, WriteNativeBytes(doc), options);
    if (read.code != 0)
        return "unreadable: " + read.comment;
    for (int p = 0; p < fresh.NumPieces(); ++p) {
        fresh.GetPiece(p)->_format.reset();
        fresh.GetPiece(p)->Rebuild();
    }
    fresh.Reformat();
    return LaidOutText(fresh);
}

} // namespace

TEST_F(UndoHistoryTest, OpeningOrCreatingADocumentStartsItsUndoHistoryAfresh)
{
    struct Case
    {
        const char* what;
        const char* other;      // the Oxel text opened by Ctrl+O; none: Ctrl+N
    };
    const std::string twoStaves = "Music\nSet title \"Other\"\nStaff\nStaff\nVoice\n Time{3/4} g a b | c d e |"
                                  " f g a |\nEnd\nVoice\n Time{3/4} c d e |\nEnd\nEnd\n";
    const Case cases[] = {
        {"a piece of the same shape", "Music\nSet title \"Other\"\nVoice\n Time{4/4} c d g a | e f g a |\nEnd\nEnd\n"},
        {"a piece of another shape", twoStaves.c_str()},
        {"a new document", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path other = Root() / "other.oxel";
        if (c.other)
            AppFixture::WriteFile(other, c.other);
        std::string names, opened, afterKey, afterToolbar, afterRedo;
        int undoState = -1, redoState = -1, depth = -1;
        DontSaveUi ui;
        OpenOneFile dialog(other.string());
        ASSERT_TRUE(Run(VoiceScore({"c d", "e f"}), [&](ScoreSession& s) {
            ScopedUi noSave(&ui);
            ScopedFileDialogService files(&dialog);
            s.Click(s.At(0, 0.8, 4));
            names = TheUndoManager().GetUndoNames();
            // Ctrl goes down on its own, then the letter; the question and the
            // open dialog have the keyboard when Ctrl comes up.
            s.KeyDown(Qt::Key_Control, Qt::ControlModifier);
            s.KeyDown(c.other ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
            s.KeyUp(c.other ? Qt::Key_O : Qt::Key_N);
            QApplication::processEvents();
            depth = s.Score().GetToolStackDepth();
            opened = VoicePart(s.Oxel());
            undoState = CommandState("Undo");
            redoState = CommandState("Redo");
            s.Key(Qt::Key_Z, Qt::ControlModifier);
            afterKey = VoicePart(s.Oxel());
            s.Window().ExecuteCommand("Undo");   // the toolbar's button
            afterToolbar = VoicePart(s.Oxel());
            s.Key(Qt::Key_Y, Qt::ControlModifier);
            afterRedo = VoicePart(s.Oxel());
        }));
        EXPECT_EQ(names, "Add note");
        EXPECT_EQ(depth, 1) << "a tool waiting for Ctrl greys every menu item";
        EXPECT_EQ(undoState, 0);
        EXPECT_EQ(redoState, 0);
        EXPECT_EQ(afterKey, opened);
        EXPECT_EQ(afterToolbar, opened);
        EXPECT_EQ(afterRedo, opened);
        for (const std::string& box : ui.boxes)
            EXPECT_EQ(box.find("Error"), std::string::npos) << box;
        EXPECT_TRUE(_problems.Empty()) << _problems.Newest();
    }
}

TEST_F(UndoHistoryTest, UndoPastTheLastSaveLeavesTheDocumentModifiedAndRedoBackToItUnmodified)
{
    const std::filesystem::path saved = Root() / "saved.tvn";
    bool afterSave = true, afterUndo = false, afterRedo = true, afterSecondEdit = false;
    DontSaveUi ui;
    OpenOneFile dialog(saved.string());
    ASSERT_TRUE(Run(VoiceScore({"c d", "e f"}), [&](ScoreSession& s) {
        ScopedUi keys(&ui);
        ScopedFileDialogService files(&dialog);
        s.Click(s.At(0, 0.8, 4));
        s.Key(Qt::Key_S, Qt::ControlModifier);   // an imported score: saved under the chosen name
        afterSave = s.GetDoc()._modified;
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        afterUndo = s.GetDoc()._modified;
        s.Key(Qt::Key_Y, Qt::ControlModifier);
        afterRedo = s.GetDoc()._modified;
        s.Click(s.At(1, 0.8, 4));
        afterSecondEdit = s.GetDoc()._modified;
    }));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(afterSave);
    EXPECT_TRUE(afterUndo) << "the file holds the note the window no longer shows";
    EXPECT_FALSE(afterRedo);
    EXPECT_TRUE(afterSecondEdit);
}

TEST_F(UndoHistoryTest, AnAccidentalGivenWhileTheNoteIsEnteredComesBackWithItsRedo)
{
    std::string before, entered, undone, redone, names, saved;
    int redoState = -1;
    DontSaveUi ui;
    ASSERT_TRUE(Run(VoiceScore({"c d", "e f"}), [&](ScoreSession& s) {
        ScopedUi keys(&ui);
        before = VoicePart(s.Oxel());
        const QPoint p = s.At(0, 0.8, 4);
        s.Press(p);
        s.Click(p, Qt::RightButton);   // a sharp while the left button holds the note
        s.Release(p);
        entered = VoicePart(s.Oxel());
        names = TheUndoManager().GetUndoNames();
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        undone = VoicePart(s.Oxel());
        s.Key(Qt::Key_Y, Qt::ControlModifier);
        redone = VoicePart(s.Oxel());
        redoState = CommandState("Redo");
    }));
    EXPECT_NE(entered.find("#"), std::string::npos) << entered;
    EXPECT_EQ(names, "Add note");
    EXPECT_EQ(undone, before);
    EXPECT_EQ(redone, entered);
    EXPECT_EQ(redoState, 0);
}

TEST_F(UndoHistoryTest, EveryUndoAndRedoLaysTheTitledPieceOutAsAFormatFromScratch)
{
    struct Case
    {
        const char* what;
        std::function<void(ScoreSession&)> edit;
    };
    const Case cases[] = {
        {"a note by press and release",
         [](ScoreSession& s) {
             const QPoint p = s.At(1, 0.9, 4);
             s.Press(p);
             s.Release(p);
         }},
        {"change to rest from the note's popup",
         [](ScoreSession& s) {
             const QPoint at = s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3);
             AnswerNextMenu("change to &rest");
             s.Press(at, Qt::RightButton);
             s.Release(at, Qt::RightButton);
             QApplication::processEvents();
         }},
        {"a rest by the right button",
         [](ScoreSession& s) { s.Click(s.At(9, 0.9, 4), Qt::RightButton); }},
        {"a sharp given while the note is entered",
         [](ScoreSession& s) {
             const QPoint p = s.At(1, 0.9, 4);
             s.Press(p);
             s.Click(p, Qt::RightButton);
             s.Release(p);
         }},
        {"a head dragged to another line",
         [](ScoreSession& s) {
             const int onHead = s.EventAt(0, 1)->GetFullRightWidth() / 3;
             s.Press(s.AtEvent(0, 1, 6, onHead));
             s.Move(s.AtEvent(0, 1, 10, onHead));
             s.Release(s.AtEvent(0, 1, 10, onHead));
         }},
        {"delete note from the note's popup",
         [](ScoreSession& s) {
             const QPoint at = s.AtEvent(0, 2, 7, s.EventAt(0, 2)->GetFullRightWidth() / 3);
             AnswerNextMenu("Delete note");
             s.Press(at, Qt::RightButton);
             s.Release(at, Qt::RightButton);
             QApplication::processEvents();
         }},
        {"stems down on every note",
         [](ScoreSession& s) {
             s.Window().ExecuteCommand("SelectAll");
             TheUndoManager().Clear();
             s.Window().ExecuteCommand("SLStemsDown");
         }},
        {"a bar added to the piece", [](ScoreSession& s) { s.Window().ExecuteCommand("AddBar"); }},
        {"a staff added to the piece", [](ScoreSession& s) { s.Window().ExecuteCommand("AddStaff"); }},
    };
    std::vector<std::string> bars;
    for (int b = 0; b < 16; ++b)
        bars.push_back(b == 1 || b == 9 ? "4c d e" : b % 2 ? "4c d e f" : "8c d e f g a b c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string names;
        std::vector<std::pair<std::string, std::string>> steps;   // (what, difference)
        DontSaveUi ui;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            ScopedUi keys(&ui);
            Doc& doc = s.GetDoc();
            ASSERT_GT(s.GetPiece().GetLayout().NumSystems(), 2);
            c.edit(s);
            names = TheUndoManager().GetUndoNames();
            const auto look = [&](const char* when) {
                QApplication::processEvents();
                steps.emplace_back(when, FirstDifference(LaidOutText(doc), FormattedFromScratch(doc)));
            };
            look("the edit");
            for (const char* when : {"undo", "redo", "undo again"}) {
                s.Key(when[0] == 'u' ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
                look(when);
            }
        }));
        EXPECT_FALSE(names.empty());
        for (const auto& [when, difference] : steps)
            EXPECT_EQ(difference, "no difference") << "after " << when;
    }
}
