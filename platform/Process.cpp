// Process.cpp: starting programs with posix_spawn, waiting with a time-out.
//
// The child gets the argument list as given (no shell ever sees it), default
// signal handling, an empty signal mask and only descriptors 0, 1 and 2.
// Waiting uses a pidfd where the kernel has one, else short sleeps.
#include "platform/Process.h"

#include "platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program; returns its pid, or -1 with the reason in `error`.
pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
            IoError* error)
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
