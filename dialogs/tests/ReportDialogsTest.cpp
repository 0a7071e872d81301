// Tests of the report lists: the shared filter (any case, any place, kept
// for the next report), the copy button copying every line with "\r\n", the
// default title, and the list of written files with its header.
#include "dialogs/ReportDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class ReportDialogsTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        DlgReport::Filter().clear();
    }
    static int Rows(ovDialog& d)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("list")));
        return list ? list->count() : -1;
    }

    const std::vector<std::string> lines{"Mass.tvn: 3 errors", "Requiem.tvn: ok", "MASS-old.tvn: 1 error", ""};
};

TEST_F(ReportDialogsTest, TheFilterFindsAnyCaseAnywhereAndIsKeptForTheNextReport)
{
    {
        DlgReport dialog(lines, "", true, true);
        std::vector<std::string> shown;
        std::string caption;
        WhileOpen([&] {
            caption = OpenDialog()->windowTitle().toStdString();
            Type(dialog, "flt", "mass");
            shown = dialog.ShownLines();
            ClickButton("OK");
        });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(caption, "Report");
        EXPECT_EQ(shown, (std::vector<std::string>{"Mass.tvn: 3 errors", "MASS-old.tvn: 1 error"}));
    }
    DlgReport again(lines, "Files", false, true);
    int rows = -1;
    std::string filter;
    WhileOpen([&] {
        rows = Rows(again);
        filter = GetWindowText(again.GetItem("flt"));
        ClickButton("OK");
    });
    again.DoModal();
    EXPECT_EQ(filter, "mass");
    EXPECT_EQ(rows, 2);
}

TEST_F(ReportDialogsTest, CopyTakesEveryLineEvenWhileTheFilterHidesSome)
{
    DlgReport::Filter() = "requiem";
    DlgReport dialog(lines, "", true, true);
    int rows = -1;
    WhileOpen([&] {
        rows = Rows(dialog);
        Click(dialog, "clp");
        ClickButton("OK");
    });
    dialog.DoModal();
    EXPECT_EQ(rows, 1);
    const std::string expected = "Mass.tvn: 3 errors\r\nRequiem.tvn: ok\r\nMASS-old.tvn: 1 error\r\n\r\n";
    EXPECT_EQ(ReportClipboardText(lines), expected);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
    EXPECT_EQ(ReportClipboardText({}), "");
}

TEST_F(ReportDialogsTest, TheWrittenFilesAreListedUnderTheirHeader)
{
    const std::vector<std::string> files{"/home/anna/Mass page 1.png", "/home/anna/Mass page 2.png"};
    DlgReportEx dialog(files, "/home/anna", "2 pictures written", "");
    int rows = -1;
    std::string header;
    WhileOpen([&] {
        rows = Rows(dialog);
        header = GetWindowText(dialog.GetItem("head"));
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(header, "2 pictures written");
}

} // namespace
