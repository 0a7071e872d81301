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

// The program file of `program`: a path as it stands when the file is there,
// a bare name from `ownFolder` (when given), else from the PATH; empty when
// there is none.
std::string FindProgram(const std::string& program, const std::filesystem::path& ownFolder = {});

// A program running beside ours, whose standard output is read line by line
// while it runs, and which can be ended (the recognition engine). It gets an
// argument list (never a shell) and only descriptors 0, 1 and 2.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();   // ends a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program; false with the reason when it could not start.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args, IoError* error);
    // The complete lines written to standard output since the last call
    // (without their line ends); never waits. At the child's end the last
    // line without a line end comes too.
    std::vector<std::string> ReadLines();
    // True while the child runs; once ended, its exit code (128 + signal).
    bool Running();
    int ExitCode() const { return _exitCode; }
    // Ends the child (terminate, then kill after a short wait) and reaps it.
    void Stop();

private:
    void CloseOutput();

    int _pid = -1;
    int _output = -1;
    int _exitCode = -1;
    std::string _pending;
};
