// FileOpsTest.cpp: moves and copies that never replace, temporary files, synced and atomic writes.
#include "platform/FileOps.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const fs::path& file)
{
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(MoveNoReplace, MovesButNeverReplaces)
{
    TempFolder folder;
    TempFolder::Write(folder / "a", "A");
    TempFolder::Write(folder / "b", "B");
    std::string error;
    EXPECT_FALSE(MoveNoReplace(folder / "a", folder / "b", &error));
    EXPECT_EQ(error, "the file '" + (folder / "b").string() + "' already exists");
    EXPECT_EQ(TempFolder::Read(folder / "a"), "A");
    EXPECT_EQ(TempFolder::Read(folder / "b"), "B");

    EXPECT_TRUE(MoveNoReplace(folder / "a", folder / "c", &error));
    EXPECT_FALSE(fs::exists(folder / "a"));
    EXPECT_EQ(TempFolder::Read(folder / "c"), "A");

    EXPECT_FALSE(MoveNoReplace(folder / "missing", folder / "d", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos);
}

TEST(IoError, FailuresComeAsCodeOperationAndPath)
{
    TempFolder folder;
    TempFolder::Write(folder / "a", "A");
    TempFolder::Write(folder / "b", "B");
    struct Case
    {
        const char* what;
        std::function<bool(IoError*)> call;
        int code;
        const char* operation;
        fs::path path;
    };
    const Case cases[] = {
        {"move onto a file", [&](IoError* e) { return MoveNoReplace(folder / "a", folder / "b", e); },
         EEXIST, "move", folder / "b"},
        {"move a missing file",
         [&](IoError* e) { return MoveNoReplace(folder / "missing", folder / "c", e); }, ENOENT,
         "move", folder / "missing"},
        {"copy a folder", [&](IoError* e) { return CopyNoReplace(folder.Path(), folder / "d", e); },
         EISDIR, "copy", folder.Path()},
        {"read a missing file",
         [&](IoError* e) { return ReadWholeFile(folder / "missing", e).has_value(); }, ENOENT,
         "open", folder / "missing"},
        {"write into a missing folder",
         [&](IoError* e) { return WriteFileAtomically(folder / "no" / "x", "x", e); }, ENOENT,
         "create a temporary file for", folder / "no" / "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IoError error;
        EXPECT_FALSE(c.call(&error));
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.operation, c.operation);
        EXPECT_EQ(error.path, c.path);
        EXPECT_TRUE(error);
    }
    EXPECT_EQ((IoError{ENOENT, "open", "/x/y"}).Text(), "cannot open '/x/y': No such file or directory");
    EXPECT_EQ((IoError{EEXIST, "move", "/x/y"}).Text(), "the file '/x/y' already exists");
    EXPECT_FALSE(IoError{});
}

TEST(CopyNoReplace, CopiesContentsModeAndTimeButNeverReplaces)
{
    TempFolder folder;
    const std::string bytes(200000, 'x');
    TempFolder::Write(folder / "a", bytes);
    ::chmod((folder / "a").c_str(), 0640);
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(folder / "a", time);
    TempFolder::Write(folder / "b", "B");

    std::string error;
    EXPECT_FALSE(CopyNoReplace(folder / "a", folder / "b", &error));
    EXPECT_EQ(TempFolder::Read(folder / "b"), "B");

    ASSERT_TRUE(CopyNoReplace(folder / "a", folder / "c", &error)) << error;
    EXPECT_EQ(TempFolder::Read(folder / "c"), bytes);
    EXPECT_EQ(ModeOf(folder / "c"), 0640u);
    EXPECT_EQ(fs::last_write_time(folder / "c"), time);
    EXPECT_EQ(TempFolder::Read(folder / "a"), bytes);

    EXPECT_FALSE(CopyNoReplace(folder.Path(), folder / "d", &error));  // a folder
    EXPECT_FALSE(fs::exists(folder / "d"));
}

TEST(MakePrivateTempFile, CreatesDistinctFilesOnlyTheUserCanRead)
{
    TempFolder folder;
    const auto first = MakePrivateTempFile(folder.Path(), "tvn", ".bmp");
    const auto second = MakePrivateTempFile(folder.Path(), "tvn", ".bmp");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), folder.Path());
    EXPECT_EQ(first->extension(), ".bmp");
    EXPECT_EQ(first->filename().string().substr(0, 3), "tvn");
    EXPECT_EQ(fs::file_size(*first), 0u);
    EXPECT_EQ(ModeOf(*first), 0600u);
    EXPECT_FALSE(MakePrivateTempFile(folder / "missing", "tvn").has_value());
    EXPECT_FALSE(MakePrivateTempFile(folder.Path(), "../tvn").has_value());
}

TEST(WriteFileSynced, WritesAndReportsFailure)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteFileSynced(folder / "a", "contents", &error));
    EXPECT_EQ(TempFolder::Read(folder / "a"), "contents");
    ASSERT_TRUE(WriteFileSynced(folder / "a", "new", &error));
    EXPECT_EQ(TempFolder::Read(folder / "a"), "new");
    EXPECT_FALSE(WriteFileSynced(folder / "missing" / "a", "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos);
}

TEST(WriteFileAtomically, ReplacesWholeKeepsModeAndFollowsLinks)
{
    // Documents are flushed to the disk, caches not; both replace the file in
    // one step.
    using Writer = bool (*)(const fs::path&, const std::string&, std::string*);
    const struct
    {
        const char* what;
        Writer write;
    } writers[] = {{"flushed", &WriteFileAtomically}, {"cache", &WriteCacheFile}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        TempFolder folder;
        TempFolder::Write(folder / "a", "old");
        ::chmod((folder / "a").c_str(), 0604);
        std::string error;
        ASSERT_TRUE(w.write(folder / "a", "new contents", &error)) << error;
        EXPECT_EQ(TempFolder::Read(folder / "a"), "new contents");
        EXPECT_EQ(ModeOf(folder / "a"), 0604u);

        fs::create_symlink(folder / "a", folder / "link");
        ASSERT_TRUE(w.write(folder / "link", "through link", &error)) << error;
        EXPECT_TRUE(fs::is_symlink(folder / "link"));
        EXPECT_EQ(TempFolder::Read(folder / "a"), "through link");

        // A failure leaves the old file and no temporary file.
        fs::create_directory(folder / "dir");
        EXPECT_FALSE(w.write(folder / "dir", "x", &error));
        EXPECT_FALSE(w.write(folder / "missing" / "a", "x", &error));
        int entries = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 3);  // a, link, dir
    }
}

TEST(ReadOnly, SetAndClear)
{
    TempFolder folder;
    TempFolder::Write(folder / "a", "x");
    EXPECT_FALSE(IsReadOnly(folder / "a"));
    ASSERT_TRUE(SetReadOnly(folder / "a", true));
    EXPECT_TRUE(IsReadOnly(folder / "a"));
    ASSERT_TRUE(SetReadOnly(folder / "a", false));
    EXPECT_FALSE(IsReadOnly(folder / "a"));
    EXPECT_FALSE(IsReadOnly(folder / "missing"));
    EXPECT_FALSE(SetReadOnly(folder / "missing", true));
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
}
