// FileOps.cpp: moves and copies that never replace, private temporary files,
// synced and atomic writes, on POSIX calls.
#include "platform/FileOps.h"

#include "platform/FileSystemInfo.h"
#include "platform/UniqueFd.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool FailErrno(IoError* error, const char* operation, const fs::path& file, int err)
{
    if (error)
        *error = IoError{err, operation, file};
    return false;
}

// The sentence form for callers that only show or log the failure.
template <typename Call>
bool InWords(std::string* error, Call&& call)
{
    IoError failure;
    const bool ok = call(&failure);
    if (!ok && error)
        *error = failure.Text();
    return ok;
}

// Writes all of `bytes`, resuming after partial writes and interruptions.
bool WriteAll(int fd, const char* data, size_t size, int* err)
{
    while (size > 0) {
        const ssize_t written = RetryOnEintr([&] { return ::write(fd, data, size); });
        if (written < 0) {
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
    return RetryOnEintr([&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

// Copies from an open file to another; false with errno in *err.
bool CopyContents(int in, int out, int* err)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = RetryOnEintr([&] { return ::read(in, buffer, sizeof buffer); });
        if (got < 0) {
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

bool MoveNoReplace(const fs::path& from, const fs::path& to, IoError* error)
{
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    if (err == EEXIST)
        return FailErrno(error, "move", to, EEXIST);
    if (err == EXDEV) {
        // Another file system: copy without replacing, then drop the source.
        if (!CopyNoReplace(from, to, error))
            return false;
        if (::unlink(from.c_str()) != 0) {
            err = errno;
            ::unlink(to.c_str());
            return FailErrno(error, "remove", from, err);
        }
        return true;
    }
    if (err != EINVAL && err != ENOSYS)
        return FailErrno(error, "move", from, err);

    // The file system does not know the no-replace rename: a hard link fails
    // on an existing target by itself.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            err = errno;
            ::unlink(to.c_str());
            return FailErrno(error, "remove", from, err);
        }
        return true;
    }
    err = errno;
    if (err == EEXIST)
        return FailErrno(error, "move", to, EEXIST);
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK)
        return FailErrno(error, "move", from, err);

    // No hard links either (FAT and the like): claim the name with an empty
    // file, then rename over the claim.
    const int claim = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (claim < 0) {
        err = errno;
        if (err == EEXIST)
            return FailErrno(error, "move", to, EEXIST);
        return FailErrno(error, "create", to, err);
    }
    ::close(claim);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        err = errno;
        ::unlink(to.c_str());
        return FailErrno(error, "move", from, err);
    }
    return true;
}

bool CopyNoReplace(const fs::path& from, const fs::path& to, IoError* error)
{
    const int in = OpenRetrying(from.c_str(), O_RDONLY);
    if (in < 0)
        return FailErrno(error, "open", from, errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int err = S_ISREG(info.st_mode) ? errno : EISDIR;
        ::close(in);
        return FailErrno(error, "copy", from, err);
    }
    const int out = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, info.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        if (err == EEXIST)
            return FailErrno(error, "copy", to, EEXIST);
        return FailErrno(error, "create", to, err);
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
        return FailErrno(error, "write", to, err);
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

bool WriteFileSynced(const fs::path& file, const std::string& bytes, IoError* error)
{
    const int fd = OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return FailErrno(error, "create", file, errno);
    int err = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) {
        ::close(fd);
        return FailErrno(error, "write", file, err);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return FailErrno(error, "flush", file, err);
    }
    if (::close(fd) != 0)
        return FailErrno(error, "close", file, errno);
    return true;
}

namespace {

enum class Flush { Always, Never, WhenReplacing };

// The whole file through a temporary sibling renamed over it; a flush syncs
// the new file before the rename and the folder after it.
bool ReplaceWholeFile(const fs::path& file, const std::string& bytes, Flush when, IoError* error)
{
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        target = fs::weakly_canonical(file, ec);
        if (ec)
            return FailErrno(error, "follow the link", file, ec.value());
    }
    const fs::path folder = target.parent_path();

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return FailErrno(error, "replace", target, EISDIR);
    const bool flush = when == Flush::Always || (when == Flush::WhenReplacing && exists);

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
        return FailErrno(error, "create a temporary file for", target, errno);

    int err = 0;
    bool ok = true;
    const char* what = "write";
    if (exists)
        (void)::fchmod(fd, existing.st_mode & 07777);  // a courtesy: failing it loses nothing
    if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) {
        ok = false;
    } else if (flush && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
        what = "flush";
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
        what = "close";
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
        what = "replace";
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return FailErrno(error, what, target, err);
    }
    if (flush)
        SyncFolderEntries(folder);
    return true;
}

} // namespace

bool WriteFileAtomically(const fs::path& file, const std::string& bytes, IoError* error)
{
    return ReplaceWholeFile(file, bytes, Flush::Always, error);
}

bool WriteCacheFile(const fs::path& file, const std::string& bytes, IoError* error)
{
    return ReplaceWholeFile(file, bytes, Flush::Never, error);
}

bool WriteSettingsFile(const fs::path& file, const std::string& bytes, IoError* error)
{
    return ReplaceWholeFile(file, bytes, Flush::WhenReplacing, error);
}

std::optional<std::string> ReadWholeFile(const fs::path& file, IoError* error)
{
    const UniqueFd fd(OpenRetrying(file.c_str(), O_RDONLY));
    if (!fd) {
        FailErrno(error, "open", file, errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = RetryOnEintr([&] { return ::read(fd.Get(), buffer, sizeof buffer); });
        if (got < 0) {
            FailErrno(error, "read", file, errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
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

bool MoveNoReplace(const fs::path& from, const fs::path& to, std::string* error)
{
    return InWords(error, [&](IoError* e) { return MoveNoReplace(from, to, e); });
}

bool CopyNoReplace(const fs::path& from, const fs::path& to, std::string* error)
{
    return InWords(error, [&](IoError* e) { return CopyNoReplace(from, to, e); });
}

bool WriteFileSynced(const fs::path& file, const std::string& bytes, std::string* error)
{
    return InWords(error, [&](IoError* e) { return WriteFileSynced(file, bytes, e); });
}

bool WriteFileAtomically(const fs::path& file, const std::string& bytes, std::string* error)
{
    return InWords(error, [&](IoError* e) { return WriteFileAtomically(file, bytes, e); });
}

bool WriteCacheFile(const fs::path& file, const std::string& bytes, std::string* error)
{
    return InWords(error, [&](IoError* e) { return WriteCacheFile(file, bytes, e); });
}

bool WriteSettingsFile(const fs::path& file, const std::string& bytes, std::string* error)
{
    return InWords(error, [&](IoError* e) { return WriteSettingsFile(file, bytes, e); });
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error)
{
    std::optional<std::string> bytes;
    InWords(error, [&](IoError* e) {
        bytes = ReadWholeFile(file, e);
        return bytes.has_value();
    });
    return bytes;
}
