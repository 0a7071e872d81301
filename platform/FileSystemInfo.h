// FileSystemInfo.h: what kind of storage a path lies on, flushing a file
// that someone else wrote to disk, and claiming a file for one writer.
#pragma once

#include <filesystem>

enum class StorageKind {
    Missing,  // the path cannot be examined at all
    Local,    // an ordinary local file system
    Network,  // NFS, SMB/CIFS and the like
    Optical,  // ISO 9660 or UDF: CD, DVD, mounted disc images
    Memory,   // tmpfs, ramfs
};

// The kind of the file system holding `path`, or its nearest existing folder
// when the path itself does not exist yet.
StorageKind GetStorageKind(const std::filesystem::path& path);

// Flushes a written file to the disk (fsync); false when it cannot be opened
// or flushed.
bool SyncFile(const std::filesystem::path& file);
// Flushes a folder's entries, so a rename in it survives a crash; best effort.
void SyncFolderEntries(const std::filesystem::path& folder);

// An exclusive advisory lock (flock) on an existing file, tried without
// waiting and held while the object lives. Two locks of the same file
// exclude each other even within one process. A file that cannot be opened
// or a file system without such locks leaves the object without a lock but
// not busy: only a lock that someone else holds counts.
class ExclusiveFileLock
{
public:
    explicit ExclusiveFileLock(const std::filesystem::path& file);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool IsHeld() const { return _fd >= 0; }
    // True when another holder had the file locked.
    bool IsBusy() const { return _busy; }

private:
    int _fd = -1;
    bool _busy = false;
};
