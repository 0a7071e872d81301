#include "platform/FileSystemInfo.h"

#include "platform/tests/TempFolder.h"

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
