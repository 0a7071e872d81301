// ChildProcess.cpp: posix_spawn with the child's standard output on a pipe
// that the program reads without waiting.
#include "platform/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

ChildProcess::~ChildProcess()
{
    Stop();
}

bool ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args, IoError* error)
{
    Stop();
    _exitCode = -1;
    _pending.clear();
    const std::string file = program.string();
    int fds[2];
    if (file.empty() || ::pipe2(fds, O_CLOEXEC) != 0) {
        if (error)
            *error = IoError{file.empty() ? ENOENT : errno, "start", program};
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(file.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const bool search = file.find('/') == std::string::npos;
    const int result = search ? posix_spawnp(&pid, file.c_str(), &actions, &attributes, argv.data(), environ)
                              : posix_spawn(&pid, file.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    if (result != 0) {
        ::close(fds[0]);
        if (error)
            *error = IoError{result, "start", program};
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    _pid = pid;
    _output = fds[0];
    return true;
}

std::vector<std::string> ChildProcess::ReadLines()
{
    std::vector<std::string> lines;
    bool ended = false;
    while (_output >= 0) {
        char buffer[4096];
        const ssize_t n = ::read(_output, buffer, sizeof buffer);
        if (n > 0) {
            _pending.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0;   // the child closed its output
        break;
    }
    size_t start = 0;
    for (size_t end; (end = _pending.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = _pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    _pending.erase(0, start);
    if (ended) {
        if (!_pending.empty())
            lines.push_back(std::move(_pending));
        _pending.clear();
        CloseOutput();
    }
    return lines;
}

bool ChildProcess::Running()
{
    if (_pid < 0)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(_pid, &status, WNOHANG);
    if (done == 0)
        return true;
    _exitCode = done == _pid ? ExitCodeOf(status) : -1;
    _pid = -1;
    return false;
}

void ChildProcess::Stop()
{
    if (_pid >= 0) {
        ::kill(_pid, SIGTERM);
        for (int i = 0; i < 50 && Running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (_pid >= 0) {
            ::kill(_pid, SIGKILL);
            int status = 0;
            while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
            }
            _exitCode = ExitCodeOf(status);
            _pid = -1;
        }
    }
    CloseOutput();
}

void ChildProcess::CloseOutput()
{
    if (_output >= 0)
        ::close(_output);
    _output = -1;
}
