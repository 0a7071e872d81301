// FileSystemInfo.cpp: the storage kind of a path (statfs), fsync of files
// and folders, and claims of a path for one writer.
#include "platform/FileSystemInfo.h"

#include "platform/Folders.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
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

int OpenCloseOnExec(const fs::path& path, int flags, mode_t mode = 0)
{
    return RetryOnEintr([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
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
    const UniqueFd fd(OpenCloseOnExec(file, O_RDONLY));
    return fd && ::fsync(fd.Get()) == 0;
}

void SyncFolderEntries(const fs::path& folder)
{
    const UniqueFd fd(OpenCloseOnExec(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY));
    if (fd)
        ::fsync(fd.Get());  // some file systems refuse it on folders; nothing is lost then
}

fs::path ExclusiveFileLock::ClaimFile(const fs::path& file)
{
    // One name for every spelling of the path: absolute, links in the
    // existing part resolved, "." and ".." gone.
    std::error_code ec;
    fs::path key = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec)
        key = fs::absolute(file, ec).lexically_normal();
    // FNV-1a over the path's bytes names the lock file.
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (unsigned char c : key.native()) {
        hash ^= c;
        hash *= 0x100000001B3ULL;
    }
    char name[40];
    std::snprintf(name, sizeof name, "write-%016llx.lock", static_cast<unsigned long long>(hash));
    return Folders::Runtime() / name;
}

ExclusiveFileLock::ExclusiveFileLock(const fs::path& file) : _claimFile(ClaimFile(file))
{
    // The lock file may be removed by the holder that ends just as we open it;
    // a lock on a file no longer under the name claims nothing, so try again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        UniqueFd fd(OpenCloseOnExec(_claimFile, O_RDWR | O_CREAT, 0600));
        if (!fd)
            return;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;  // l_start, l_len 0: the whole file; l_pid must be 0
        if (RetryOnEintr([&] { return ::fcntl(fd.Get(), F_OFD_SETLK, &lock); }) != 0) {
            _busy = errno == EAGAIN || errno == EACCES;
            return;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) == 0 && ::stat(_claimFile.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            _fd = fd.Release();
            return;
        }
    }
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (_fd < 0)
        return;
    // Removed while still locked, so no one can lock this file under the name
    // afterwards; closing releases the lock.
    ::unlink(_claimFile.c_str());
    UniqueFd(_fd).Reset();
}
