// ScriptImport.h: capella and Guitar Pro files converted to a temporary Oxel file by the program's Lua import scripts.
#pragma once

#include "core/stream/CommentedInt.h"

#include <string>

// 0 current capella-3 format ("cap3-v:"); 3, 2, 1 the older 2.0, 2.1, 2.2
// formats; 4 no capella file (or unreadable).
int GetCapellaFormat(const std::string& path);

// The program's own capella-3 reader and converter: reads `source` and writes
// the Oxel text to `output` whole (or throws, with nothing written). It lives
// above the files, which is why the program hands it in at start-up.
using Capella3Converter = void (*)(const std::string& source, const std::string& output, bool keepLayout);
void SetCapella3Converter(Capella3Converter converter);
bool HasCapella3Converter();

// A capella file of the current format through the program's own reader,
// converted to "tmp-<title>.oxel" in the private import folder (or `tempFolder`),
// named in `tempPath`. Code 1 for any other file, with the German message
// naming its older format; code 2 when no reader was handed in; code 3 when
// the file could not be read (the reader's message, where in the file).
CommentedInt ImportCapella3File(const std::string& source, std::string& tempPath, bool append,
                                const std::string& tempFolder = {});

// The script's function (cap2oxel or gp2oxel) writes "tmp-<title>.oxel" in the
// private import folder, named in `tempPath`. Codes: 0 done, 1 "Script not
// found", 2 "Error when loading script", 3 a Lua error (its text), 4 the
// function said no (its message), 5 the function is missing. A success
// whose output file does not exist is code 6: no output of an earlier run is
// taken for this one's.
CommentedInt ImportCapellaByScript(const std::string& source, std::string& tempPath, bool append);
CommentedInt ImportGuitarProByScript(const std::string& source, std::string& tempPath, bool append);
// The same with the scripts folder given (tests).
CommentedInt ImportByScript(const std::string& scriptsFolder, const std::string& scriptName,
                            const char* function, const std::string& source, std::string& tempPath,
                            const std::string& tempFolder = {});

std::string GetCapellaScriptVersion();
std::string GetGuitarProScriptVersion();
std::string GetScriptVersion(const std::string& scriptsFolder, const std::string& scriptName, bool byFunction);

// Runs the script `path` names (without its extension) in a state of its own
// with the program's globals. 1 "Script not found", else the state's or the run's result.
CommentedInt RunScriptFile(const std::string& path);
