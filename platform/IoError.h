// IoError.h: what a failed file-system call reports: the errno value, the
// operation and the path, for the caller to word; and the one errno text.
#pragma once

#include <filesystem>
#include <string>

struct IoError
{
    int code = 0;                 // the errno value; 0 when nothing failed
    std::string operation;        // what was attempted: "open", "move", "write", ...
    std::filesystem::path path;   // the file it was attempted on

    explicit operator bool() const { return code != 0; }
    // "cannot <operation> '<path>': <SystemErrorText(code)>"; for EEXIST
    // "the file '<path>' already exists". For logs and messages only: callers
    // that need the reason read `code`, never this text.
    std::string Text() const;
};

// The text of an errno value ("No such file or directory"); the only place
// that turns errno values into words.
std::string SystemErrorText(int errorNumber);
