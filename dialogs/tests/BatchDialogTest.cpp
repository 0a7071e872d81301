// Tests of the batch job dialog: its settings file byte for byte and read
// back, the explanation that follows the task, OK and Cancel.
#include "dialogs/BatchDialog.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/app/App.h"
#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

class BatchDialogTest : public ProgramDialogFixture
{
protected:
    static std::string Help(ovDialog& d) { return qobject_cast<QLabel*>(Item(d, "hlp"))->text().toStdString(); }
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(BatchDialogTest, TheSettingsFileHasItsFormAndReadsBackEvenForAwkwardTexts)
{
    EXPECT_EQ(DlgBatch::SettingsText("/home/anna/Scores/", "*.tvn"),
              "filebatch = {\n  root   =[[/home/anna/Scores/]],\n  pattern  ='*.tvn',\n}\n");
    struct Row
    {
        const char* root;
        const char* pattern;
    } rows[] = {{"/home/anna/Scores/", "*.tvn"}, {"/tmp/a]]b/", "*.x'ml"}, {"/tmp/back\\slash/", "*.\\cap"}};
    const std::string path = (std::filesystem::path(ovGetApp()->GetUserFolder()) / "probe.lua").string();
    for (const Row& r : rows) {
        std::ofstream(path, std::ios::binary) << DlgBatch::SettingsText(r.root, r.pattern);
        std::string root, pattern;
        ASSERT_TRUE(DlgBatch::ReadSettings(path, root, pattern)) << r.root;
        EXPECT_EQ(root, r.root);
        EXPECT_EQ(pattern, r.pattern);
    }
}

TEST_F(BatchDialogTest, OkTakesTheChoicesAndWritesTheFileCancelChangesNothing)
{
    const std::string path = DlgBatch::SettingsPath();
    for (bool ok : {false, true}) {
        BatchJobChoice job;
        job.root = "/home/anna/";
        DlgBatch d(job);
        std::string before, after;
        WhileOpen([&] {
            before = Help(d);
            ClickRadio(d, "tsk", 2);
            after = Help(d);
            ClickRadio(d, "rec", 0);
            Type(d, "root", "/srv/scores/");
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(before, "Description:\nAll files ending with \".tvn\" are counted.");
        EXPECT_EQ(after.rfind("Description:\nAll files ending with \".tvn\" are loaded and saved", 0), 0u) << after;
        EXPECT_NE(after.find("COMPLETELY BACKUPED BEFORE"), std::string::npos);
        EXPECT_EQ(job.root, ok ? "/srv/scores/" : "/home/anna/");
        EXPECT_EQ(job.task, ok ? 2 : 0);
        EXPECT_EQ(job.subfolders, !ok);
        EXPECT_EQ(std::filesystem::exists(path), ok);
    }
    EXPECT_EQ(FileText(path), "filebatch = {\n  root   =[[/srv/scores/]],\n  pattern  ='*.tvn',\n}\n");
    // The next dialog starts from the file.
    BatchJobChoice fresh;
    DlgBatch again(fresh);
    EXPECT_EQ(fresh.root, "/srv/scores/");
}

TEST_F(BatchDialogTest, AnUnknownPatternChecksNoTypeAndIsKeptUnlessOneIsChosen)
{
    ovGetApp()->_extendedFunctions = true;
    for (bool choose : {false, true}) {
        BatchJobChoice job;
        job.pattern = "*.mscz";
        std::ofstream(DlgBatch::SettingsPath(), std::ios::binary) << DlgBatch::SettingsText("/srv/", "*.mscz");
        DlgBatch d(job);
        bool none = false;
        WhileOpen([&] {
            none = !Checked(d, "type", 0) && !Checked(d, "type", 1) && !Checked(d, "type", 2) &&
                   !Checked(d, "type", 3);
            if (choose)
                ClickRadio(d, "type", 2);
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_TRUE(none);
        EXPECT_EQ(job.pattern, choose ? "*.xml" : "*.mscz");
    }
    ovGetApp()->_extendedFunctions = false;
}

} // namespace
