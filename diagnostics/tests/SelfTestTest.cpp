// SelfTestTest.cpp: the self-test list runs clean under CTest with its
// report; the tally, the checks and the report text of failures.
#include "diagnostics/SelfTest.h"

#include <gtest/gtest.h>

#include "core/files/FileUtils.h"
#include "testing/TempFolder.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

class TwoFailuresTest : public Test
{
public:
    TwoFailuresTest() : Test("twoTest") {}
    int firstLine = 0, thirdLine = 0;

protected:
    void RunBody(TestTally& t) override
    {
        firstLine = __LINE__ + 1;
        SELFTEST_CHECK(t, 1 + 1 == 3);
        SELFTEST_CHECK(t, 2 == 2);
        thirdLine = __LINE__ + 1;
        SELFTEST_CHECK_EQUAL(t, 37, 0);
        SELFTEST_CHECK_EQUAL(t, 37, 37);
    }
};

// A check stated under another name than this program's: the report quotes
// the stated text.
class StatedTextTest : public Test
{
public:
    StatedTextTest() : Test("statedTest") {}
    int line = 0;

protected:
    void RunBody(TestTally& t) override
    {
        const std::vector<int> noq;
        line = __LINE__ + 1;
        SELFTEST_CHECK_AS(t, !noq.empty(), "!noq.IsEmpty()");
        SELFTEST_CHECK_AS(t, noq.empty(), "noq.IsEmpty()");
    }
};

} // namespace

TEST(SelfTests, AStatedCheckQuotesItsStatedText)
{
    StatedTextTest test;
    std::ostringstream out;
    TestTally tally;
    tally.out = &out;
    test.Run(tally);
    EXPECT_EQ(tally.failures, 1);
    EXPECT_EQ(out.str(), "Failure: \"!noq.IsEmpty()\" line " + std::to_string(test.line) + " in " +
                             std::string(__FILE__) + "\n\n");
}

TEST(SelfTests, EveryRegisteredTestRunsWithoutFailure)
{
    TestTally tally;
    const std::string report = RunSelfTestsReport(&tally);
    std::cout << report;
    EXPECT_EQ(tally.failures, 0) << report;
    EXPECT_EQ(tally.tests, static_cast<int>(GetTestList().size()));
    EXPECT_EQ(report, std::to_string(tally.tests) + " tests, 0 failures\n");
    ASSERT_FALSE(GetTestList().empty());
    EXPECT_EQ(GetTestList().front()->Name(), "bbbTest");
}

TEST(SelfTests, FailuresAreReportedInOrderAndTheRunCountsOnce)
{
    TwoFailuresTest test;
    std::ostringstream out;
    TestTally tally;
    tally.out = &out;
    test.Run(tally);
    EXPECT_EQ(tally.failures, 2);
    EXPECT_EQ(tally.tests, 1);
    const std::string file = __FILE__;
    EXPECT_EQ(out.str(), "Failure: \"1 + 1 == 3\" line " + std::to_string(test.firstLine) + " in " + file + "\n\n" +
                             "Failure: \"expected 37 but was: 0\" line " + std::to_string(test.thirdLine) + " in " +
                             file + "\n\n");
    // Without a stream the failures are still counted.
    TestTally silent;
    test.Run(silent);
    EXPECT_EQ(silent.failures, 2);
}

TEST(SelfTests, ReduceAndTheBitFunctionsHaveResultsForZero)
{
    const struct { int32_t a, b, ra, rb; } cases[] = {{0, 5, 0, 1}, {-6, 4, -3, 2}, {51, 9, 17, 3}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        int32_t a = c.a, b = c.b;
        Reduce(a, b);
        EXPECT_EQ(a, c.ra) << c.a << "/" << c.b;
        EXPECT_EQ(b, c.rb) << c.a << "/" << c.b;
    }
    EXPECT_EQ(GetLargestDivisor2(0), 0);
    EXPECT_EQ(GetNumberOfTrailingZeros(0), 32);
    EXPECT_EQ(GetLargestDivisor2(-48), 16);
}

TEST(SelfTests, TheListHoldsTheThirtySevenTestsInTheirOrder)
{
    const std::vector<std::string> names = {
        "bbbTest", "t1Test", "1Test", "1Test", "1Test", "t1Test", "t1Test", "constructionTest", "FunctionTest",
        "FunctionTest", "FunctionTest", "FunctionTest", "FunctionTest", "t1Test", "1Test", "operatorTest", "t1Test",
        "FunctionTest", "t1Test", "t1Test", "t1Test", "t1Test", "1Test", "1Test", "1Test", "1Test", "1Test", "1Test",
        "1Test", "1Test", "1Test", "1Test", "1Test", "1Test", "1Test", "1Test", "1Test"};
    const std::vector<::Test*>& list = GetTestList();
    ASSERT_EQ(list.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(list[i]->Name(), names[i]) << i;
    // The same objects on every call.
    EXPECT_EQ(&GetTestList(), &list);
}

TEST(SelfTests, TheFileTestsWorkOnTheDisk)
{
    // With a sandbox that cannot be made (a file stands in the way), the
    // checks that read and write files fail and are reported; the run goes
    // on to its end and the sandbox is used again once it can be made.
    TempFolder folder;
    const std::string blocked = (folder.Path() / "blocker").string();
    { std::ofstream(blocked) << "x"; }
    SetSelfTestSandbox(blocked + "/sandbox");
    TestTally tally;
    const std::string report = RunSelfTestsReport(&tally);
    EXPECT_EQ(tally.tests, 37);
    EXPECT_GE(tally.failures, 5) << report;
    EXPECT_NE(report.find("Failure: \"FileExist(a)\""), std::string::npos) << report;
    EXPECT_NE(report.find("Failure: \"LenFile(a) == 120\""), std::string::npos) << report;

    SetSelfTestSandbox((folder.Path() / "sandbox").string());
    TestTally again;
    RunSelfTestsReport(&again);
    EXPECT_EQ(again.failures, 0);
    EXPECT_EQ(LenFile(SelfTestSandbox() + "len120.txt"), 120);
    SetSelfTestSandbox("");
}
