// FileUtils.h: files, folders and temporary files, addressed by path strings.
//
// Paths are the file system's bytes (UTF-8) in which both '/' and '\'
// separate folders; ToDiskPath turns one into the file system's form ('/').
// A path stored in a document or shown in a model text is converted with
// PathFromModelText / PathToModelText (CodePage.h), never here. Only
// SetCurrentFolder changes the process's current folder; wildcard deletion and
// lookups work with full paths. The functions that report show their
// message (Output.h) and return; only MoveFileRetrying with `throwOnFailure`
// throws.
#pragma once

#include "platform/ScopedHook.h"

#include <chrono>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

// The path as the file system takes it: the same bytes, every '\' turned into '/'.
std::filesystem::path ToDiskPath(std::string_view path);

// The program's spelling of a name read from the disk: its bytes, whatever
// script they hold, so a path built from it leads back to the file. Always
// true.
bool FromDiskName(const std::filesystem::path& name, std::string& spelled);

// A path as a message shows it: the current language's 8-bit text, where a
// character the code page cannot spell becomes '?'.
std::string PathForMessage(std::string_view path);

// Whether `name` matches a wildcard pattern: '*' any run of characters, '?'
// one character, letters compared without regard to ASCII case. As on the
// system the documents come from, a pattern ending in ".*" also matches names
// without an extension ("*.*" matches every name), and one ending in a single
// '.' matches only names without one ("*." matches "README").
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// True when something (a file or a folder) exists at the path.
bool FileExist(std::string_view path);
bool ExistDirectory(std::string_view path);
// The low 32 bits of the file's size; -1 when there is no such file.
int32_t LenFile(std::string_view path);

// Creates one folder. 1 when it was made; 0 after the message "Couldn't create
// folder '%s'" when its parent does not exist; for any other refusal the
// errno value without a message (EEXIST when it exists already).
int CreateFolder(std::string_view path);
// Creates the folder and every missing folder above it. When a folder cannot
// be made, nothing below it is attempted. True when the folder exists at the end.
bool CreateFolderPath(std::string_view path);
// Removes an empty folder; true on success.
bool RemoveFolder(std::string_view path);

std::string GetCurrentFolder();
bool SetCurrentFolder(std::string_view path);

// The storage of the path, numbered as the callers expect: -1 for a path
// shorter than two characters, 4 (network) for a path that begins with two
// separators; otherwise 1 (cannot be examined), 3 (local), 4 (network),
// 5 (optical disc) or 6 (memory).
int GetDriveKind(std::string_view path);
// GetDriveKind is 2 or more and not an optical disc.
bool IsUsableDrive(std::string_view path);
// GetDriveKind is 2 or more.
bool IsKnownDrive(std::string_view path);

// Deletes the file when it exists; a refusal shows "DeleteFile => Error %d",
// and a file that is still there afterwards "DeleteFile not successful for %s.".
// True when no file is there at the end.
bool RemoveFile(std::string_view path);
// Deletes every file (never a folder) in the pattern's folder whose name
// matches the pattern's name part; each name goes to Trace followed by
// "\r\n". A pattern without a folder part means the current folder. Returns
// the number of files deleted.
int DeleteMatchingFiles(std::string_view pattern);

// Moves (renames) a file; never replaces an existing target. Up to five
// attempts 100 ms apart. After five refusals builds "Rename <old>\n -> <new>\n5
// times not successful." and the system's text of the last error, then throws
// std::runtime_error with it when `throwOnFailure` is set, else shows it with
// ErrorBox and returns false.
bool MoveFileRetrying(std::string_view oldPath, std::string_view newPath, bool throwOnFailure);
// The pause between two attempts of MoveFileRetrying; an empty function puts
// back the real one (tests install one that only counts).
using RetryPause = std::function<void(std::chrono::milliseconds)>;
void SetRetryPause(RetryPause pause);
using ScopedRetryPause = ScopedHook<&SetRetryPause>;
// The text MoveFileRetrying reports after `attempts` refusals.
std::string MoveFailureText(std::string_view oldPath, std::string_view newPath, int attempts,
                            std::string_view systemText);

// Copies a file, never over an existing target; a failure shows "Failed to
// copy file\nfrom: <source>\nto: <target>\nError: <reason>" with ErrorBox.
bool CopyFileChecked(std::string_view source, std::string_view target);

// Shows "File %s not found!" with the path as an error.
void ReportFileNotFound(std::string_view path);

// The whole remaining content of the stream, from its start.
void ReadStreamToString(std::istream& in, std::string& out);
// The whole file; "" (false) when it cannot be opened.
std::string ReadFileToString(std::string_view path);
bool ReadFileToString(std::string_view path, std::string& out);

// The folder for temporary files, with its trailing '/'.
std::string GetTempFolder();
// A new file with a unique name and the extension `extension` (no dot: "mid",
// "xml") in the temporary folder, created empty and readable by this user
// only, so the name stays reserved; "" when none can be made.
std::string MakeTempFilePath(std::string_view extension);
// The same with the prefix "bmp" and the extension ".tmp".
std::string MakeTempFileName();

// The path with each name spelled as the file system keeps it: a name that
// differs from an existing one only in the case of its ASCII letters takes
// that spelling, and '\' becomes '/'. Writes the result and its zero into
// `buffer` and returns its length; when it does not fit, writes nothing and
// returns the size needed. 0 when a name is not found, and 0 with errno
// EINVAL for a null path or buffer.
size_t GetLongPathForm(const char* path, char* buffer, size_t bufferSize);
// The same as a string; "" when a name is not found.
std::string GetLongPathForm(std::string_view path);
