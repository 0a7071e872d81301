// UniqueFd.cpp: closing an owned file descriptor.
#include "platform/UniqueFd.h"

#include <unistd.h>

void UniqueFd::Reset(int fd)
{
    if (_fd >= 0 && _fd != fd) {
        const int saved = errno;
        ::close(_fd);  // never retried: Linux releases the descriptor even on EINTR
        errno = saved;
    }
    _fd = fd;
}

bool UniqueFd::Close()
{
    if (_fd < 0)
        return true;
    const bool closed = ::close(_fd) == 0;
    _fd = -1;
    return closed;
}
