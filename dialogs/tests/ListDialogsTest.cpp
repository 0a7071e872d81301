// Tests of the three list dialogs: the favourites moved, deleted and written
// back (read again from their file), the recent-file list's word filter, its
// mark for missing files and its double click, and the command list's filter
// keeping the entries' numbers and the current command.
#include "dialogs/ListDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/files/RecentFiles.h"
#include "dialogs/tests/ProgramDialogFixture.h"
#include "testing/TempFolder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

namespace {

class ListDialogsTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        DlgFileList::Filter().clear();
        DlgCommandList::Filter().clear();
    }
    // A file that exists, by name.
    std::string Existing(const std::string& name)
    {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path) << "x";
        return path;
    }
    static QListWidget* ListOf(ovDialog& d, const char* name)
    {
        return qobject_cast<QListWidget*>(WidgetOf(d.GetItem(name)));
    }
    static void ClickRow(ovDialog& d, const char* name, int row, bool twice = false)
    {
        QListWidget* list = ListOf(d, name);
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr) << row;
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static bool Enabled(ovDialog& d, const char* name) { return WidgetOf(d.GetItem(name))->isEnabled(); }
    static bool Shown(ovDialog& d, const char* name) { return WidgetOf(d.GetItem(name))->isVisible(); }

    TempFolder folder;
};

TEST_F(ListDialogsTest, FavouritesAreMovedAndDeletedAndWrittenOnOk)
{
    const std::string a = Existing("a.tvn"), b = Existing("b.tvn"), c = Existing("c.tvn");
    {
        RecentFiles favorites(RecentFiles::Kind::Favorites, folder.Path().string());
        favorites.Entries() = {a, b, c};
        ASSERT_TRUE(favorites.SaveFavorites());
    }
    RecentFiles favorites(RecentFiles::Kind::Favorites, folder.Path().string());
    ASSERT_EQ(favorites.Count(), 3);
    DlgFavorites dialog(favorites);
    bool upAtFirst = true, dnAtFirst = false;
    WhileOpen([&] {
        upAtFirst = Enabled(dialog, "up");
        dnAtFirst = Enabled(dialog, "dn");
        ClickRow(dialog, "list", 2);   // c
        Click(dialog, "up");           // a c b
        Click(dialog, "up");           // c a b
        ClickRow(dialog, "list", 1);   // a
        Click(dialog, "dn");           // c b a
        Click(dialog, "del");          // the last: c b, b selected
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(upAtFirst);
    EXPECT_TRUE(dnAtFirst);
    EXPECT_EQ(dialog.Items(), (std::vector<std::string>{c, b}));
    RecentFiles again(RecentFiles::Kind::Favorites, folder.Path().string());
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Get(0), c);
    EXPECT_EQ(again.Get(1), b);
}

TEST_F(ListDialogsTest, OneFavouriteMovesNowhereAndCancelWritesNothing)
{
    const std::string a = Existing("only.tvn");
    {
        RecentFiles favorites(RecentFiles::Kind::Favorites, folder.Path().string());
        favorites.Entries() = {a};
        ASSERT_TRUE(favorites.SaveFavorites());
    }
    RecentFiles favorites(RecentFiles::Kind::Favorites, folder.Path().string());
    DlgFavorites dialog(favorites);
    bool up = true, dn = true, upAfter = true, dnAfter = true;
    WhileOpen([&] {
        up = Enabled(dialog, "up");
        dn = Enabled(dialog, "dn");
        Click(dialog, "del");
        upAfter = Enabled(dialog, "up");
        dnAfter = Enabled(dialog, "dn");
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_FALSE(up);
    EXPECT_FALSE(dn);
    EXPECT_FALSE(upAfter);
    EXPECT_FALSE(dnAfter);
    EXPECT_EQ(RecentFiles(RecentFiles::Kind::Favorites, folder.Path().string()).Count(), 1);
}

TEST(FileListFilter, EveryWordInAnyCaseAndOrder)
{
    struct Case
    {
        const char* path;
        const char* filter;
        bool passes;
    };
    const Case cases[] = {
        {"/home/anna/Choir/Mass in B.tvn", "mass choir", true},
        {"/home/anna/Choir/Mass in B.tvn", "  CHOIR   mass ", true},
        {"/home/anna/Choir/Mass in B.tvn", "mass organ", false},
        {"/home/anna/Choir/Mass in B.tvn", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileListFilterPasses(c.path, c.filter), c.passes) << c.path << " / " << c.filter;
}

TEST_F(ListDialogsTest, TheFileListMarksMissingFilesAndADoubleClickIsOk)
{
    const std::string present = Existing("Mass in B.tvn");
    const std::string gone = (folder.Path() / "Requiem.tvn").string();
    DlgFileList dialog({gone, present});
    std::vector<std::string> rows;
    bool messageForGone = false, messageForPresent = true;
    WhileOpen([&] {
        rows = dialog.Rows();
        ClickRow(dialog, "list", 0);
        messageForGone = Shown(dialog, "MSG");
        ClickRow(dialog, "list", 1);
        messageForPresent = Shown(dialog, "MSG");
        ClickRow(dialog, "list", 1, true);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "  ?  " + gone);
    EXPECT_EQ(rows[1], present);
    EXPECT_TRUE(messageForGone);
    EXPECT_FALSE(messageForPresent);
    EXPECT_EQ(dialog.Chosen(), present);
}

TEST_F(ListDialogsTest, TheFileListFilterIsKeptForTheNextOpening)
{
    const std::string mass = Existing("Mass in B.tvn");
    const std::string requiem = Existing("Requiem.tvn");
    {
        DlgFileList dialog({mass, requiem});
        WhileOpen([&] {
            Type(dialog, "flt", "b mass");
            ClickButton("Cancel");
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{mass}));
    }
    DlgFileList again({mass, requiem});
    std::string shownFilter;
    WhileOpen([&] {
        shownFilter = GetWindowText(again.GetItem("flt"));
        ClickButton("OK");
    });
    again.DoModal();
    EXPECT_EQ(shownFilter, "b mass");
    EXPECT_EQ(again.Rows().size(), 1u);
    EXPECT_EQ(again.Chosen(), "");   // no row was selected
}

TEST_F(ListDialogsTest, TheCommandListKeepsNumbersUnderAFilterAndSelectsTheCurrentCommand)
{
    std::string name = "File_Save";
    std::string text;
    DlgCommandList::Filter() = "file";
    DlgCommandList dialog(name, text,
                          {{"Program_Exit", "Exit"}, {"File_Load", "Open..."}, {"File_Save", "Save"},
                           {"Edit_Undo", "Undo"}});
    int selected = -1;
    std::string help;
    WhileOpen([&] {
        selected = ListOf(dialog, "cmd")->currentRow();
        ClickRow(dialog, "cmd", 0);
        help = GetWindowText(dialog.GetItem("hlp"));
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"2: File_Load", "3: File_Save"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(help, "Open...");
    EXPECT_EQ(name, "File_Load");
    EXPECT_EQ(text, "Open...");
}

} // namespace
