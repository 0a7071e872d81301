// DirListingTest.cpp: folder listings by pattern, recursion, attributes and sorting.
#include "core/files/DirListing.h"

#include "core/files/FileUtils.h"
#include "testing/FileTestSupport.h"

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DirListingTest : public FileTest
{
protected:
    // The full paths of the listing, relative to the test folder.
    std::vector<std::string> Relative(const DirListing& list) const
    {
        std::vector<std::string> out;
        const std::string root = _folder.Path().string() + "/";
        for (size_t i = 0; i < list.GetCount(); ++i) {
            std::string path = list.GetFullPath(i);
            EXPECT_EQ(path.substr(0, root.size()), root);
            out.push_back(path.substr(root.size()));
        }
        return out;
    }
};

using FileNames = std::vector<std::string>;

} // namespace

TEST_F(DirListingTest, PatternsWithAndWithoutExtensions)
{
    for (const char* name : {"a.tvn", "b.TVN", "c.tvnx", "d.txt", "README"})
        Write(name, "x");
    fs::create_directory(_folder / "sub.tvn");  // folders are never listed

    struct Case { const char* pattern; FileNames names; };
    const Case cases[] = {
        {"*.tvn", {"a.tvn", "b.TVN"}},
        {"*.*", {"README", "a.tvn", "b.TVN", "c.tvnx", "d.txt"}},  // with and without extension
        {"*", {"README", "a.tvn", "b.TVN", "c.tvnx", "d.txt"}},
        {"READ*", {"README"}},
        {"?.t*", {"a.tvn", "b.TVN", "c.tvnx", "d.txt"}},
        {"*.mid", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        DirListing list(_folder.Path().string(), c.pattern, false);
        EXPECT_EQ(Relative(list), c.names);
        EXPECT_EQ(list.GetFolderCount(), c.names.empty() ? 0u : 1u);
    }
}

TEST_F(DirListingTest, EntriesCarrySizeTimeAndAttributes)
{
    Write("a.tvn", "12345");
    Write(".hidden.tvn", "");
    Write("ro.tvn", "x");
    fs::permissions(_folder / "ro.tvn", fs::perms::owner_read, fs::perm_options::replace);
    DirListing list(_folder.Path().string(), "*.tvn", false);
    ASSERT_EQ(list.GetCount(), 3u);
    const DirEntry& hidden = list.GetEntry(0);
    const DirEntry& a = list.GetEntry(1);
    const DirEntry& ro = list.GetEntry(2);
    EXPECT_EQ(hidden.name, ".hidden.tvn");
    EXPECT_EQ(hidden.attributes, DirEntry::kHidden);
    EXPECT_EQ(a.name, "a.tvn");
    EXPECT_EQ(a.size, 5u);
    EXPECT_EQ(a.attributes, DirEntry::kNormal);
    EXPECT_EQ(a.shortName, "");
    EXPECT_EQ(a.folderIndex, 0);
    EXPECT_EQ(ro.attributes, DirEntry::kReadOnly);
    // 100-ns units since 1601: about 1.3e17 in 2010, and later for a new file.
    EXPECT_GT(a.writeTime, 129000000000000000ull);
    EXPECT_EQ(list.GetFolder(0), _folder.Path().string() + "/");
    fs::permissions(_folder / "ro.tvn", fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(DirListingTest, RecursiveListingPutsSubfoldersFirstAndSkipsEmptyOnes)
{
    fs::create_directories(_folder / "top" / "only" / "deep");
    fs::create_directories(_folder / "top" / "none");
    fs::create_directories(_folder / "top" / ".git");
    Write("top/only/x.tvn", "x");
    Write("top/only/deep/y.tvn", "y");
    Write("top/none/z.txt", "z");
    Write("top/.git/w.tvn", "w");
    fs::create_directory_symlink(_folder / "top", _folder / "top" / "only" / "loop");

    DirListing list((_folder / "top").string(), "*.tvn", true);
    EXPECT_EQ(Relative(list), (FileNames{"top/only/deep/y.tvn", "top/only/x.tvn"}));
    ASSERT_EQ(list.GetFolderCount(), 2u);  // neither "top" nor "none" gave a file
    EXPECT_EQ(list.GetFolder(0), P("top/only/deep/"));
    EXPECT_EQ(list.GetFolder(1), P("top/only/"));

    // Scanning again appends.
    list.Scan((_folder / "top" / "none").string(), {"*.txt", "*.t?t"}, false);
    EXPECT_EQ(Relative(list),
              (FileNames{"top/only/deep/y.tvn", "top/only/x.tvn", "top/none/z.txt", "top/none/z.txt"}));
    EXPECT_EQ(list.GetEntry(3).folderIndex, 2);
}

TEST_F(DirListingTest, MissingOrUnreadableFoldersAddNothing)
{
    DirListing list(P("missing"), "*.*", true);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetFolderCount(), 0u);
    Write("file.tvn", "x");
    list.Scan(P("file.tvn"), {"*.*"}, false);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(DirListingTest, FoldersGivenWithBackslashesOrRelativePaths)
{
    fs::create_directory(_folder / "sub");
    Write("sub/a.tvn", "x");
    DirListing list(_folder.Path().string() + "\\sub\\", "*.tvn", false);
    EXPECT_EQ(Relative(list), (FileNames{"sub/a.tvn"}));

    CurrentFolderGuard inFolder(_folder.Path());
    DirListing relative("sub", "*.tvn", false);
    ASSERT_EQ(relative.GetCount(), 1u);
    EXPECT_TRUE(fs::path(relative.GetFullPath(0)).is_absolute());
    EXPECT_TRUE(fs::equivalent(relative.GetFullPath(0), _folder / "sub" / "a.tvn"));
}

TEST_F(DirListingTest, NamesInAnyScriptAreListedAndLeadBackToTheirFiles)
{
    Write("M\xC3\xA4rz.tvn", "1");             // Windows-1252 could spell it
    Write("\xE6\x97\xA5\xE6\x9C\xAC.tvn", "2");  // Windows-1252 cannot
    Write("raw\xFF.tvn", "3");                 // not UTF-8 at all: still the file's bytes
    fs::create_directory(_folder / "\xE6\x97\xA5");
    Write("\xE6\x97\xA5/inside.tvn", "4");
    DirListing list(_folder.Path().string(), "*.tvn", true);
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(Relative(list), (FileNames{"\xE6\x97\xA5/inside.tvn", "M\xC3\xA4rz.tvn", "raw\xFF.tvn",
                                        "\xE6\x97\xA5\xE6\x9C\xAC.tvn"}));
    std::string contents;
    for (size_t i = 0; i < list.GetCount(); ++i)
        contents += ReadFileToString(list.GetFullPath(i));  // each path leads back to its file
    EXPECT_EQ(contents, "4132");

    // '?' stands for one character, however many bytes it takes.
    DirListing one(_folder.Path().string(), "M?rz.tvn", false);
    EXPECT_EQ(one.GetCount(), 1u);
}

TEST_F(DirListingTest, SortByNameIgnoresCase)
{
    for (const char* name : {"c.tvn", "B.tvn", "a.tvn"})
        Write(name, "x");
    DirListing list(_folder.Path().string(), "*.tvn", false);
    list.SortByName();
    EXPECT_EQ(Relative(list), (FileNames{"a.tvn", "B.tvn", "c.tvn"}));
}

TEST_F(DirListingTest, SortByTimeComparesTheWholeTime)
{
    Write("new.tvn", "x");
    Write("old.tvn", "x");
    Write("mid.tvn", "x");
    const auto now = fs::last_write_time(_folder / "new.tvn");
    // Ten minutes are 6e9 units, more than the low 32 bits can hold.
    fs::last_write_time(_folder / "old.tvn", now - std::chrono::minutes(20));
    fs::last_write_time(_folder / "mid.tvn", now - std::chrono::minutes(10));
    DirListing list(_folder.Path().string(), "*.tvn", false);
    list.SortByTime();
    EXPECT_EQ(Relative(list), (FileNames{"old.tvn", "mid.tvn", "new.tvn"}));
    EXPECT_NEAR(static_cast<double>(list.GetEntry(1).writeTime - list.GetEntry(0).writeTime), 6e9, 1e7);
}

// Indexes come from our own code, below the counts: one outside is a fault of ours.
TEST_F(DirListingTest, IndexesOutsideTheListAreAnAssertion)
{
    Write("a.tvn", "x");
    DirListing list(_folder.Path().string(), "*.tvn", false);
    EXPECT_EQ(list.GetName(0), "a.tvn");
    EXPECT_DEATH(list.GetName(1), "internal error: assertion");
    EXPECT_DEATH(list.GetFullPath(5), "internal error: assertion");
    EXPECT_DEATH(list.GetFolder(1), "internal error: assertion");
}
