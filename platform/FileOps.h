// FileOps.h: file operations with the guarantees callers rely on.
//
// A failure fills an IoError (errno value, operation, path) that the caller
// words as it needs; the forms taking a std::string receive IoError::Text(),
// for callers that only show or log the failure.
#pragma once

#include "platform/IoError.h"

#include <filesystem>
#include <optional>
#include <string>

// Moves (renames) a file; never replaces an existing target. False when the
// target exists (EEXIST) or the move fails.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   IoError* error = nullptr);
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string* error);

// Copies a file; never replaces an existing target.
bool CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   IoError* error = nullptr);
bool CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string* error);

// Creates a new, empty file only this user can read, named `prefix` plus a
// unique part plus `suffix` in `folder`; nothing when that fails.
std::optional<std::filesystem::path> MakePrivateTempFile(const std::filesystem::path& folder,
                                                         const std::string& prefix,
                                                         const std::string& suffix = {});

// Writes the whole file and flushes it to disk (fsync); false on any failure.
bool WriteFileSynced(const std::filesystem::path& file, const std::string& bytes,
                     IoError* error = nullptr);
bool WriteFileSynced(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error);

// Replaces the whole file through a temporary file in the same folder
// (written, synced, then renamed over the target), so that a crash leaves
// either the old or the new contents, never half a file. An existing file
// keeps its permissions; a symbolic link keeps pointing at the replaced file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes,
                         IoError* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes,
                         std::string* error);

// Replaces a cache file as WriteFileAtomically does, never leaving half a file
// under its name, but without waiting for the disk: a cache entry lost to a
// power failure is only built again, while the flushes of a short run's few
// cache files can take longer than the run's own work.
bool WriteCacheFile(const std::filesystem::path& file, const std::string& bytes,
                    IoError* error = nullptr);
bool WriteCacheFile(const std::filesystem::path& file, const std::string& bytes,
                    std::string* error);

// Replaces a settings file as WriteFileAtomically does; a file that does not
// exist yet is written without waiting for the disk. A crash then leaves no
// file, an empty one or (on file systems that may name a file before its data
// is written) one cut short, and each reader takes an empty or unreadable
// file for none, so nothing the user had is lost; a first run, which makes
// every settings file, does not wait for the disk once for each.
bool WriteSettingsFile(const std::filesystem::path& file, const std::string& bytes,
                       IoError* error = nullptr);
bool WriteSettingsFile(const std::filesystem::path& file, const std::string& bytes,
                       std::string* error);

// Reads the whole file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         IoError* error = nullptr);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error);

// Read-only as the program means it: no write permission for the owner, or
// this user may not write the file.
bool IsReadOnly(const std::filesystem::path& file);
bool SetReadOnly(const std::filesystem::path& file, bool readOnly);
