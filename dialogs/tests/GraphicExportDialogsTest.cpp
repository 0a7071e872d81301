// Tests of the snapshot-area dialog, the snapshot picture settings and the
// page-picture dialog: texts typed and buttons clicked as a user would; OK
// and Cancel judged by the area's file, the records and the settings file.
#include "dialogs/GraphicExportDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/app/App.h"
#include "core/text/Language.h"
#include "layout/shapes/SnapShapes.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class GraphicExportDialogsTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        DlgSnap::LastSnapshotPath().clear();
    }
    void TearDown() override
    {
        DlgSnap::LastSnapshotPath().clear();
        ProgramDialogFixture::TearDown();
    }
    static std::string Text(ovDialog& d, const std::string& name) { return GetWindowText(d.GetItem(name)); }
    static void Put(ovDialog& d, const std::string& name, const std::string& text)
    {
        SetWindowText(d.GetItem(name), text);
    }
};

TEST_F(GraphicExportDialogsTest, ANewAreaProposesSnapshotOneAndTheNextStartsFromThePathStored)
{
    SnapShape first;
    DlgSnap d(first, "/scores/Snapshots/", "Mass");
    std::string file, path;
    WhileOpen([&] {
        file = Text(d, "file");
        path = Text(d, "path");
        Put(d, "path", "/scores/pictures");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(file, "Snapshot-1");
    EXPECT_EQ(path, "/scores/Snapshots/");
    EXPECT_EQ(first.file, "/scores/pictures/Snapshot-1");

    SnapShape second;
    DlgSnap next(second, "/scores/Snapshots/", "Mass");
    WhileOpen([&] {
        file = Text(next, "file");
        path = Text(next, "path");
        Click(next, "plus");
        ClickButton("OK");
    });
    EXPECT_EQ(next.DoModal(), 1);
    EXPECT_EQ(file, "Snapshot-1");
    EXPECT_EQ(path, "/scores/pictures/");
    EXPECT_EQ(second.file, "/scores/pictures/Snapshot-2");
}

TEST_F(GraphicExportDialogsTest, AnAreasEditOperationOpensTheDialogOnceInstalled)
{
    SnapShape area;
    area.file = "/scores/pictures/Area-7";
    EXPECT_FALSE(area.EditPropertiesCheck()) << "nothing to edit before the program installs the dialog";
    InstallSnapAreaDialog();
    std::string title;
    WhileOpen([&] {
        title = OpenDialog()->windowTitle().toStdString();
        ClickButton("+");
        ClickButton("OK");
    });
    EXPECT_TRUE(area.EditPropertiesCheck());
    EXPECT_EQ(title, "Snapshot-selection");
    EXPECT_EQ(area.file, "/scores/pictures/Area-8");
    WhileOpen([] {
        ClickButton("+");
        ClickButton("Cancel");
    });
    EXPECT_FALSE(area.EditPropertiesCheck());
    EXPECT_EQ(area.file, "/scores/pictures/Area-8");
    RemoveSnapAreaDialog();
    EXPECT_FALSE(area.EditPropertiesCheck());
}

TEST_F(GraphicExportDialogsTest, TheSpinButtonsStepTheNumberOfTheName)
{
    struct Row
    {
        const char* name;
        int step;
        const char* result;
    } rows[] = {{"shot9.png", 1, "shot10.png"}, {"shot0.png", -1, "shot0.png"}, {"a1b2c", 1, "a2c"},
                {"title", 1, "title"},          {"/x/page7", -1, "page6"}};
    for (const Row& r : rows)
        EXPECT_EQ(DlgSnap::StepNumber(r.name, r.step), r.result) << r.name;
}

TEST_F(GraphicExportDialogsTest, AnInvalidNameOrFolderKeepsTheDialogOpenAndStoresNothing)
{
    SnapShape snap;
    snap.file = "/scores/old.png";
    DlgSnap d(snap, "/scores/Snapshots/", "Mass");
    bool openAfterName = false, openAfterFolder = false;
    WhileOpen([&] {
        Put(d, "file", "a:b.png");
        ClickButton("OK");
        openAfterName = Item(d, "file")->isVisible();
        Put(d, "file", "good.png");
        Put(d, "path", "/scores/\tx");
        ClickButton("OK");
        openAfterFolder = Item(d, "file")->isVisible();
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(openAfterName);
    EXPECT_TRUE(openAfterFolder);
    ASSERT_EQ(recording.boxes.size(), 2u);
    EXPECT_NE(recording.boxes[0].find("Invalid filename"), std::string::npos);
    EXPECT_NE(recording.boxes[1].find("Invalid pathname"), std::string::npos);
    EXPECT_EQ(snap.file, "/scores/old.png");
    EXPECT_TRUE(DlgSnap::LastSnapshotPath().empty());
}

TEST_F(GraphicExportDialogsTest, AnEmptyFolderStoresTheBareName)
{
    SnapShape snap;
    snap.file = "/scores/old.png";
    DlgSnap d(snap, "/scores/Snapshots/", "Mass");
    WhileOpen([&] {
        Put(d, "path", "");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(snap.file, "old.png");
}

TEST_F(GraphicExportDialogsTest, SnapshotSettingsShowTheCountAndTakeTheChoicesOnOk)
{
    for (bool ok : {false, true}) {
        int format = 3, dpi = 200;
        bool colour = true;
        DlgSnapSave d(format, colour, dpi, ok ? 2 : 0);
        std::string count;
        bool screen = false;
        WhileOpen([&] {
            count = qobject_cast<QLabel*>(Item(d, "msg1page"))->text().toStdString();
            screen = Checked(d, "dpi", 0);
            ClickRadio(d, "fmt", 2);
            ClickRadio(d, "dpi", 2);
            Click(d, "color");
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(count, ok ? "2 snapshot-areas definded" : "no snapshot-areas defined");
        EXPECT_TRUE(screen);   // 200 dpi is no choice: the first one shows
        EXPECT_EQ(format, ok ? 2 : 3);
        EXPECT_EQ(dpi, ok ? 300 : 200);
        EXPECT_EQ(colour, !ok);
    }
}

TEST_F(GraphicExportDialogsTest, PagePicturesFollowTheFormatAndRefuseAnEmptyFolder)
{
    GraphicExportSettings s;
    s.namePattern = "Mass page #.tvn";
    s.folder = "/scores";
    s.pageCount = 3;
    s.allPages = false;
    DlgImageSave d(s, 2);
    std::string file, path, afterPng;
    bool stayed = false;
    WhileOpen([&] {
        file = Text(d, "file");
        path = Text(d, "path");
        ClickRadio(d, "fmt", 3);
        afterPng = Text(d, "file");
        ClickRadio(d, "page", 1);
        Put(d, "path", "");
        ClickButton("OK");
        stayed = Item(d, "file")->isVisible();
        Put(d, "path", "/scores/pictures");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(file, "Mass page #.GIF");
    EXPECT_EQ(path, "/scores/");
    EXPECT_EQ(afterPng, "Mass page #.PNG");
    EXPECT_TRUE(stayed);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("destination folder"), std::string::npos);
    EXPECT_EQ(s.folder, "/scores/pictures/");
    EXPECT_EQ(s.namePattern, "Mass page #.PNG");
    EXPECT_EQ(s.format, 3);
    EXPECT_TRUE(s.allPages);
}

TEST_F(GraphicExportDialogsTest, OnePageHasNoPageChoiceAndSaveKeepsTheDefaults)
{
    GraphicExportSettings s;
    s.namePattern = "Song.tvn";
    s.folder = "/scores/";
    s.pageCount = 1;
    s.allPages = false;
    DlgImageSave d(s, 1);
    bool radios = true;
    std::string message;
    WhileOpen([&] {
        radios = d.GetId("page") != 0 && d.GetItem("page") != nullptr;
        message = qobject_cast<QLabel*>(Item(d, "msg1page"))->text().toStdString();
        ClickRadio(d, "dpi", 3);
        Click(d, "color");
        Click(d, "save");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_FALSE(radios);
    EXPECT_EQ(message, "Document has only one page");
    EXPECT_TRUE(s.allPages);
    GraphicExportSettings kept;
    ASSERT_TRUE(kept.Load(DlgImageSave::SettingsPath()));
    EXPECT_EQ(kept.dpi, 600);
    EXPECT_TRUE(kept.color);
}

} // namespace
