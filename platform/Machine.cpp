// Machine.cpp: machine facts and memory hints through POSIX.
#include "platform/Machine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <pwd.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <unistd.h>

OsVersion GetOsVersion()
{
    OsVersion version;
    utsname info {};
    if (::uname(&info) == 0)
        std::sscanf(info.release, "%d.%d.%d", &version.major, &version.minor, &version.build);
    return version;
}

std::string GetUserLoginName()
{
    std::string name;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        name = entry->pw_name;
    else if (const char* login = std::getenv("LOGNAME"))
        name = login;
    if (name.size() > 255)
        name.resize(255);
    return name;
}

std::string GetComputerName()
{
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return buffer;
}

void AppendToSearchPath(const std::string& folder)
{
    const char* current = std::getenv("PATH");
    std::string path = current ? current : "";
    if ((":" + path + ":").find(":" + folder + ":") != std::string::npos)
        return;  // there already (a second start in one process)
    if (!path.empty())
        path += ':';
    path += folder;
    ::setenv("PATH", path.c_str(), 1);
}

void AdviseHugePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (!data || bytes < 2 * kHugePage)
        return;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first)
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
