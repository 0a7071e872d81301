// ExitException.h: thrown to leave the program's message loop and end the program.
#pragma once

#include <stdexcept>

class ovExitException : public std::runtime_error
{
public:
    ovExitException() : std::runtime_error("program exit") {}
};

// Thrown after a trapped error when the user asked to save the document and
// end: the entry point saves a rescue copy and ends the program.
class ovLastChanceException : public std::runtime_error
{
public:
    ovLastChanceException() : std::runtime_error("last chance") {}
};
