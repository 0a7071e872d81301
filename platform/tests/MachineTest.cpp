// MachineTest.cpp: machine facts and the search path.
#include "platform/Machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Machine, KnowsTheKernelTheUserAndTheHost)
{
    const OsVersion version = GetOsVersion();
    EXPECT_GE(version.major, 2);   // any Linux kernel this program runs on
    EXPECT_FALSE(GetComputerName().empty());
    EXPECT_LE(GetUserLoginName().size(), 255u);
}

TEST(Machine, SearchPathGainsAFolderOnce)
{
    const char* saved = std::getenv("PATH");
    const std::string before = saved ? saved : "";

    ::setenv("PATH", "/usr/bin:/bin", 1);
    AppendToSearchPath("/opt/tavrin/data/Scripts/cLibs");
    AppendToSearchPath("/opt/tavrin/data/Scripts/cLibs");
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin:/bin:/opt/tavrin/data/Scripts/cLibs");

    ::unsetenv("PATH");
    AppendToSearchPath("/x");
    EXPECT_STREQ(std::getenv("PATH"), "/x");

    ::setenv("PATH", before.c_str(), 1);
}

} // namespace
