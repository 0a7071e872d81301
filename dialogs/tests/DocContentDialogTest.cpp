// Tests of the document content editor on documents read from Oxel: the row
// texts, the row commands through the real list and buttons, one undo step
// "Change document-elements" after OK that undoes byte for byte, nothing
// after Cancel or an unchanged OK, and the flags dialog of one row.
#include "dialogs/DocContentDialog.h"

#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"
#include "document/VListElement.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Eight elements: two pieces, two texts, a skip, two page breaks and a third text.
const char* const kDocContentEight = "Music\nSet title \"Erstes\"\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n"
                                     "Text{} Eins\\End\n"
                                     "VSkip 12mm\n"
                                     "NewPage\n"
                                     "Music\nSet title \"Zweites\"\nVoice\n Time{4/4} 1e | 1f |\nEnd\nEnd\n"
                                     "Text{} Zwei\\End\n"
                                     "AutoNewPage\n"
                                     "Text{} Drei\\End\n";

class DocContentDialogTest : public NotationDialogFixture
{
protected:
    void TearDown() override
    {
        ::unsetenv("TAVRIN_EXTENDED_FUNCTIONS");
        NotationDialogFixture::TearDown();
    }

    static QListWidget* List()
    {
        auto* list = qobject_cast<QListWidget*>(NamedControl("lb1"));
        EXPECT_NE(list, nullptr);
        return list;
    }
    static std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        if (QListWidget* list = List())
            for (int i = 0; i < list->count(); ++i)
                rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }
    static std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        if (QListWidget* list = List())
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->isSelected())
                    rows.push_back(i);
        return rows;
    }
    // A click on the row; with Ctrl it joins the selection.
    static void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListWidget* list = List();
        ASSERT_NE(list, nullptr);
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    static void Press(const char* name)
    {
        QWidget* button = NamedControl(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
    static bool Enabled(const char* name)
    {
        QWidget* w = NamedControl(name);
        return w && w->isEnabled();
    }
    // Like WhileOpen, for a dialog opened from the open one: waits for its control.
    static void WhileOpenWith(const char* control, std::function<void()> fn)
    {
        auto* timer = new QTimer(QApplication::instance());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, control, fn] {
            QWidget* w = NamedControl(control);
            if (!w || !w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            fn();
        });
        timer->start();
    }
    // The description part of each row (after number, anchor and page).
    static std::string Description(const std::string& row) { return row.size() > 15 ? row.substr(15) : ""; }
};

TEST_F(DocContentDialogTest, RowsShowNumberAnchorPageAndDescriptionOfEachKind)
{
    Read(kDocContentEight);
    const std::string before = Text();
    DlgDocContent dialog(*doc);
    std::vector<std::string> rows;
    WhileOpen([&] {
        rows = Rows();
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    ASSERT_EQ(rows.size(), 8u);
    const std::vector<std::string> descriptions = {"Musik: Erstes",       "Text: \"Eins\"",  "Vertical distance 12mm",
                                                   "----- new page",      "Musik: Zweites", "Text: \"Zwei\"",
                                                   "----- new page (auto)", "Text: \"Drei\""};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, 3), (i + 1 < 10 ? " " : "") + std::to_string(i + 1) + ":") << rows[i];
        EXPECT_EQ(rows[i].substr(3, 5), "  F  ") << rows[i];
        EXPECT_EQ(Description(rows[i]).substr(0, descriptions[i].size()), descriptions[i]) << rows[i];
    }
    EXPECT_EQ(rows[0].substr(8, 7), "   1   ") << "the first page, in its 3 columns";
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(DocContentDialogTest, DescriptionsRoundSkipsAndShortenTextsAndLyrics)
{
    Read("VSkip 1cm\nVSkip 1cm\nText{} Ein Text, der deutlich mehr als 25 Zeichen hat\\End\n"
         "Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
    static_cast<VSkip*>(doc->GetVListElement(0))->_height = 1250;
    static_cast<VSkip*>(doc->GetVListElement(1))->_height = 1249;
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(0)), "Vertical distance 13mm");
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(1)), "Vertical distance 12mm");
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(2)), "Text: \"Ein Text, der deutlich me...\"");
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(3)), "Musik: ()");   // no title, no lyrics
    VListElement& skip = *doc->GetVListElement(0);
    skip._pageFrom = 0;
    skip._invisible = true;
    skip._unclickable = true;
    // Number, anchor, three spaces, the page in three columns, a space, the description.
    const std::string head = std::string("  F  ") + "   " + "1  " + " ";
    EXPECT_EQ(DlgDocContent::RowText(12, skip, true, 1, 1), "12:" + head + " [MH] Vertical distance 13mm");
    EXPECT_EQ(DlgDocContent::RowText(3, skip, true, 0, 0), " 3:" + head + " [  ] Vertical distance 13mm");
    EXPECT_EQ(DlgDocContent::RowText(3, skip, false, 1, 1), " 3:" + head + "Vertical distance 13mm");
    skip._placement = VListElement::kFixed;
    EXPECT_EQ(DlgDocContent::RowText(3, skip, false, 0, 0).substr(3, 5), "   P ");
    skip._placement = VListElement::kAttached;
    EXPECT_EQ(DlgDocContent::RowText(3, skip, false, 0, 0).substr(3, 5), "  *  ");
}

TEST_F(DocContentDialogTest, UnchangedOkAndCancelAfterChangesLeaveTheDocumentAndTheUndoListAlone)
{
    Read(kDocContentEight);
    const std::string before = Text();
    {
        DlgDocContent dialog(*doc);
        WhileOpen([&] { ClickButton("OK"); });
        EXPECT_EQ(dialog.DoModal(), 1);
    }
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
    DlgDocContent dialog(*doc);
    WhileOpen([&] {
        ClickRow(1);
        Press("del");
        ClickRow(0);
        Press("cp");
        Press("end");
        ClickRow(3);
        Press("ff");
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(doc->NumPieces(), 2);
}

TEST_F(DocContentDialogTest, AFormfeedGoesBeforeTheSelectedRowAsOneUndoStepThatUndoesByteForByte)
{
    Read(kDocContentEight);
    const std::string before = Text();
    DlgDocContent dialog(*doc);
    std::vector<std::string> rows;
    WhileOpen([&] {
        ClickRow(2);
        Press("ff");
        rows = Rows();
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[2], "Formfeed (new)");
    EXPECT_NE(Description(rows[3]).find("Vertical distance"), std::string::npos);
    ASSERT_EQ(doc->NumVListElements(), 9);
    const auto* pageBreak = dynamic_cast<Formfeed*>(doc->GetVListElement(2));
    ASSERT_NE(pageBreak, nullptr);
    EXPECT_FALSE(pageBreak->IsAutomatic());
    EXPECT_EQ(doc->GetVListElement(3)->GetKind(), VListElement::kSkip);
    EXPECT_EQ(UndoNames(), "Change document-elements");
    const std::string after = Text();
    EXPECT_NE(after.find("Eins\\End\nNewPage\nVSkip"), std::string::npos) << after;
    Undo();
    EXPECT_EQ(Text(), before);
    doc->Redo();
    EXPECT_EQ(Text(), after);
}

TEST_F(DocContentDialogTest, MovingSelectedRowsToStartAndEndKeepsTheirGaps)
{
    Read(kDocContentEight);
    DlgDocContent dialog(*doc);
    std::vector<int> atStart, atEnd;
    std::vector<std::string> original, moved;
    WhileOpen([&] {
        original = Rows();
        ClickRow(2);
        ClickRow(5, Qt::ControlModifier);
        Press("sta");
        atStart = SelectedRows();
        Press("end");
        atEnd = SelectedRows();
        moved = Rows();
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(atStart, (std::vector<int>{0, 3}));
    EXPECT_EQ(atEnd, (std::vector<int>{4, 7}));
    ASSERT_EQ(moved.size(), 8u);
    EXPECT_EQ(moved[4], original[2]);   // rows keep the numbers they showed
    EXPECT_EQ(moved[7], original[5]);
}

TEST_F(DocContentDialogTest, UpAndDownMoveOneRowAndTheButtonsFollowTheSelection)
{
    Read(kDocContentEight);
    DlgDocContent dialog(*doc);
    bool upAtFirst = true, startAtFirst = true, endAtFirst = false, ffWithTwo = true, prpWithTwo = true;
    bool nothing = true;
    WhileOpen([&] {
        ClickRow(0);
        upAtFirst = Enabled("up");
        startAtFirst = Enabled("sta");
        endAtFirst = Enabled("end");
        Press("dn");
        Press("dn");
        ClickRow(4, Qt::ControlModifier);
        ffWithTwo = Enabled("ff");
        prpWithTwo = Enabled("prp");
        Press("selinvert");
        Press("selall");
        Press("selall");   // all were selected: none now
        nothing = Enabled("del") || Enabled("selsaveas");
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(upAtFirst);
    EXPECT_FALSE(startAtFirst);
    EXPECT_TRUE(endAtFirst);
    EXPECT_FALSE(ffWithTwo);
    EXPECT_FALSE(prpWithTwo);
    EXPECT_FALSE(nothing);
    // The first piece went down two rows: the first text and the skip come first.
    EXPECT_EQ(doc->GetVListElement(0)->GetKind(), VListElement::kText);
    EXPECT_EQ(doc->GetVListElement(1)->GetKind(), VListElement::kSkip);
    EXPECT_EQ(doc->GetVListElement(2), doc->GetPiece(0));
    EXPECT_EQ(UndoNames(), "Change document-elements");
}

// Rows chosen with the keys set the buttons as rows clicked do.
TEST_F(DocContentDialogTest, TheButtonsFollowASelectionMadeWithTheKeys)
{
    Read(kDocContentEight);
    DlgDocContent dialog(*doc);
    bool upAtFirst = true, upAtSecond = false, ffWithOne = false, ffWithTwo = true, prpWithTwo = true;
    bool dnAtLast = true, endAtLast = true, upAtLast = false;
    std::vector<int> two, last;
    WhileOpen([&] {
        ClickRow(0);
        upAtFirst = Enabled("up");
        QListWidget* list = List();
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Down);
        upAtSecond = Enabled("up");
        ffWithOne = Enabled("ff");
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        two = SelectedRows();
        ffWithTwo = Enabled("ff");
        prpWithTwo = Enabled("prp");
        QTest::keyClick(list, Qt::Key_End);
        last = SelectedRows();
        dnAtLast = Enabled("dn");
        endAtLast = Enabled("end");
        upAtLast = Enabled("up");
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_FALSE(upAtFirst);
    EXPECT_TRUE(upAtSecond);
    EXPECT_TRUE(ffWithOne);
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    EXPECT_FALSE(ffWithTwo);
    EXPECT_FALSE(prpWithTwo);
    EXPECT_EQ(last, (std::vector<int>{7}));
    EXPECT_FALSE(dnAtLast);
    EXPECT_FALSE(endAtLast);
    EXPECT_TRUE(upAtLast);
    EXPECT_EQ(UndoNames(), "");
}

// Opening the editor stops the score's playback, through the stop the main
// window gives it; without one it opens all the same.
TEST_F(DocContentDialogTest, OpeningTheEditorStopsPlayback)
{
    Read(kDocContentEight);
    int stops = 0;
    {
        ScopedDocContentPlaybackStopper stopper([&stops] { ++stops; });
        DlgDocContent dialog(*doc);
        EXPECT_EQ(stops, 1);   // before the dialog shows
        WhileOpen([&] { ClickButton("Cancel"); });
        EXPECT_EQ(dialog.DoModal(), 0);
    }
    EXPECT_EQ(stops, 1);
    DlgDocContent dialog(*doc);
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(stops, 1);
}

TEST_F(DocContentDialogTest, ACopiedPieceIsAnIndependentPieceAndThePieceListFollowsTheRows)
{
    Read(kDocContentEight);
    const std::string before = Text();
    Piece* second = doc->GetPiece(1);
    DlgDocContent dialog(*doc);
    WhileOpen([&] {
        ClickRow(4);   // the second piece
        Press("sta");
        ClickRow(1);   // the first piece, now second
        Press("cp");
        Press("del");  // the original goes; its copy stays
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(doc->NumPieces(), 2);
    EXPECT_EQ(doc->GetPiece(0), second);
    EXPECT_EQ(doc->GetVListElement(0), second);
    EXPECT_EQ(doc->GetVListElement(1), doc->GetPiece(1));
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetPiece(1)), "Musik: Erstes");
    EXPECT_EQ(doc->NumVListElements(), 8);
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DocContentDialogTest, CopiesOfSeveralRowsFollowTheLastAndBecomeTheSelection)
{
    Read(kDocContentEight);
    DlgDocContent dialog(*doc);
    std::vector<int> selected;
    std::vector<std::string> rows;
    WhileOpen([&] {
        ClickRow(0);
        ClickRow(1, Qt::ControlModifier);
        Press("cp");
        selected = SelectedRows();
        rows = Rows();
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(selected, (std::vector<int>{2, 3}));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2], rows[0] + " (Kopie)");
    EXPECT_EQ(rows[3], rows[1] + " (Kopie)");
    EXPECT_EQ(doc->NumPieces(), 3);
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(3)), "Text: \"Eins\"");
    EXPECT_NE(doc->GetVListElement(3), doc->GetVListElement(1));
}

TEST_F(DocContentDialogTest, DeletingTheActivePieceInPieceViewResetsTheView)
{
    Read(std::string(kTwoBarPiece) + "Text{} Eins\\End\n");
    const int elements = doc->NumVListElements();
    doc->GetActivePiece()->_rollView = true;
    int resets = 0;
    DlgDocContent dialog(*doc, [&] { ++resets; });
    WhileOpen([&] {
        ClickRow(0);
        Press("del");
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(doc->NumPieces(), 0);
    EXPECT_EQ(doc->GetActivePieceIndex(), -1);
    EXPECT_EQ(doc->NumVListElements(), elements - 1);
}

TEST_F(DocContentDialogTest, SavingASelectionKeepsOnlyTheSelectedRowsAndNeedsFewerThanAll)
{
    Read("Text{} A\\End\nText{} B\\End\nText{} C\\End\nText{} D\\End\nText{} E\\End\n");
    {
        DlgDocContent all(*doc);
        bool enabled = true;
        WhileOpen([&] {
            Press("selall");
            enabled = Enabled("selsaveas");
            ClickButton("Cancel");
        });
        EXPECT_EQ(all.DoModal(), 0);
        EXPECT_FALSE(enabled);
    }
    DlgDocContent dialog(*doc);
    WhileOpen([&] {
        ClickRow(1);
        ClickRow(2, Qt::ControlModifier);
        Press("selsaveas");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(dialog.SaveSelection());
    ASSERT_EQ(doc->NumVListElements(), 2);
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(0)), "Text: \"B\"");
    EXPECT_EQ(DlgDocContent::Describe(*doc->GetVListElement(1)), "Text: \"C\"");
    EXPECT_EQ(UndoNames(), "Change document-elements");
}

TEST_F(DocContentDialogTest, ThePropertiesOfARowBecomeTheElementsFlags)
{
    Read(kDocContentEight);
    const std::string before = Text();
    DlgDocContent dialog(*doc);
    WhileOpen([&] {
        ClickRow(1);
        WhileOpenWith("inv", [&] {
            auto* invisible = qobject_cast<QCheckBox*>(NamedControl("inv"));
            ASSERT_NE(invisible, nullptr);
            QTest::mouseClick(invisible, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            ClickButton("OK");
        });
        Press("prp");
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(doc->GetVListElement(1)->_invisible);
    EXPECT_FALSE(doc->GetVListElement(1)->_unclickable);
    EXPECT_NE(Text().find("Invisible\n"), std::string::npos);
    EXPECT_EQ(UndoNames(), "Change document-elements");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DocContentDialogTest, ExtendedModeShowsTheFlagsAndTheLockToggleRenumbersTheRows)
{
    ::setenv("TAVRIN_EXTENDED_FUNCTIONS", "1", 1);
    Read(kDocContentEight);
    DlgDocContent dialog(*doc);
    std::vector<std::string> afterMove, afterToggle;
    std::vector<int> pieces;
    WhileOpen([&] {
        ClickRow(0);
        Press("dn");
        afterMove = Rows();
        Press("selnone");
        Press("selpieces");
        pieces = SelectedRows();
        Press("free");
        afterToggle = Rows();
        Press("y0");
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(afterMove.size(), 8u);
    EXPECT_EQ(afterMove[0].substr(0, 3), " 2:");   // moved rows keep their numbers
    EXPECT_EQ(Description(afterMove[1]), " [  ] Musik: Erstes");
    EXPECT_EQ(pieces, (std::vector<int>{1, 4}));
    ASSERT_EQ(afterToggle.size(), 8u);
    EXPECT_EQ(afterToggle[0].substr(0, 3), " 1:");
    EXPECT_EQ(afterToggle[1].substr(0, 3), " 2:");
    EXPECT_EQ(Description(afterToggle[1]), " [M ] Musik: Erstes");
    EXPECT_TRUE(doc->GetPiece(0)->_unclickable);
    EXPECT_TRUE(doc->GetPiece(1)->_unclickable);
    EXPECT_FALSE(doc->GetVListElement(0)->_unclickable);
    EXPECT_EQ(UndoNames(), "Change document-elements");
}

} // namespace
