// IoError.cpp: the words of a failed file-system call.
#include "platform/IoError.h"

#include <cerrno>
#include <system_error>

std::string IoError::Text() const
{
    if (code == EEXIST)
        return "the file '" + path.string() + "' already exists";
    return "cannot " + operation + " '" + path.string() + "': " + SystemErrorText(code);
}

std::string SystemErrorText(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}
