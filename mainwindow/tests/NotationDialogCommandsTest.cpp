// NotationDialogCommandsTest.cpp: the commands that open the dialogs of
// notation, pieces and the document, run by name on a document read from
// Oxel: the dialog they open, one undo step after OK, nothing after Cancel.
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/tests/CommandPoolFixture.h"

#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/StaffDialog.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "voices/Voice.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "mainwindow/CommandLine.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"
#include "text/MusicFontManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

const char* const kNotationCommandPiece = "Music\nVoice\n Time{4/4} c d e f | g a b c' |\nEnd\nEnd\n";

class NotationDialogCommandsTest : public CommandPoolFixture
{
protected:
    void SetUp() override { Open(kNotationCommandPiece, true); }
    std::string Text() { return CommandPoolFixture::Text(false); }
};

TEST_F(NotationDialogCommandsTest, HeaderFooterOpensThePageLayoutOnItsTextsAndOkIsOneUndoStep)
{
    const std::string before = Text();
    std::string title, tab;
    WhileOpen([&] {
        QWidget* d = OpenDialog();
        title = d->windowTitle().toStdString();
        tab = d->findChild<QTabBar*>()->tabText(d->findChild<QTabBar*>()->currentIndex()).toStdString();
        for (QLineEdit* field : d->findChildren<QLineEdit*>())
            if (field->isVisible() && field->text().isEmpty()) {
                field->setText("Seite \\p");
                break;
            }
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_HeaderFooter"));
    EXPECT_EQ(title, "Page layout");
    EXPECT_EQ(tab, "Header/Footer");
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Change page-layout");
    EXPECT_NE(Text(), before);
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(NotationDialogCommandsTest, DocLayoutCancelledLeavesTheDocumentAndTheUndoListAlone)
{
    const std::string before = Text();
    WhileOpen([&] {
        QWidget* d = OpenDialog();
        for (QLineEdit* field : d->findChildren<QLineEdit*>())
            field->setText("7");
        ClickButton("Cancel");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_DocLayout"));
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

TEST_F(NotationDialogCommandsTest, InsertBarsAfterTheLastBarAppendsThemAsOneUndoStep)
{
    const std::string before = Text();
    const int bars = doc.GetActivePiece()->NumBars();
    auto field = [](const char* name) { return qobject_cast<QLineEdit*>(NamedControl(name)); };
    WhileOpen([&] {
        // The second button of "where": after the last bar.
        for (QWidget* w : OpenDialog()->findChildren<QWidget*>())
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text().contains("after last bar"))
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        field("num")->setText("3");
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_InsertBars"));
    EXPECT_EQ(doc.GetActivePiece()->NumBars(), bars + 3);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Insert bars");
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);

    WhileOpen([&] {
        field("num")->setText("0");
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_InsertBars"));
    EXPECT_EQ(doc.GetActivePiece()->NumBars(), bars);
    EXPECT_EQ(Text(), before);
}

TEST_F(NotationDialogCommandsTest, DocInfoStoresTypedKeywordsAsOneStep)
{
    const std::string before = Text();
    WhileOpen([&] {
        qobject_cast<QLineEdit*>(NamedControl("key"))->setText("etude");
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_DocInfo"));
    EXPECT_EQ(doc._docKeywords, "etude");
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Change document-infos");
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(NotationDialogCommandsTest, AStaffDialogThatBreaksIsReportedAndLeavesTheDocumentAsItWas)
{
    const std::string before = Text();
    // The dialog's OK step breaks half-way: the staff's new name is already in.
    ScopedPlayedSong broken([](const Piece&) -> MidiSong* { throw std::runtime_error("no song"); });
    WhileOpen([&] {
        qobject_cast<QLineEdit*>(NamedControl("name"))->setText("Piccolo");
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_Masterstaff"));
    std::string said;
    for (const std::string& box : recording.boxes)
        said += box + "\n";
    EXPECT_NE(said.find("Crash in Dialog"), std::string::npos) << said;
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

} // namespace

namespace {

// Insert bars on pieces of their own.
class InsertBarsDialogTest : public CommandPoolFixture
{
protected:
    void SetUp() override {}
    // Runs "Dlg_InsertBars" with "before bar number" `number` and `count`
    // bars; the field's text when the dialog opened goes to `shown`.
    void InsertBefore(const std::string& number, int count, std::string* shown = nullptr)
    {
        WhileOpen([&] {
            auto* field = qobject_cast<QLineEdit*>(NamedControl("ib"));
            if (shown)
                *shown = field->text().toStdString();
            for (QWidget* w : OpenDialog()->findChildren<QWidget*>())
                if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text().contains("before bar number"))
                    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            field->setText(QString::fromStdString(number));
            qobject_cast<QLineEdit*>(NamedControl("num"))->setText(QString::number(count));
            ClickButton("OK");
        });
        EXPECT_TRUE(pool->ExecuteCommand("Dlg_InsertBars"));
    }
    // The bars of the first voice: "-" for an empty one, else its event count.
    std::string Bars()
    {
        const Piece& piece = *doc.GetActivePiece();
        const Voice& voice = *piece.GetVoice(0);
        std::string text;
        for (int b = 0; b < piece.NumBars(); ++b)
            text += voice.GetBarRecord(b)._count == 0 ? "-" : std::to_string(voice.GetBarRecord(b)._count);
        return text;
    }
};

} // namespace

TEST_F(InsertBarsDialogTest, BarsGoBeforeTheBarOfTheGivenNumberInAPieceOfFullBars)
{
    Open("Music\nVoice\n Time{4/4} 1c | 2c c | 4c c c c | 8c c c c c c c c |\nEnd\nEnd\n");
    std::string shown;
    InsertBefore("2", 2, &shown);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(Bars(), "1--248");
    TheUndoManager().Undo();
    InsertBefore("1", 1);
    EXPECT_EQ(Bars(), "-1248");
    TheUndoManager().Undo();
    InsertBefore("4", 1);
    EXPECT_EQ(Bars(), "124-8");
}

TEST_F(InsertBarsDialogTest, AfterAnUpbeatTheNumbersAreTheShownOnesAndANumberPastTheEndAppends)
{
    // The short first bar is an upbeat: it is bar 0, the next bar is bar 1.
    Open("Music\nVoice\n Time{4/4} 4c | 2c c | 4c c c c | 1c |\nEnd\nEnd\n");
    std::string shown;
    InsertBefore("2", 2, &shown);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(Bars(), "12--41");
    TheUndoManager().Undo();
    InsertBefore("1", 1);
    EXPECT_EQ(Bars(), "1-241");
    TheUndoManager().Undo();
    InsertBefore("9", 1);
    EXPECT_EQ(Bars(), "1241-");
    TheUndoManager().Undo();
    InsertBefore("0", 1);
    EXPECT_EQ(Bars(), "-1241");
}
