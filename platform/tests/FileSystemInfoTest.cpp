// FileSystemInfoTest.cpp: storage kinds of paths and flushing files to disk.
#include "platform/FileSystemInfo.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(FileSystemInfo, StorageKindOfExistingAndFuturePaths)
{
    TempFolder folder;
    const StorageKind kind = GetStorageKind(folder.Path());
    EXPECT_NE(kind, StorageKind::Missing);
    EXPECT_NE(kind, StorageKind::Optical);
    // A path that does not exist yet is judged by its nearest existing folder.
    EXPECT_EQ(GetStorageKind(folder / "a" / "b" / "c.tvn"), kind);
    EXPECT_NE(GetStorageKind(""), StorageKind::Missing);  // the current folder
    if (fs::is_directory("/dev/shm")) {
        EXPECT_EQ(GetStorageKind("/dev/shm"), StorageKind::Memory);
    }
}

TEST(FileSystemInfo, SyncFile)
{
    TempFolder folder;
    TempFolder::Write(folder / "a", "bytes");
    EXPECT_TRUE(SyncFile(folder / "a"));
    EXPECT_FALSE(SyncFile(folder / "missing"));
    SyncFolderEntries(folder.Path());  // best effort; must simply not fail
    SyncFolderEntries(folder / "missing");
    EXPECT_EQ(TempFolder::Read(folder / "a"), "bytes");
}

TEST(FileSystemInfo, ExclusiveLocksExcludeEachOther)
{
    TempFolder folder;
    TempFolder::Write(folder / "doc", "x");
    {
        ExclusiveFileLock first(folder / "doc");
        EXPECT_TRUE(first.IsHeld());
        EXPECT_FALSE(first.IsBusy());
        ExclusiveFileLock second(folder / "doc");
        EXPECT_FALSE(second.IsHeld());
        EXPECT_TRUE(second.IsBusy());
    }
    ExclusiveFileLock again(folder / "doc");  // released with its holder
    EXPECT_TRUE(again.IsHeld());

    ExclusiveFileLock missing(folder / "missing");
    EXPECT_FALSE(missing.IsHeld());
    EXPECT_FALSE(missing.IsBusy());
}
