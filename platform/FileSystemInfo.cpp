// FileSystemInfo.cpp: the storage kind of a path (statfs), fsync of files
// and folders, and exclusive file locks (flock).
#include "platform/FileSystemInfo.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The magic numbers of statfs(2); written out so no kernel header is needed.
constexpr long kNfs = 0x6969;
constexpr long kSmb = 0x517B;
constexpr long kCifs = 0xFF534D42;
constexpr long kSmb2 = 0xFE534D42;
constexpr long kCoda = 0x73757245;
constexpr long kAfs = 0x5346414F;
constexpr long kCeph = 0x00C36400;
constexpr long kIso9660 = 0x9660;
constexpr long kUdf = 0x15013346;
constexpr long kTmpfs = 0x01021994;
constexpr long kRamfs = 0x858458F6;

int OpenCloseOnExec(const fs::path& path, int flags)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

StorageKind GetStorageKind(const fs::path& path)
{
    std::error_code ec;
    fs::path probe = path.empty() ? fs::current_path(ec) : fs::absolute(path, ec);
    if (ec)
        return StorageKind::Missing;
    struct statfs info {};
    for (;;) {
        if (::statfs(probe.c_str(), &info) == 0)
            break;
        if (errno != ENOENT && errno != ENOTDIR)
            return StorageKind::Missing;
        const fs::path parent = probe.parent_path();
        if (parent == probe || parent.empty())
            return StorageKind::Missing;
        probe = parent;
    }
    switch (static_cast<long>(info.f_type) & 0xFFFFFFFFL) {
    case kNfs:
    case kSmb:
    case kCifs:
    case kSmb2:
    case kCoda:
    case kAfs:
    case kCeph:
        return StorageKind::Network;
    case kIso9660:
    case kUdf:
        return StorageKind::Optical;
    case kTmpfs:
    case kRamfs:
        return StorageKind::Memory;
    default:
        return StorageKind::Local;
    }
}

bool SyncFile(const fs::path& file)
{
    const int fd = OpenCloseOnExec(file, O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void SyncFolderEntries(const fs::path& folder)
{
    const int fd = OpenCloseOnExec(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);  // some file systems refuse it on folders; nothing is lost then
        ::close(fd);
    }
}

ExclusiveFileLock::ExclusiveFileLock(const fs::path& file)
{
    const int fd = OpenCloseOnExec(file, O_RDONLY);
    if (fd < 0)
        return;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        _fd = fd;
        return;
    }
    _busy = errno == EWOULDBLOCK;
    ::close(fd);
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (_fd >= 0)
        ::close(_fd);  // closing the last descriptor releases the lock
}
