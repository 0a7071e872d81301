// Machine.h: facts about the machine and the user that the program reads at
// start-up, and the process's search path.
#pragma once

#include <cstddef>
#include <string>

struct OsVersion
{
    int major = 0;
    int minor = 0;
    int build = 0;
};

// The kernel release as three numbers ("6.1.0-13-amd64" gives 6, 1, 0).
OsVersion GetOsVersion();
// The login name of the user (at most 255 characters); empty when unknown.
std::string GetUserLoginName();
// The machine's host name; empty when unknown.
std::string GetComputerName();
// Appends `folder` to the environment variable PATH of this process (with
// ':' between) unless it is there already; PATH is created when missing.
void AppendToSearchPath(const std::string& folder);

// Asks the kernel to back the whole 2 MB blocks inside a buffer that has not
// been written yet with huge pages. A buffer of tens of megabytes otherwise
// takes one page fault per 4 KB as it is filled, and on a virtual machine
// those faults cost as much as reading a score's text. Only a hint: where huge
// pages are off or the call fails, the buffer is filled as before.
void AdviseHugePages(const void* data, std::size_t bytes);
