// FileSystemInfoTest.cpp: storage kinds of paths, flushing files to disk, writer claims.
#include "platform/FileSystemInfo.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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
    // An existing file and one that a writer is about to make: both claimed alike.
    for (const char* name : {"doc", "new-doc"}) {
        SCOPED_TRACE(name);
        {
            ExclusiveFileLock first(folder / name);
            EXPECT_TRUE(first.IsHeld());
            EXPECT_FALSE(first.IsBusy());
            ExclusiveFileLock second(folder / name);
            EXPECT_FALSE(second.IsHeld());
            EXPECT_TRUE(second.IsBusy());
            // Another spelling of the same path is the same claim.
            ExclusiveFileLock spelledOtherwise(folder / "." / name);
            EXPECT_TRUE(spelledOtherwise.IsBusy());
            // Another path is free.
            ExclusiveFileLock other(folder / (std::string(name) + "2"));
            EXPECT_TRUE(other.IsHeld());
        }
        ExclusiveFileLock again(folder / name);  // released with its holder
        EXPECT_TRUE(again.IsHeld());
    }
    EXPECT_FALSE(fs::exists(folder / "new-doc"));  // a claim makes no file at the target
}

TEST(FileSystemInfo, AClaimEndsWithItsHolderAndLeavesNoLockFile)
{
    TempFolder folder;
    const fs::path target = folder / "song.tvn";
    const fs::path claimFile = ExclusiveFileLock::ClaimFile(target);
    {
        ExclusiveFileLock claim(target);
        ASSERT_TRUE(claim.IsHeld());
        EXPECT_TRUE(fs::exists(claimFile));
    }
    EXPECT_FALSE(fs::exists(claimFile));

    // Another process holding the claim: refused here until it is gone.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ExclusiveFileLock held(target);
        (void)!::write(ready[1], held.IsHeld() ? "1" : "0", 1);
        char wait;
        (void)!::read(release[0], &wait, 1);
        ::_exit(0);  // dies holding the claim
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, '1');
    EXPECT_TRUE(ExclusiveFileLock(target).IsBusy());
    (void)!::write(release[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(ExclusiveFileLock(target).IsHeld());
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}
