// UniqueFd.h: an owned file descriptor, and the one retry-on-EINTR helper.
#pragma once

#include <cerrno>
#include <utility>

// Owns one file descriptor and closes it when it goes; -1 holds none.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : _fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : _fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    explicit operator bool() const { return IsOpen(); }

    // Gives the descriptor up without closing it.
    int Release() { return std::exchange(_fd, -1); }
    // Closes the held descriptor (its errno is kept from the caller) and holds `fd`.
    void Reset(int fd = -1);
    // Closes the held descriptor and reports whether close succeeded: after a
    // write, a failed close can mean lost data.
    bool Close();

private:
    int _fd = -1;
};

// Calls `call` again while it fails with EINTR (a signal arrived before it
// did anything); returns its last result. For calls that return -1 on failure.
template <typename Call>
auto RetryOnEintr(Call&& call) -> decltype(call())
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}
