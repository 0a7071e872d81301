// DlgAddEntryTest.cpp: the quick-text entry editor driven through its real
// widgets: what it shows for an existing and a new entry, a symbol put over
// the selected text, a style picked from its menu, OK and Cancel, and the
// check list running it to edit a row.
#include "Lib/WinHandles.h"
#include "Lib/widgets/CheckListBox.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "testing/TempFolder.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void WhileOpen(std::function<void()> fn)
{
    QTimer::singleShot(0, [fn] { fn(); });
}

QLineEdit* TextEdit(const DlgAddEntry& d) { return qobject_cast<QLineEdit*>(WidgetOf(d.GetItem("txt"))); }
QWidget* Item(const DlgAddEntry& d, const char* name) { return WidgetOf(d.GetItem(name)); }

class EntryEditor : public testing::Test
{
protected:
    EntryEditor()
    {
        EnsureWidgetApp();
        // Where the dialog remembers its place: not the user's folder.
        ovDialog::SetPositionsFolder(folder.Path().string());
    }
    ~EntryEditor() override { ovDialog::SetPositionsFolder(""); }
    TempFolder folder;
    TextStyleManager styles;
};

} // namespace

TEST_F(EntryEditor, EditsACopyPuttingASymbolOverTheSelectionAndTakingAPickedStyle)
{
    const QuickTextEntry original("poco cresc.", 14, "", true);
    DlgAddEntry d(&styles, original);
    std::string menuText;
    d.chooseSymbol = [](std::string& name) {
        name = "fermataAbove";
        return true;
    };
    TextStyleList list;
    list.Fill(TextStyleRef(14, 0), styles);
    int pickedRow = -1;
    d.showStyleMenu = [&](const PopupMenuBuilder& menu, QWidget*) {
        menuText = menu.Text();
        // The third style of the menu.
        int item = 0;
        for (int row = 0; row < static_cast<int>(list._entries.size()); ++row)
            if (list._entries[static_cast<size_t>(row)].slot >= 0 && ++item == 3) {
                pickedRow = row;
                return item;
            }
        return 0;
    };
    std::string shownText, shownStyle, styleAfterPick;
    WhileOpen([&] {
        QLineEdit* edit = TextEdit(d);
        shownText = edit->text().toStdString();
        shownStyle = GetWindowText(d.GetItem("style"));
        edit->setSelection(5, 6);   // "cresc."
        QTest::mouseClick(Item(d, "sy"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(Item(d, "style"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        styleAfterPick = GetWindowText(d.GetItem("style"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shownText, "poco cresc.");
    EXPECT_EQ(shownStyle, styles.GetSlot(14)->GetDisplayName());
    // The current style carries the check mark.
    EXPECT_NE(menuText.find("[*]" + styles.GetSlot(14)->GetDisplayName()), std::string::npos) << menuText;
    ASSERT_GE(pickedRow, 0);
    const int pickedSlot = list._entries[static_cast<size_t>(pickedRow)].slot;
    EXPECT_EQ(styleAfterPick, styles.GetSlot(pickedSlot)->GetDisplayName());
    EXPECT_EQ(d.Entry()._text, "poco \\symbol{fermataAbove}");
    EXPECT_EQ(d.Entry()._styleIndex, pickedSlot);
    EXPECT_FALSE(d.Entry()._new);
    EXPECT_EQ(original._text, "poco cresc.");   // the caller's entry is untouched
}

TEST_F(EntryEditor, ANewEntryStartsEmptyInThePerformanceStyleAndCancelKeepsNothing)
{
    const struct
    {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_Return, 1}, {Qt::Key_Escape, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.result);
        DlgAddEntry d(&styles);
        std::string shownText = "?", shownStyle;
        WhileOpen([&] {
            QLineEdit* edit = TextEdit(d);
            shownText = edit->text().toStdString();
            shownStyle = GetWindowText(d.GetItem("style"));
            QTest::keyClicks(edit, "rit.");
            // The symbol chooser cancelled: the text stays as typed.
            d.chooseSymbol = [](std::string&) { return false; };
            QTest::mouseClick(Item(d, "sy"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QTest::keyClick(edit, c.key);
        });
        EXPECT_EQ(d.DoModal(), c.result);
        EXPECT_EQ(shownText, "");
        EXPECT_EQ(shownStyle, styles.GetSlotAt(15)->GetDisplayName());
        if (c.result == 1)
        {
            EXPECT_EQ(d.Entry()._text, "rit.");
            EXPECT_EQ(d.Entry()._styleIndex, 15);
            EXPECT_TRUE(d.Entry()._new);
        }
        else
        {
            EXPECT_EQ(d.Entry()._text, "");
            EXPECT_FALSE(d.Entry()._new);
        }
    }
}

TEST_F(EntryEditor, TheCheckListEditsARowThroughTheEditor)
{
    std::vector<QuickTextEntry> entries = {{"ff", 14, "", true}, {"dolce", 15, "", false}};
    CheckListBox list(nullptr, &entries, &styles);
    list.resize(200, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.chooseFromMenu = [](int) { return 2; };   // "Edit textentry"
    const struct
    {
        const char* typed;
        const char* kept;
    } cases[] = {{"dolcissimo", "dolcissimo"}, {"", "dolcissimo"}};   // an emptied text is not taken
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QWidget*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(60, CheckListBox::kRowHeight + 9));
        EXPECT_EQ(entries[1]._text, c.kept);
        EXPECT_EQ(entries[1]._styleIndex, 15);
    }
}
