// MachineTest.cpp: machine facts and the search path.
#include "platform/Machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Each fact is compared with the system's own answer, read here another way.
TEST(Machine, KnowsTheKernelTheUserAndTheHost)
{
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    int major = -1, minor = -1, build = -1;
    ASSERT_GE(std::sscanf(system.release, "%d.%d.%d", &major, &minor, &build), 2) << system.release;
    const OsVersion version = GetOsVersion();
    EXPECT_EQ(version.major, major) << system.release;
    EXPECT_EQ(version.minor, minor) << system.release;
    EXPECT_EQ(version.build, build < 0 ? 0 : build) << system.release;

    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(GetComputerName(), host);

    const passwd* user = ::getpwuid(::geteuid());
    if (user && user->pw_name) {
        EXPECT_EQ(GetUserLoginName(), std::string(user->pw_name).substr(0, 255));
    }
    EXPECT_LE(GetUserLoginName().size(), 255u);
}

TEST(Machine, SearchPathGainsAFolderOnce)
{
    const char* saved = std::getenv("PATH");
    const std::string before = saved ? saved : "";

    ::setenv("PATH", "/usr/bin:/bin", 1);
    AppendToSearchPath("/opt/tavrin/data/Scripts/clibs");
    AppendToSearchPath("/opt/tavrin/data/Scripts/clibs");
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin:/bin:/opt/tavrin/data/Scripts/clibs");
    AppendToSearchPath("/opt/tavrin/data/Scripts");   // a prefix of an entry is another folder
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin:/bin:/opt/tavrin/data/Scripts/clibs:/opt/tavrin/data/Scripts");

    ::unsetenv("PATH");
    AppendToSearchPath("/x");
    EXPECT_STREQ(std::getenv("PATH"), "/x");

    ::setenv("PATH", before.c_str(), 1);
}

} // namespace
