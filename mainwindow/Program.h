// Program.h: the program's start, its one batch command or its session, and
// its end with an exit code.
#pragma once

#include <ctime>
#include <exception>
#include <string>
#include <vector>

class MainCommandPool;
struct CommandLineOptions;

// Exit codes of the program. -1 shows as 255 on POSIX.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;    // start-up failed, no free instance, a failed batch run
inline constexpr int kExitFatal = -1;     // a fatal error that was shown, an emergency end

// Runs the program with the arguments after the program name; returns the exit code.
int RunProgram(const std::vector<std::string>& args);

// Whether a batch job that has written its output ends the process there, its
// messages flushed, without taking the program apart first: the session, the
// toolkit and their fonts, the commands. For the program's own entry point,
// never for a process that goes on after RunProgram (the tests). Off unless
// set; builds with sanitizers keep it off, so that their checks at the end run.
void SetEndProcessAfterBatchJob(bool end);

// The error log's first line: "Tavrin v" + version + ", " + date and time.
std::string ErrorLogHeader(const std::tm& when);
// Appends the lines (each ended by a line break) to the error log; nothing
// when the path is empty. False when the file could not be written.
bool AppendErrorLog(const std::string& path, const std::vector<std::string>& lines);

// The entry point's last line of defence for an exception that escaped the
// start, the first load or a batch command: reports it as the run's mode asks
// (a box, or in batch mode the error log) and returns the exit code.
int HandleFatalError(std::exception_ptr error, const CommandLineOptions& options, const std::string& docFile);

// Ends a batch run: the first selected command, in the order X, E, EM, EI, T,
// P, Y, runs by name. False when no batch key was given. `failed` tells
// whether the command reported a failure (its texts were appended to the
// error log).
bool RunBatchCommand(MainCommandPool& pool, bool& failed, const std::string& docFile);
