// ChildProcessTest.cpp: a child's output read line by line while it runs, its
// exit code, and a child ended before it finishes.
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

std::vector<std::string> ReadToEnd(ChildProcess& child)
{
    std::vector<std::string> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const bool running = child.Running();
        for (std::string& line : child.ReadLines())
            all.push_back(std::move(line));
        if (!running || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::string& line : child.ReadLines())
        all.push_back(std::move(line));
    return all;
}

} // namespace

TEST(ChildProcess, LinesOfTheOutputAndTheExitCode)
{
    ChildProcess child;
    IoError error;
    // Each argument stays one argument: the blank and the quote reach the child as written.
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "printf '0 37\\r\\n1 100\\n%s\\nlast' \"$0\"; exit 3", "a \"b\" c"}, &error))
        << error.Text();
    const std::vector<std::string> lines = ReadToEnd(child);
    EXPECT_EQ(lines, (std::vector<std::string>{"0 37", "1 100", "a \"b\" c", "last"}));
    EXPECT_EQ(child.ExitCode(), 3);
    EXPECT_FALSE(child.Running());
}

TEST(ChildProcess, StopEndsARunningChild)
{
    ChildProcess child;
    IoError error;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo started; exec sleep 30"}, &error));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(child.Running());
    child.Stop();
    EXPECT_FALSE(child.Running());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(child.ExitCode(), 128 + 15);
}

TEST(ChildProcess, AProgramThatIsNotThereSaysSo)
{
    ChildProcess child;
    IoError error;
    EXPECT_FALSE(child.Start("/no/such/engine", {}, &error));
    EXPECT_FALSE(error.Text().empty());
    EXPECT_FALSE(child.Running());
    EXPECT_TRUE(child.ReadLines().empty());
}
