// ProcessTest.cpp: running programs with argument lists, time-outs and inherited descriptors.
#include "platform/Process.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

TEST(RunProcess, ExitCodesOfPlainPrograms)
{
    const ProcessResult ok = RunProcess("/bin/true", {}, 10s);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_FALSE(ok.timedOut);
    EXPECT_FALSE(ok.notFound);

    const ProcessResult failed = RunProcess("/bin/false", {}, 10s);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.notFound);

    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "exit 3"}, 10s).exitCode, 3);
    EXPECT_EQ(RunProcess("true", {}, 10s).exitCode, 0);  // a bare name is found on PATH
    EXPECT_EQ(RunProcess("/bin/true", {}, -1ms).exitCode, 0);  // no limit
}

TEST(RunProcess, MissingProgramIsNotFound)
{
    for (const char* program : {"/no/such/program", "no-such-program-tavrin", ""}) {
        SCOPED_TRACE(program);
        const ProcessResult result = RunProcess(program, {}, 10s);
        EXPECT_TRUE(result.notFound);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(RunProcess("/no/such/program", {}, 10s).error,
              "cannot start '/no/such/program': No such file or directory");
}

// The child reads its standard input from a pipe whose only writer this test
// holds, so it cannot end before it is stopped, however slow the machine.
TEST(RunProcess, AChildThatCannotEndIsKilledAtTheTimeOut)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const int savedInput = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(pipeEnds[0], 0), 0);

    const ProcessResult result = RunProcess("/bin/cat", {}, 0ms);

    ::dup2(savedInput, 0);
    for (int fd : {savedInput, pipeEnds[0], pipeEnds[1]})
        ::close(fd);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.notFound);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.error, "'/bin/cat' did not end within 0 ms and was stopped");
}

TEST(RunProcess, ChildKilledBySignalReportsIt)
{
    const ProcessResult result = RunProcess("/bin/sh", {"-c", "kill -9 $$"}, 10s);
    EXPECT_EQ(result.exitCode, 128 + 9);
    EXPECT_FALSE(result.timedOut);
}

TEST(RunProcess, ArgumentsArriveIntactWithoutAShell)
{
    TempFolder folder;
    const std::string out = (folder / "args.txt").string();
    const std::vector<std::string> args = {
        "with spaces", "\"double\" 'single'", "$HOME `id` ; rm -rf x", "", "a\\b*?"};
    std::vector<std::string> all = {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_EQ(RunProcess("/bin/sh", all, 10s).exitCode, 0);
    std::string expected;
    for (const std::string& arg : args)
        expected += arg + "\n";
    EXPECT_EQ(TempFolder::Read(out), expected);
}

TEST(RunProcess, ChildInheritsNoDescriptorButTheFirstThree)
{
    const int fd = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(fd, 0);
    const int high = ::dup2(fd, 57);
    ASSERT_EQ(high, 57);
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "[ -e /proc/$$/fd/57 ] && exit 7; exit 0"}, 10s)
                  .exitCode,
              0);
    EXPECT_EQ(RunProcess("/bin/sh", {"-c", "[ -e /proc/$$/fd/2 ] && exit 7; exit 0"}, 10s)
                  .exitCode,
              7);
    ::close(high);
    ::close(fd);
}

TEST(StartProcess, ReturnsAtOnceOrReportsAMissingProgram)
{
    std::string error;
    EXPECT_TRUE(StartProcess("/bin/true", {}, &error));
    EXPECT_FALSE(StartProcess("/no/such/program", {}, &error));
    EXPECT_EQ(error, "cannot start '/no/such/program': No such file or directory");
    IoError failure;
    EXPECT_FALSE(StartProcess("/no/such/program", {}, &failure));
    EXPECT_EQ(failure.code, ENOENT);
    EXPECT_EQ(failure.operation, "start");
    EXPECT_EQ(failure.path, "/no/such/program");
    EXPECT_EQ(RunProcess("/no/such/program", {}, std::chrono::seconds(1)).startError.code, ENOENT);
    EXPECT_FALSE(OpenWithDesktop(""));
}

TEST(FindProgram, OwnFolderFirstThenThePathAndNothingForAMissingOne)
{
    const std::filesystem::path own = std::filesystem::temp_directory_path() / "tavrin-find-program";
    std::filesystem::create_directories(own);
    {
        std::ofstream(own / "sh") << "#!/bin/sh\n";
    }
    EXPECT_EQ(FindProgram("sh", own), (own / "sh").string());
    const std::string onPath = FindProgram("sh");
    EXPECT_FALSE(onPath.empty());
    EXPECT_NE(onPath, (own / "sh").string());
    EXPECT_EQ(FindProgram("tavrin-no-such-program"), "");
    EXPECT_EQ(FindProgram(""), "");
    EXPECT_EQ(FindProgram(onPath), onPath);                      // a path stands as it is
    EXPECT_EQ(FindProgram((own / "missing").string()), "");
    std::filesystem::remove_all(own);
}
