// SelfTestTest.cpp: the self-test list runs clean under CTest with its
// report; the tally, the checks and the report text of failures.
#include "diagnostics/SelfTest.h"

#include <gtest/gtest.h>

#include <sstream>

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

} // namespace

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
