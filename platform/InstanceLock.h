// InstanceLock.h: named locks that mean "held by a live process".
//
// A lock is a file in the user's runtime folder held with an fcntl lock; a lock file
// left behind by a process that died is free again, as a named mutex would be.
#pragma once

#include <memory>
#include <string>

class InstanceLock
{
public:
    // The lock, or nullptr when another live process holds it.
    static std::unique_ptr<InstanceLock> TryAcquire(const std::string& name);
    // Whether a live process (this one included) holds the lock now.
    static bool IsHeld(const std::string& name);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    const std::string& Name() const { return _name; }

private:
    InstanceLock(std::string name, int fd) : _name(std::move(name)), _fd(fd) {}
    std::string _name;
    int _fd = -1;
};
