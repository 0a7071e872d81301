// TraceFiles.h: the files of the diagnostic channels (Trace.h) by path: the
// trace file, the log folder, the dated log files. Apart from Trace.h, so the
// many files that trace do not all parse <filesystem>.
#pragma once

#include "platform/ScopedHook.h"

#include <ctime>
#include <filesystem>
#include <string>

// --- set-up (the command line and App::Init call these) ---

// The trace file of TraceLine; an empty path switches the trace off. The
// folder of the file is created when missing.
void SetTraceFile(const std::filesystem::path& path);
const std::filesystem::path& GetTraceFile();
// The trace file that the command-line key LOG selects: "tavrin.log" in the
// user's state folder.
std::filesystem::path DefaultTraceFile();

// The folder of the dated log and of the missing-translation log: the user's
// documents folder. Until it is set, the XDG documents folder (the parent of
// Folders::Documents()).
void SetLogFolder(const std::filesystem::path& folder);
std::filesystem::path GetLogFolder();

// The dated log file of a day, and the stamp of a moment.
std::filesystem::path LogFilePath(const std::tm& when);
std::string LogStamp(const std::tm& when);

// Appends the bytes to the file (opened and closed for this call); false when
// it cannot be opened or written.
bool AppendToFile(const std::filesystem::path& file, const std::string& text);

// Installers for one scope (tests): the default comes back at the scope's end.
using ScopedTraceFile = ScopedHook<&SetTraceFile>;
using ScopedLogFolder = ScopedHook<&SetLogFolder>;
