// FoldersTest.cpp: the program's folders from the XDG rules, and the private runtime folder.
#include "platform/Folders.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and restores them after it.
class FoldersTest : public ::testing::Test
{
protected:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name)
    {
        const char* old = std::getenv(name);
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::unsetenv(name);
    }
    void TearDown() override
    {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first, it->second->c_str(), 1);
            else
                ::unsetenv(it->first);
        }
    }

    TempFolder _folder;
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

} // namespace

TEST_F(FoldersTest, FollowsTheXdgVariables)
{
    Set("HOME", _folder.Path().string());
    Unset("XDG_CONFIG_HOME");
    Unset("XDG_STATE_HOME");
    EXPECT_EQ(Folders::Home(), _folder.Path());
    EXPECT_EQ(Folders::Config(), _folder / ".config/tavrin");
    EXPECT_EQ(Folders::State(), _folder / ".local/state/tavrin");
    EXPECT_EQ(Folders::Documents(), _folder / "Documents/Tavrin");

    Set("XDG_CONFIG_HOME", (_folder / "cfg").string());
    Set("XDG_STATE_HOME", (_folder / "st").string());
    EXPECT_EQ(Folders::Config(), _folder / "cfg/tavrin");
    EXPECT_EQ(Folders::State(), _folder / "st/tavrin");

    Set("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(Folders::Config(), _folder / ".config/tavrin");

    Set("TMPDIR", (_folder / "tmp").string());
    EXPECT_EQ(Folders::Temp(), _folder / "tmp");
    Unset("TMPDIR");
    EXPECT_EQ(Folders::Temp(), fs::path("/tmp"));
}

TEST_F(FoldersTest, DocumentsComeFromUserDirs)
{
    Set("HOME", _folder.Path().string());
    Set("XDG_CONFIG_HOME", (_folder / "cfg").string());
    fs::create_directories(_folder / "cfg");
    TempFolder::Write(_folder / "cfg/user-dirs.dirs",
                      "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(Folders::Documents(), _folder / "Dokumente/Tavrin");
    TempFolder::Write(_folder / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(Folders::Documents(), fs::path("/srv/docs/Tavrin"));
}

TEST_F(FoldersTest, RuntimeIsAPrivateFolder)
{
    Set("XDG_RUNTIME_DIR", _folder.Path().string());
    const fs::path runtime = Folders::Runtime();
    EXPECT_EQ(runtime, _folder / "tavrin");
    struct stat info {};
    ASSERT_EQ(::stat(runtime.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    Unset("XDG_RUNTIME_DIR");
    const fs::path fallback = Folders::Runtime();
    EXPECT_EQ(fallback, fs::path("/tmp") / ("tavrin-" + std::to_string(::geteuid())));
    ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(FoldersTest, RuntimeAvoidsALinkPlantedInItsPlace)
{
    // A link where the runtime folder should be is not followed.
    Set("XDG_RUNTIME_DIR", _folder.Path().string());
    fs::create_directory(_folder / "elsewhere");
    fs::create_directory_symlink(_folder / "elsewhere", _folder / "tavrin");
    Set("XDG_STATE_HOME", (_folder / "state").string());
    const fs::path runtime = Folders::Runtime();
    EXPECT_NE(runtime, _folder / "tavrin");
}

TEST(Folders, ProgramAndEnsure)
{
    EXPECT_EQ(Folders::ProgramFile().filename(), "platform_tests");
    EXPECT_EQ(Folders::ProgramFolder(), Folders::ProgramFile().parent_path());
    TempFolder folder;
    EXPECT_TRUE(Folders::Ensure(folder / "a/b/c"));
    EXPECT_TRUE(fs::is_directory(folder / "a/b/c"));
    TempFolder::Write(folder / "file", "x");
    EXPECT_FALSE(Folders::Ensure(folder / "file/sub"));
    EXPECT_FALSE(Folders::Ensure(""));
}
