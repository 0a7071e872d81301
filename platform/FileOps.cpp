// FileOps.cpp: moves and copies that never replace, private temporary files,
// synced and atomic writes, on POSIX calls.
#include "platform/FileOps.h"

#include "platform/FileSystemInfo.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool FailErrno(std::string* error, const std::string& what, const fs::path& file, int err)
{
    return Fail(error, what + " '" + file.string() + "': " + SystemErrorText(err));
}

// Writes all of `bytes`, resuming after partial writes and interruptions.
bool WriteAll(int fd, const char* data, size_t size, int* err)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Copies from an open file to another; false with errno in *err.
bool CopyContents(int in, int out, int* err)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer, static_cast<size_t>(got), err))
            return false;
    }
}

} // namespace

std::string SystemErrorText(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

bool MoveNoReplace(const fs::path& from, const fs::path& to, std::string* error)
{
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    if (err == EEXIST)
        return Fail(error, "the file '" + to.string() + "' already exists");
    if (err == EXDEV) {
        // Another file system: copy without replacing, then drop the source.
        if (!CopyNoReplace(from, to, error))
            return false;
        if (::unlink(from.c_str()) != 0) {
            err = errno;
            ::unlink(to.c_str());
            return FailErrno(error, "cannot remove", from, err);
        }
        return true;
    }
    if (err != EINVAL && err != ENOSYS)
        return FailErrno(error, "cannot move to '" + to.string() + "' from", from, err);

    // The file system does not know the no-replace rename: a hard link fails
    // on an existing target by itself.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            err = errno;
            ::unlink(to.c_str());
            return FailErrno(error, "cannot remove", from, err);
        }
        return true;
    }
    err = errno;
    if (err == EEXIST)
        return Fail(error, "the file '" + to.string() + "' already exists");
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK)
        return FailErrno(error, "cannot move to '" + to.string() + "' from", from, err);

    // No hard links either (FAT and the like): claim the name with an empty
    // file, then rename over the claim.
    const int claim = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (claim < 0) {
        err = errno;
        if (err == EEXIST)
            return Fail(error, "the file '" + to.string() + "' already exists");
        return FailErrno(error, "cannot create", to, err);
    }
    ::close(claim);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        err = errno;
        ::unlink(to.c_str());
        return FailErrno(error, "cannot move to '" + to.string() + "' from", from, err);
    }
    return true;
}

bool CopyNoReplace(const fs::path& from, const fs::path& to, std::string* error)
{
    const int in = OpenRetrying(from.c_str(), O_RDONLY);
    if (in < 0)
        return FailErrno(error, "cannot open", from, errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int err = S_ISREG(info.st_mode) ? errno : EISDIR;
        ::close(in);
        return FailErrno(error, "cannot copy", from, err);
    }
    const int out = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, info.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        if (err == EEXIST)
            return Fail(error, "the file '" + to.string() + "' already exists");
        return FailErrno(error, "cannot create", to, err);
    }
    int err = 0;
    bool ok = CopyContents(in, out, &err);
    if (ok) {
        // A copy keeps the time of the last change, as backups are judged by it.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(to.c_str());  // ours: created above with O_EXCL
        return FailErrno(error, "cannot write", to, err);
    }
    return true;
}

std::optional<fs::path> MakePrivateTempFile(const fs::path& folder, const std::string& prefix,
                                            const std::string& suffix)
{
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos)
        return std::nullopt;
    std::string name = (folder / (prefix + "XXXXXX" + suffix)).string();
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return fs::path(name);
}

bool WriteFileSynced(const fs::path& file, const std::string& bytes, std::string* error)
{
    const int fd = OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return FailErrno(error, "cannot create", file, errno);
    int err = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) {
        ::close(fd);
        return FailErrno(error, "cannot write", file, err);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return FailErrno(error, "cannot flush", file, err);
    }
    if (::close(fd) != 0)
        return FailErrno(error, "cannot close", file, errno);
    return true;
}

bool WriteFileAtomically(const fs::path& file, const std::string& bytes, std::string* error)
{
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        target = fs::weakly_canonical(file, ec);
        if (ec)
            return FailErrno(error, "cannot follow the link", file, ec.value());
    }
    const fs::path folder = target.parent_path();

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return FailErrno(error, "cannot replace", target, EISDIR);

    // A hidden sibling with a unique name; created with O_EXCL so the umask
    // applies to a new file as it would to the target itself.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) +
                         "." + std::to_string(counter++) + ".tmp");
        fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return FailErrno(error, "cannot create a temporary file for", target, errno);

    int err = 0;
    bool ok = true;
    std::string what = "cannot write";
    if (exists)
        (void)::fchmod(fd, existing.st_mode & 07777);  // a courtesy: failing it loses nothing
    if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) {
        ok = false;
    } else if (::fsync(fd) != 0) {
        ok = false;
        err = errno;
        what = "cannot flush";
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
        what = "cannot close";
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
        what = "cannot replace";
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return FailErrno(error, what, target, err);
    }
    SyncFolderEntries(folder);
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error)
{
    const int fd = OpenRetrying(file.c_str(), O_RDONLY);
    if (fd < 0) {
        FailErrno(error, "cannot open", file, errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            FailErrno(error, "cannot read", file, err);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool IsReadOnly(const fs::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return false;
    if ((info.st_mode & S_IWUSR) == 0)
        return true;
    return ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

bool SetReadOnly(const fs::path& file, bool readOnly)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return false;
    mode_t mode = info.st_mode & 07777;
    if (readOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return ::chmod(file.c_str(), mode) == 0;
}
