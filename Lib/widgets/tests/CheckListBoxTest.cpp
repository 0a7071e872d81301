// CheckListBoxTest.cpp: the quick-text check list driven with the mouse and
// the keyboard.
#include "Lib/widgets/CheckListBox.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class CheckList : public testing::Test
{
protected:
    CheckList()
    {
        EnsureWidgetApp();
        entries = {{"ff", 14, "", true}, {"dolce", 15, "", false}, {"a tempo", 15, "", true}};
        list = std::make_unique<CheckListBox>(nullptr, &entries);
        list->resize(200, 120);
        list->show();
        (void)QTest::qWaitForWindowExposed(list.get());
    }
    QPoint Row(int row, int x) const { return QPoint(x, row * CheckListBox::kRowHeight + 9); }

    std::vector<QuickTextEntry> entries;
    std::unique_ptr<CheckListBox> list;
};

} // namespace

TEST_F(CheckList, ClickingTheBoxTogglesWithoutSelectingAndTheTextSelects)
{
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->RowFromPoint(40), 2);
    EXPECT_EQ(list->RowFromPoint(400), 2);   // never beyond the last row
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Row(1, 8));
    EXPECT_TRUE(entries[1]._listed);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Row(2, 80));
    EXPECT_TRUE(entries[2]._listed);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->currentRow(), 2);
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    EXPECT_FALSE(entries[2]._listed);
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    EXPECT_TRUE(entries[2]._listed);
}

TEST_F(CheckList, DoubleClickTellsTheOwnerAndTheRightButtonDeletesOrEdits)
{
    int told = 0;
    list->onDoubleClick = [&] { ++told; };
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Row(1, 80));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(list->DoubleClickedRow(), 1);

    int choice = 2;
    list->chooseFromMenu = [&](int) { return choice; };
    list->editEntry = [](QuickTextEntry& e) { e._text = "pp"; return true; };
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, Row(0, 80));
    EXPECT_EQ(entries[0]._text, "pp");
    list->editEntry = [](QuickTextEntry& e) { e._text.clear(); return true; };   // an empty text is refused
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, Row(0, 80));
    EXPECT_EQ(entries[0]._text, "pp");
    choice = 1;
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, Row(1, 80));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]._text, "a tempo");
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->count(), 2);
}
