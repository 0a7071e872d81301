// Process.cpp: starting programs with posix_spawn, waiting with a time-out.
//
// The child gets the argument list as given (no shell ever sees it), default
// signal handling, an empty signal mask and only descriptors 0, 1 and 2.
// Waiting uses a pidfd where the kernel has one, else short sleeps.
#include "platform/Process.h"

#include "platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program; returns its pid, or -1 with the reason in `error`.
// With `output` the child's standard output is that descriptor.
pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
            IoError* error, int output = -1)
{
    const std::string file = program.string();
    if (file.empty()) {
        *error = IoError{ENOENT, "start", program};
        return -1;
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
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // A bare name is looked up on PATH; a path is taken as it is.
    const bool search = file.find('/') == std::string::npos;
    const int result = search
        ? posix_spawnp(&pid, file.c_str(), &actions, &attributes, argv.data(), environ)
        : posix_spawn(&pid, file.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        *error = IoError{result, "start", program};
        return -1;
    }
    return pid;
}

// Waits until the child has ended or `deadline` has passed; true when ended
// (its status in *status).
bool WaitUntil(pid_t pid, const std::optional<Clock::time_point>& deadline, int* status)
{
    if (!deadline) {
        while (::waitpid(pid, status, 0) < 0)
            if (errno != EINTR)
                return true;  // no such child any more: nothing to wait for
        return true;
    }
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            if (pidfd >= 0)
                ::close(pidfd);
            return true;
        }
        const auto now = Clock::now();
        if (now >= *deadline)
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now) +
            std::chrono::milliseconds(1);
        if (pidfd >= 0) {
            pollfd entry{pidfd, POLLIN, 0};
            ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        } else {
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, left));
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return false;
}

} // namespace

ProcessResult RunProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout)
{
    ProcessResult result;
    const pid_t pid = Spawn(program, args, &result.startError);
    if (pid < 0) {
        result.notFound = true;
        result.error = result.startError.Text();
        return result;
    }
    std::optional<Clock::time_point> deadline;
    if (timeout.count() >= 0)
        deadline = Clock::now() + timeout;
    int status = 0;
    if (!WaitUntil(pid, deadline, &status)) {
        ::kill(pid, SIGKILL);
        WaitUntil(pid, std::nullopt, &status);
        result.timedOut = true;
        result.error = "'" + program.string() + "' did not end within " +
                       std::to_string(timeout.count()) + " ms and was stopped";
        return result;
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // As a shell reports it.
        result.exitCode = 128 + WTERMSIG(status);
        result.error = "'" + program.string() + "' ended by signal " +
                       std::to_string(WTERMSIG(status));
    }
    return result;
}

bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::string* error)
{
    IoError reason;
    const bool started = StartProcess(program, args, &reason);
    if (!started && error)
        *error = reason.Text();
    return started;
}

bool StartProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                  IoError* error)
{
    IoError reason;
    const pid_t pid = Spawn(program, args, &reason);
    if (pid < 0) {
        if (error)
            *error = reason;
        return false;
    }
    // Someone must collect the exit status, or the child stays a zombie for
    // the life of this program.
    try {
        std::thread([pid] {
            int status = 0;
            WaitUntil(pid, std::nullopt, &status);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child runs on and is collected at our exit.
    }
    return true;
}

bool OpenWithDesktop(const std::string& pathOrUrl)
{
    if (pathOrUrl.empty())
        return false;
    // A name that starts with '-' would be taken as an option of xdg-open.
    const std::string target = pathOrUrl[0] == '-' ? "./" + pathOrUrl : pathOrUrl;
    return StartProcess("xdg-open", {target});
}

std::string FindProgram(const std::string& program, const std::filesystem::path& ownFolder)
{
    std::error_code error;
    if (program.empty())
        return std::string();
    if (program.find('/') != std::string::npos)
        return std::filesystem::is_regular_file(program, error) ? program : std::string();
    if (!ownFolder.empty() && std::filesystem::is_regular_file(ownFolder / program, error))
        return (ownFolder / program).string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::string();
}

// ---------------------------------------------------------------- ChildProcess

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
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error)
            *error = IoError{errno, "start", program};
        return false;
    }
    IoError ignored;
    const pid_t pid = Spawn(program, args, error ? error : &ignored, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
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
