// FileOps.h: file operations with the guarantees callers rely on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Moves (renames) a file; never replaces an existing target. False with a
// reason in `error` when the target exists or the move fails.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string* error = nullptr);

// Copies a file; never replaces an existing target.
bool CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string* error = nullptr);

// Creates a new, empty file only this user can read, named `prefix` plus a
// unique part plus `suffix` in `folder`; nothing when that fails.
std::optional<std::filesystem::path> MakePrivateTempFile(const std::filesystem::path& folder,
                                                         const std::string& prefix,
                                                         const std::string& suffix = {});

// Writes the whole file and flushes it to disk (fsync); false on any failure.
bool WriteFileSynced(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error = nullptr);

// Replaces the whole file through a temporary file in the same folder
// (written, synced, then renamed over the target), so that a crash leaves
// either the old or the new contents, never half a file. An existing file
// keeps its permissions; a symbolic link keeps pointing at the replaced file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes,
                         std::string* error = nullptr);

// Reads the whole file; nothing when it cannot be opened or read (the reason
// in `error`).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::string* error = nullptr);

// Read-only as the program means it: no write permission for the owner, or
// this user may not write the file.
bool IsReadOnly(const std::filesystem::path& file);
bool SetReadOnly(const std::filesystem::path& file, bool readOnly);

// The text of an errno value ("No such file or directory").
std::string SystemErrorText(int errorNumber);
