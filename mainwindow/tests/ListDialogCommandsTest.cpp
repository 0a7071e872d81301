// ListDialogCommandsTest.cpp: "Dlg_TextTools" run by name on a document read
// from Oxel: the rows, the filter kept between openings, deleting texts of
// one bar as one undo step, restyling, and the buttons that need a selection.
#include "mainwindow/tests/CommandPoolFixture.h"

#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "dialogs/TextListDialog.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/document/DocWriter.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const kTextListPiece =
    "Music\nVoice\n Time{4/4} Eventtext{STYLE=\"Ausdruck\" x=0 y=0 }{dolce} c Stafftext {Bravo} Stafftext {Alpha} "
    "d e f | Systemtext {Allegro} g a b c |\nEnd\nEnd\n";

class ListDialogCommandsTest : public CommandPoolFixture
{
protected:
    void SetUp() override
    {
        DlgTextTools::Filter().clear();
        Open(kTextListPiece);
    }
    void TearDown() override
    {
        DlgTextTools::Filter().clear();
        CommandPoolFixture::TearDown();
    }
    static QListWidget* List() { return OpenDialog()->findChild<QListWidget*>(); }
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List()->count(); ++i)
            rows.push_back(List()->item(i)->text().toStdString());
        return rows;
    }
    static int RowOf(const char* text)
    {
        for (int i = 0; i < List()->count(); ++i)
            if (List()->item(i)->text().contains(text))
                return i;
        return -1;
    }
    // A click on the row, with Ctrl to add it to the rows selected.
    static void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QListWidget* list = List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    }
    static bool Enabled(const char* text) { return ButtonOf(OpenDialog(), text)->isEnabled(); }

};

TEST_F(ListDialogCommandsTest, TheRowsNameThePlaceAndTheFilterStaysForTheNextOpening)
{
    std::vector<std::string> all, filtered, again;
    std::string title;
    WhileOpen([&] {
        title = OpenDialog()->windowTitle().toStdString();
        all = Shown();
        auto* filter = OpenDialog()->findChild<QLineEdit*>();
        QTest::keyClicks(filter, "bra");
        filtered = Shown();
        ClickButton("Cancel");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_TextTools"));
    EXPECT_EQ(title, "Text-Tools");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NE(all[0].find(" 0  0  0  0 "), std::string::npos) << all[0];
    EXPECT_NE(all[0].find("dolce"), std::string::npos) << all[0];
    EXPECT_NE(all[3].find("Allegro"), std::string::npos) << all[3];
    ASSERT_EQ(filtered.size(), 1u) << "a filter in lower case finds the text in any case";
    EXPECT_NE(filtered[0].find("Bravo"), std::string::npos);
    EXPECT_EQ(DlgTextTools::Filter(), "bra");
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "") << "looking changes nothing";

    WhileOpen([&] {
        again = Shown();
        ClickButton("Cancel");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_TextTools"));
    EXPECT_EQ(again, filtered);
}

TEST_F(ListDialogCommandsTest, DeletingTwoTextsOfOneBarRemovesThoseTwoAsOneStep)
{
    const std::string before = Text();
    ASSERT_NE(before.find("Bravo"), std::string::npos) << before;
    bool showWithTwo = true, deleteWithNone = true;
    std::vector<std::string> after;
    WhileOpen([&] {
        deleteWithNone = Enabled("delete");
        ClickRow(RowOf("Bravo"));
        ClickRow(RowOf("Alpha"));
        showWithTwo = Enabled("show");
        ClickButton("delete");
        after = Shown();
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_TextTools"));
    EXPECT_FALSE(deleteWithNone);
    EXPECT_FALSE(showWithTwo);
    ASSERT_EQ(after.size(), 2u);
    const std::string text = Text();
    EXPECT_EQ(text.find("Bravo"), std::string::npos) << text;
    EXPECT_EQ(text.find("Alpha"), std::string::npos) << text;
    EXPECT_NE(text.find("dolce"), std::string::npos) << text;
    EXPECT_NE(text.find("Allegro"), std::string::npos) << text;
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Dialog TextTools");
    TheUndoManager().Undo();
    doc.RebuildAllPieces();   // the staff's place is laid out again
    EXPECT_EQ(Text(), before);
}

TEST_F(ListDialogCommandsTest, StyleGivesEverySelectedTextThePickedStyle)
{
    DlgTextTools d(doc, {});
    d.showStyleMenu = [&](const PopupMenuBuilder&, QWidget*) { return 2; };
    std::vector<std::string> before, after;
    WhileOpen([&] {
        before = Shown();
        ClickRow(RowOf("Bravo"));
        ClickRow(RowOf("Alpha"));
        ClickButton("Style");
        after = Shown();
        ClickButton("OK");
    });
    d.DoModal();
    EXPECT_TRUE(d.Changed());
    ASSERT_EQ(after.size(), before.size());
    const int bravo = 1, alpha = 2;
    EXPECT_NE(after[bravo], before[bravo]);
    // Both now carry the same style name in their brackets.
    const auto styleOf = [](const std::string& row) { return row.substr(row.find('['), row.find(']') - row.find('[')); };
    EXPECT_EQ(styleOf(after[bravo]), styleOf(after[alpha]));
    EXPECT_EQ(styleOf(after[0]), styleOf(before[0])) << "an unselected text keeps its style";
}

TEST_F(ListDialogCommandsTest, ShowSelectsTheBarAndNextStopsAtTheLastRow)
{
    std::vector<std::pair<int, int>> shown;
    DlgTextTools d(doc, [&](int bar, int staff) { shown.emplace_back(bar, staff); });
    int lastSelected = -1;
    WhileOpen([&] {
        ClickRow(3, Qt::NoModifier);
        ClickButton("show");
        ClickButton("show next");
        lastSelected = List()->currentRow();
        ClickRow(0, Qt::NoModifier);
        ClickButton("show next");
        ClickButton("OK");
    });
    d.DoModal();
    EXPECT_EQ(lastSelected, 3) << "next on the last row does nothing";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(1, 0)) << "the system text of bar 2";
    EXPECT_EQ(shown[1], std::make_pair(0, 0));
    const SelectedBlock* block = doc.GetPiece(0)->GetSelectedBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->firstBar, 0);
}

} // namespace
