// FileDialogTest.cpp: the file dialogs and the folder chooser through a scripted dialog service.
#include "core/files/FileDialog.h"

#include "core/app/App.h"
#include "testing/FileTestSupport.h"

namespace {

// Answers with what the test set, and keeps what the dialog was asked.
class ScriptedDialogs : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow*) override
    {
        askedFolder = dialog._folder;
        askedFilters = dialog.EffectiveFilters();
        return answer;
    }
    bool ChooseFolder(std::string& chosen, const std::string& startFolder, const std::string&,
                      ovWindow*) override
    {
        askedFolder = startFolder;
        chosen = folderAnswer;
        return !folderAnswer.empty();
    }

    FileDialogAnswer answer;
    std::string folderAnswer;
    std::string askedFolder;
    std::vector<std::pair<std::string, std::string>> askedFilters;
};

class FileDialogTest : public FileTest
{
protected:
    void TearDown() override
    {
        ovGetApp()->_extendedFunctions = false;
        FileTest::TearDown();
    }

    ScriptedDialogs _dialogs;
    ScopedFileDialogService _dialogsHook{&_dialogs};
};

using Filters = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(FileDialogHeadless, EveryDialogIsCancelled)
{
    FileDialog dialog;
    dialog._folder = "/home/u/";
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(dialog._path, "");
    std::string chosen = "kept";
    EXPECT_FALSE(BrowseForFolder(chosen, "/home", "Folder"));
    EXPECT_EQ(chosen, "kept");
}

TEST_F(FileDialogTest, FiltersInTheOrderAdded)
{
    FileDialog dialog;
    EXPECT_EQ(dialog.EffectiveFilters(), (Filters{{"*.*", "*.*"}}));  // none added
    dialog.AddFilter("Pictures", "*.bmp;*.gif;*.jpg;*.tif?;*.wmf;*.emf;*.png");
    dialog.AddImageFormatFilters();
    dialog.AddAllFilesFilter();
    EXPECT_EQ(dialog.EffectiveFilters(),
              (Filters{{"Pictures", "*.bmp;*.gif;*.jpg;*.tif?;*.wmf;*.emf;*.png"},
                       {"GIF", "*.GIF"}, {"BMP", "*.BMP"}, {"JPG", "*.JPG"}, {"PNG", "*.PNG"},
                       {"TIF", "*.TIF"}, {"All files", "*.*"}}));
    SetLanguage(kGerman);
    dialog.AddAllFilesFilter();
    SetLanguage(kCzech);
    dialog.AddAllFilesFilter();
    EXPECT_EQ(dialog._filters[7].first, "Alle Dateitypen");
    EXPECT_EQ(dialog._filters[8].first, "V\x9A" "echny typy dat");
}

TEST_F(FileDialogTest, OneFileChosen)
{
    _dialogs.answer = {FileDialogAnswer::Chosen, 0, {"/home/u/scores/air.tvn"}};
    FileDialog dialog;
    dialog._folder = "\\home\\u\\";
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(_dialogs.askedFolder, "/home/u/");
    EXPECT_EQ(dialog.GetPath(), "/home/u/scores/air.tvn");
    EXPECT_EQ(dialog._chosenName, "air.tvn");
    EXPECT_EQ(dialog._folder, "/home/u/scores/");
    EXPECT_TRUE(dialog._names.empty());
}

TEST_F(FileDialogTest, MultipleSelection)
{
    FileDialog dialog;
    dialog._multiple = true;
    _dialogs.answer = {FileDialogAnswer::Chosen, 0, {"/s/one.tvn"}};
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(dialog._path, "/s/one.tvn");
    EXPECT_TRUE(dialog._names.empty());
    EXPECT_EQ(dialog._folder, "/s/");

    _dialogs.answer = {FileDialogAnswer::Chosen, 0, {"/s/a/x.tvn", "/s/a/y.tvn", "/s/a/z.tvn"}};
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(dialog._path, "/s/a");  // the folder, without separator
    EXPECT_EQ(dialog._names, (std::vector<std::string>{"x.tvn", "y.tvn", "z.tvn"}));
    EXPECT_EQ(dialog._folder, "/s/a/");  // the next dialog opens where the files are
}

TEST_F(FileDialogTest, CancelAndFailureChangeNothing)
{
    FileDialog dialog;
    dialog._folder = "/start/";
    dialog._path = "before";
    _dialogs.answer = {FileDialogAnswer::Cancelled, 0, {}};
    EXPECT_FALSE(dialog.Run());
    _dialogs.answer = {FileDialogAnswer::Failed, 12291, {}};
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(dialog._path, "before");
    EXPECT_EQ(dialog._folder, "/start/");
    EXPECT_TRUE(_ui.boxes.empty());  // the error number only with the extended functions

    ovGetApp()->_extendedFunctions = true;
    EXPECT_FALSE(dialog.Run());
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, "12291");
}

TEST_F(FileDialogTest, BrowseForFolder)
{
    std::string chosen = "kept";
    _dialogs.folderAnswer = "/home/u/music";
    EXPECT_TRUE(BrowseForFolder(chosen, "\\home\\u", "Choose"));
    EXPECT_EQ(chosen, "/home/u/music");
    EXPECT_EQ(_dialogs.askedFolder, "/home/u");
    _dialogs.folderAnswer.clear();
    EXPECT_FALSE(BrowseForFolder(chosen, "", "Choose"));
    EXPECT_EQ(chosen, "/home/u/music");
}
