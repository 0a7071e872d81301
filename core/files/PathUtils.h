// PathUtils.h: taking paths apart and putting them together, as texts.
//
// Paths are byte strings (the file system's UTF-8, or Windows-1252 where a
// path is a document's text; the operations work on either, since no multi-byte UTF-8
// character holds '/', '\', ':' or '.') and both '/' and '\' separate
// folders, so paths written into documents on other systems still take apart
// correctly. The name starts behind the last separator; a ':' also ends the
// folder part when it follows a single leading letter ("C:x.tvn"), and is an
// ordinary character anywhere else, since Linux names may hold colons. The
// extension starts at the last '.' of the name and keeps its dot (".txt").
// Most operations come in two forms: one returns a new string, the other
// changes its argument.
#pragma once

#include <string>
#include <string_view>

// Position of the first character of the file name (0 when there is no
// folder part), and of the extension's dot (the length when there is none).
size_t FileNameStart(std::string_view path);
size_t ExtensionStart(std::string_view path);

bool IsPathSeparator(char c);

// "K:/a" gives "K:/", "K:/a/" gives "K:/a/", "aaa" gives "".
std::string GetPathOnly(std::string_view path);
// "K:/Sandbox/len120.txt" gives "len120.txt"; "" for a path ending in a separator.
std::string GetFileNameFromPath(std::string_view path);
// "len120" for the path above; a name without extension is returned whole.
std::string GetFileTitleFromPath(std::string_view path);
// ".txt" for the path above; "" without extension ("K:/a.b/c" has none).
std::string GetExtensionFromPath(std::string_view path);
std::string RemoveExtension(std::string_view path);

// The path without its extension, then `extension` (a '.' is put before an
// extension that lacks one); an empty extension removes the extension.
std::string ChangeExtension(std::string_view path, std::string_view extension);
void ReplaceExtension(std::string& path, std::string_view extension);

// The path unchanged when its extension equals `extension` ignoring ASCII
// case, else the path with `extension` added. Pass the extension with its dot
// (".tvn"): "x.txt" with "txt" gets a second ".txt".
std::string AddExtensionIfDifferent(std::string_view path, std::string_view extension);
void EnsureExtension(std::string& path, std::string_view extension);

// `text` inserted at the extension's start ("a/len120.txt" + "x": "a/len120x.txt").
std::string WithTextBeforeExtension(std::string_view path, std::string_view text);
void AppendToFileTitle(std::string& path, std::string_view text);
// `text` inserted at the name's start ("a/len120.txt" + "y": "a/ylen120.txt").
std::string WithTextBeforeFileName(std::string_view path, std::string_view text);
void PrependToFileName(std::string& path, std::string_view text);

// The folder holding the last folder of `folder`, with its separator; a
// trailing separator is ignored ("K:/a/b/" and "K:/a/b" give "K:/a/"); "" for
// a root, a text without separator and an empty text.
std::string GetParentFolder(std::string_view folder);

// Appends '/' unless the path ends with '/' or '\'; an empty path becomes "/".
void AddTrailingSeparator(std::string& path);

// True when the path begins with '/' or '\'.
bool IsAbsolutePath(std::string_view path);

// A text shorter than `maxLength` unchanged; otherwise exactly `maxLength`
// characters with ".." in the middle (12 letters with 10: 4 + ".." + 4).
std::string ShortenInMiddle(std::string_view text, int maxLength);

// File names must not hold < > : " / \ | * ?, tab, line feed or carriage return.
bool IsValidFileName(std::string_view name);
void MakeValidFileName(std::string& name);          // each such character becomes '_'
void RemoveInvalidFileNameChars(std::string& name); // each such character is removed

// Paths must not hold < > " | * ?, tab, line feed or carriage return, nor a ':'
// except as the second character (a drive colon of a path from a document).
bool IsValidPath(std::string_view path);
// Each such character becomes '_' ("E:\a:bc" gives "E:\a_bc"); separators stay.
void MakeValidPath(std::string& path);
