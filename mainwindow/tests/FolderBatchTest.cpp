// FolderBatchTest.cpp: the batch over a folder of documents: counting with
// old backups apart, listing versions, one question before files are
// rewritten, a converted file keeping its old content as a backup, and a
// file that does not load left as it was.
#include "mainwindow/FolderBatch.h"

#include "core/app/App.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/native/NativeHeader.h"
#include "files/native/NativeSave.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "testing/AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kBatchScore = "Music\nSet title \"Batch\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";

class FolderBatchTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        SetLanguage(kEnglish);
        InstallNativeSnapshots();
        _folder = Root() / "scores";
        fs::create_directories(_folder / "sub");
        Doc doc;
        ASSERT_EQ(ReadOxelText(doc, kBatchScore, true), 0);
        doc.Reformat();
        SaveNativeDocument(doc, (_folder / "a.tvn").string(), true);
        SaveNativeDocument(doc, (_folder / "sub" / "b.tvn").string(), true);
        fs::copy_file(_folder / "a.tvn", _folder / "backup-a.tvn");
        WriteFile(_folder / "broken.tvn", "not a document");
    }
    std::vector<std::string> Run(int task, bool answer = true)
    {
        FolderBatchSettings settings;
        settings.root = _folder.string();
        settings.task = task;
        _questions.clear();
        return FolderBatch::Run(
            settings,
            [this, answer](const std::string& question) {
                _questions.push_back(question);
                return answer;
            },
            [this](const std::string& text) { _said.push_back(text); });
    }
    fs::path _folder;
    std::vector<std::string> _questions, _said;
};

bool Has(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(FolderBatchTest, CountingKeepsOldBackupsApart)
{
    const auto lines = Run(FolderBatchSettings::kCount);
    EXPECT_EQ(lines, (std::vector<std::string>{"   4 files found.", "---------------------",
                                               "   3 normal files (*.tvn)", "   1 old backup-files (*-backup.tvn)"}));
    EXPECT_TRUE(_questions.empty());
}

TEST_F(FolderBatchTest, ListingNumbersTheReadFilesAndNamesTheBrokenOneByItsPosition)
{
    const auto lines = Run(FolderBatchSettings::kListVersions);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Nr.  Vers. Dateinamen");
    // Files read are numbered from 1 in listing order; the broken file's
    // line carries its listing position, which counts the skipped backup.
    const std::string version = std::to_string(kNativeVersion);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2].substr(0, 11), "   1: " + version + "  ");
    EXPECT_EQ(lines[3].substr(0, 11), "   2: " + version + "  ");
    EXPECT_TRUE(Has(lines, (_folder / "a.tvn").string()));
    EXPECT_TRUE(Has(lines, (_folder / "sub" / "b.tvn").string()));
    EXPECT_EQ(lines[4].substr(0, 5), "   3:");
    EXPECT_TRUE(Has(lines, "reading file " + (_folder / "broken.tvn").string()));
    EXPECT_FALSE(Has(lines, "backup-a.tvn"));
}

TEST_F(FolderBatchTest, ConvertingAsksOnceWithTheCountAndLeavesCurrentAndBrokenFilesAlone)
{
    const std::string before = ReadFile(_folder / "broken.tvn");
    const auto refused = Run(FolderBatchSettings::kConvert, false);
    EXPECT_TRUE(refused.empty());
    ASSERT_EQ(_questions.size(), 1u);
    EXPECT_NE(_questions[0].find("4 files in " + _folder.string()), std::string::npos);
    const auto lines = Run(FolderBatchSettings::kConvert, true);
    EXPECT_EQ(_questions.size(), 1u);
    EXPECT_TRUE(Has(lines, "file already up-to-date: " + (_folder / "a.tvn").string()));
    EXPECT_TRUE(Has(lines, "reading file " + (_folder / "broken.tvn").string()));
    EXPECT_EQ(ReadFile(_folder / "broken.tvn"), before);
    EXPECT_FALSE(fs::exists(_folder / "a-backup.tvk"));
}

TEST_F(FolderBatchTest, AResavedFileKeepsItsOldContentAndTimeAndABrokenOneIsNotTouched)
{
    const fs::path a = _folder / "a.tvn";
    const std::string old = ReadFile(a);
    const auto when = fs::last_write_time(a) - std::chrono::hours(24);
    fs::last_write_time(a, when);
    std::vector<std::string> lines;
    EXPECT_EQ(FolderBatch::ResaveDocumentFile(a.string(), lines).code, 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ReadFile(_folder / "a-backup.tvk"), old);
    EXPECT_EQ(fs::last_write_time(a), when);
    Doc reread;
    EXPECT_NO_THROW(LoadByFileType(reread, FileLoadInfo(a.string())));

    const std::string broken = ReadFile(_folder / "broken.tvn");
    EXPECT_NE(FolderBatch::ResaveDocumentFile((_folder / "broken.tvn").string(), lines).code, 0);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(ReadFile(_folder / "broken.tvn"), broken);
    EXPECT_FALSE(fs::exists(_folder / "broken-backup.tvk"));
    EXPECT_NE(FolderBatch::ExportDocumentFileToOxel((_folder / "broken.tvn").string(), lines).code, 0);
    EXPECT_FALSE(fs::exists(_folder / "broken.oxel"));
}

TEST_F(FolderBatchTest, WithoutARootTheUsersDocumentsAreCountedAndAMissingRootIsSaid)
{
    const std::string documents = ovGetApp()->GetDocumentsFolder();
    ASSERT_FALSE(documents.empty());
    ASSERT_NE(documents, "/");
    fs::create_directories(documents);
    WriteFile(fs::path(documents) / "mine.tvn", "x");
    FolderBatchSettings settings;
    const auto lines = FolderBatch::Run(settings, {}, {});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "   1 files found.");
    settings.root = (Root() / "nowhere").string();
    std::vector<std::string> said;
    const auto none = FolderBatch::Run(settings, {}, [&said](const std::string& text) { said.push_back(text); });
    EXPECT_EQ(none[0], "   0 files found.");
    EXPECT_EQ(said, (std::vector<std::string>{"Wurzelverzeichnis existiert nicht."}));
}

TEST(FolderBatchPaths, TheCommonBeginningKeepsOneCharacterBeforeTheDifference)
{
    EXPECT_EQ(FolderBatch::CommonCut({"/scores/old1.cap", "/scores/old2.cap"}), 10u);
    EXPECT_EQ(std::string("/scores/old1.cap").substr(FolderBatch::CommonCut({"/scores/old1.cap", "/scores/old2.cap"})),
              "d1.cap");
    EXPECT_EQ(FolderBatch::CommonCut({"/x/a.cap"}), 7u);
    EXPECT_TRUE(FolderBatch::IsOldBackup("/s/backup-a.tvn"));
    EXPECT_FALSE(FolderBatch::IsOldBackup("/s/a-backup.tvk"));
}
