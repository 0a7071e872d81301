// ExitException.h: thrown to leave the program's message loop and end the program.
#pragma once

#include <stdexcept>

class ovExitException : public std::runtime_error
{
public:
    ovExitException() : std::runtime_error("program exit") {}
};
