// InstanceLock.cpp: named locks as lock files in the runtime folder.
//
// The locks are open-file-description locks (fcntl F_OFD_SETLK): the kernel
// drops them when the holder dies, and unlike flock they can be tested with
// F_OFD_GETLK without taking them, so a probe never makes a starting process
// fail to get a free lock. They conflict between any two opens of the file,
// in one process or two, which makes a lock held by this process read as held.
#include "platform/InstanceLock.h"

#include "platform/Folders.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The lock file's name: characters that could leave the folder or hide the
// file become '_'.
std::string LockFileName(const std::string& name)
{
    std::string file;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        file += plain ? c : '_';
    }
    if (file.empty() || file[0] == '.')
        file = "_" + file;
    return file + ".lock";
}

int OpenLockFile(const std::string& name, bool create)
{
    const std::string path = (Folders::Runtime() / LockFileName(name)).string();
    int fd;
    do
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

struct flock WholeFileWriteLock()
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however long
    lock.l_pid = 0;  // must be 0 for open-file-description locks
    return lock;
}

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::string& name)
{
    const int fd = OpenLockFile(name, true);
    if (fd < 0)
        return nullptr;
    struct flock lock = WholeFileWriteLock();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(name, fd));
}

bool InstanceLock::IsHeld(const std::string& name)
{
    const int fd = OpenLockFile(name, false);
    if (fd < 0)
        return false;  // no lock file: never taken since the runtime folder was made
    struct flock lock = WholeFileWriteLock();
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

InstanceLock::~InstanceLock()
{
    // Closing the only descriptor of the open file releases the lock. The
    // file stays: removing it would race with another process opening it.
    if (_fd >= 0)
        ::close(_fd);
}
