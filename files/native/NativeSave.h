// NativeSave.h: the save command's native file: the stream zipped as the archive's only entry, put in place with backups.
#pragma once

#include <string>

class Doc;

// Writes `doc` to `path` as a zip archive whose only entry, named after the
// file, holds the native stream; the old file moves into the backup chain
// ("backupDepth" generations while "createBackup" is on). The document's
// stamps, version fields and modified flag follow the rules of a save (none
// of them change with `asCopy`). Throws std::runtime_error on failure, with
// the target left as it was.
void SaveNativeDocument(Doc& doc, const std::string& path, bool asCopy = false);

// The text the save command shows for a failed save.
std::string SaveErrorText(const std::string& reason);
