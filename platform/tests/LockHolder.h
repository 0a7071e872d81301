// LockHolder.h: another process that holds an instance lock until told to die.
#pragma once

#include "platform/InstanceLock.h"

#include <string>

#include <sys/wait.h>
#include <unistd.h>

class LockHolder
{
public:
    // Forks a child that takes the lock; Holds() tells whether it got it.
    explicit LockHolder(const std::string& name)
    {
        if (::pipe(_ready) != 0 || ::pipe(_release) != 0)
            return;
        _child = ::fork();
        if (_child == 0) {
            auto lock = InstanceLock::TryAcquire(name);
            (void)!::write(_ready[1], lock ? "1" : "0", 1);
            char wait;
            (void)!::read(_release[0], &wait, 1);
            ::_exit(0);  // dies holding the lock: no destructor runs
        }
        char state = 0;
        _holds = _child > 0 && ::read(_ready[0], &state, 1) == 1 && state == '1';
    }
    ~LockHolder()
    {
        Die();
        for (int fd : {_ready[0], _ready[1], _release[0], _release[1]})
            if (fd >= 0)
                ::close(fd);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Holds() const { return _holds; }

    // Ends the child and waits until it is gone.
    void Die()
    {
        if (_child <= 0)
            return;
        (void)!::write(_release[1], "x", 1);
        ::waitpid(_child, nullptr, 0);
        _child = -1;
    }

private:
    int _ready[2] = {-1, -1};
    int _release[2] = {-1, -1};
    pid_t _child = -1;
    bool _holds = false;
};
