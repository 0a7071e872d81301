// Process.h: starting other programs with an argument list (never a shell).
#pragma once

#include "platform/IoError.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct ProcessResult
{
    int exitCode = -1;
    bool timedOut = false;  // killed after the time-out
    bool notFound = false;  // the program could not be started
    std::string error;      // what went wrong, in words, when it did
    IoError startError;     // why the program could not be started (with notFound)
};

// Runs `program` with `args` and waits at most `timeout`; on time-out the
// process is killed and reaped. No file descriptor but 0, 1 and 2 is inherited.
// A negative time-out waits without limit. A `program` without '/' is looked
// up on PATH. A child ended by a signal reports 128 + the signal number.
ProcessResult RunProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout);

// Starts `program` and returns at once; false when it could not be started.
bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                  IoError* error = nullptr);
bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::string* error);  // IoError::Text()

// Opens a file, folder or web address with the user's preferred program (xdg-open).
bool OpenWithDesktop(const std::string& pathOrUrl);
