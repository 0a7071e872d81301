// ChildProcess.h: a program of ours running beside the program, whose
// standard output is read line by line while it runs, and which can be ended.
// It gets an argument list (never a shell) and only descriptors 0, 1 and 2.
#pragma once

#include "platform/IoError.h"

#include <filesystem>
#include <string>
#include <vector>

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
