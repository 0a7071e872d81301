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

// An exclusive claim on a path for one writer, tried without waiting and
// held while the object lives; the file need not exist yet. The claim is an
// open-file-description lock on a lock file in the runtime folder named after
// the path's absolute form, so two claims of one path exclude each other in
// one process or two, and a claim dies with its holder. The lock file is
// removed when the claim ends. A runtime folder that cannot be used leaves
// the object without a claim but not busy: only a claim someone else holds
// counts.
class ExclusiveFileLock
{
public:
    explicit ExclusiveFileLock(const std::filesystem::path& file);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool IsHeld() const { return _fd >= 0; }
    // True when another holder had the path claimed.
    bool IsBusy() const { return _busy; }

    // The lock file that stands for `file` (for tests).
    static std::filesystem::path ClaimFile(const std::filesystem::path& file);

private:
    std::filesystem::path _claimFile;
    int _fd = -1;
    bool _busy = false;
};
