// FileSystemInfo.h: what kind of storage a path lies on, and flushing a file
// that someone else wrote to disk.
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
