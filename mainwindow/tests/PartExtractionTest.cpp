// PartExtractionTest.cpp: "DoPartExtraction" on a saved two-staff score: one
// file per part in the subfolder with the score reopened, one document for a
// single part, the refusals, and file names made safe.
#include "mainwindow/MainCommandPool.h"

#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "core/files/FileDialog.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "mainwindow/CommandLine.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kTwoStaves = "Music\nSet title \"Duo\"\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d |\nEnd\n"
                               "AddVoice\n 1e | 1f |\nEnd\nEnd\n";
const char* const kOneStaff = "Music\nSet title \"Solo\"\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n";

class PartExtractionTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        SetLanguage(kEnglish);
        InstallNativeSnapshots();
        AppSettings::_confirmOverwrite = false;
        _score = (Root() / "duo.tvn").string();
    }
    void TearDown() override
    {
        _pool.reset();
        _doc.reset();
        TheUndoManager().Clear();
        AppFixture::TearDown();
    }
    MainCommandPool& Open(const char* oxel)
    {
        _doc = std::make_unique<Doc>();
        EXPECT_EQ(ReadOxelText(*_doc, oxel, true), 0);
        _doc->Reformat();
        _pool = std::make_unique<MainCommandPool>(*_doc, _options);
        EXPECT_TRUE(_pool->SaveNative(_score, false));
        return *_pool;
    }
    std::string _score;
    CommandLineOptions _options;
    std::unique_ptr<Doc> _doc;
    std::unique_ptr<MainCommandPool> _pool;
    RecordingUi _ui;
};

} // namespace

TEST_F(PartExtractionTest, EachPartGoesIntoItsOwnFileInTheSubfolderAndTheScoreComesBack)
{
    ScopedUi ui(&_ui);
    MainCommandPool& pool = Open(kTwoStaves);
    ASSERT_EQ(_doc->GetActivePiece()->NumStaves(), 2);
    _doc->_partExtraction.ResetFromDocument(*_doc);
    PartDefinition& set = _doc->_partExtraction.GetPart(0);
    set.selection = {0, 1};
    set.mode = 0;
    set.useSubfolder = true;
    set.subfolder = "Parts";
    _doc->_modified = false;
    const std::vector<std::string> created = pool.DoPartExtraction();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_NE(created[0], created[1]);
    for (const std::string& path : created) {
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(fs::path(path).parent_path(), Root() / "Parts");
        EXPECT_EQ(fs::path(path).filename().string().rfind("duo-", 0), 0u) << path;
    }
    EXPECT_EQ(_doc->_path, _score);
    EXPECT_EQ(_doc->GetActivePiece()->NumStaves(), 2);
    ASSERT_FALSE(_ui.boxes.empty());
    EXPECT_NE(_ui.boxes.back().find("Created files:\n\n" + created[0] + "\n" + created[1] + "\n"), std::string::npos);
}

TEST_F(PartExtractionTest, ASinglePartStaysOpenUnderItsOwnName)
{
    ScopedUi ui(&_ui);
    MainCommandPool& pool = Open(kTwoStaves);
    _doc->_partExtraction.ResetFromDocument(*_doc);
    PartDefinition& set = _doc->_partExtraction.GetPart(0);
    set.selection = {1};
    set.useSubfolder = false;
    _doc->_modified = false;
    const std::vector<std::string> created = pool.DoPartExtraction();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(_doc->_path, created[0]);
    EXPECT_EQ(fs::path(created[0]).parent_path(), Root());
    EXPECT_EQ(_doc->GetActivePiece()->NumStaves(), 1);
    EXPECT_TRUE(fs::exists(_score));
}

TEST_F(PartExtractionTest, UnsavedOneStaffAndEmptyChoicesAreRefused)
{
    ScopedUi ui(&_ui);
    MainCommandPool& pool = Open(kTwoStaves);
    _doc->_modified = true;
    EXPECT_TRUE(pool.DoPartExtraction().empty());
    EXPECT_EQ(_ui.boxes.back(), "Tavrin: Please save the document before extracting parts.");
    _doc->_modified = false;
    _doc->_partExtraction.ResetFromDocument(*_doc);
    _doc->_partExtraction.GetPart(0).selection.clear();
    EXPECT_TRUE(pool.DoPartExtraction().empty());
    EXPECT_EQ(_ui.boxes.back(), "Tavrin: No parts selected!");
    MainCommandPool& solo = Open(kOneStaff);
    _doc->_modified = false;
    EXPECT_TRUE(solo.DoPartExtraction().empty());
    EXPECT_EQ(_ui.boxes.back(), "Tavrin: Piece has only one single staff. Extractions makes no sense.");
}

TEST(PartFileNames, ASlashInThePartNameBecomesAnUnderscore)
{
    PartDefinition set;
    set.useSubfolder = false;
    EXPECT_EQ(MainCommandPool::PartFilePath("/music/duo.tvn", "Flute/Piccolo", set), "/music/duo-Flute_Piccolo.tvn");
}

namespace {

// Answers the open dialog with one path and notes its filters' masks.
class OneFileDialog : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow*) override
    {
        masks.clear();
        for (const auto& filter : dialog._filters)
            masks.push_back(filter.second);
        FileDialogAnswer answer;
        answer.outcome = FileDialogAnswer::Chosen;
        answer.paths = {path};
        return answer;
    }
    bool ChooseFolder(std::string&, const std::string&, const std::string&, ovWindow*) override { return false; }
    std::string path;
    std::vector<std::string> masks;
};

} // namespace

TEST_F(PartExtractionTest, ImportsOfferTheirTypeAndAppendAsOneUndoStep)
{
    ScopedUi ui(&_ui);
    MainCommandPool& pool = Open(kTwoStaves);
    const fs::path other = Root() / "other.oxel";
    WriteFile(other, kOneStaff);
    OneFileDialog dialogs;
    dialogs.path = other.string();
    ScopedFileDialogService scoped(&dialogs);
    TheUndoManager().Clear();
    const int before = _doc->NumPieces();
    ASSERT_TRUE(pool.ExecuteCommand("File_ImportAppend_OXEL"));
    ASSERT_FALSE(dialogs.masks.empty());
    EXPECT_EQ(dialogs.masks[0], "*.oxel;*.oxix");
    EXPECT_EQ(_doc->NumPieces(), before + 1);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    _doc->_modified = false;
    ASSERT_TRUE(pool.ExecuteCommand("File_Import_XML"));
    EXPECT_EQ(dialogs.masks[0], "*.xml;*.mxl;*.musicxml");
}
