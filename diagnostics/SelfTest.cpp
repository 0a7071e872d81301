// SelfTest.cpp: the test list, the tally and the failure report.
#include "diagnostics/SelfTest.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "diagnostics/SelfTestList.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string FailureReportText(const CheckFailure& failure)
{
    return "Failure: \"" + failure.expression + "\" line " + std::to_string(failure.line) + " in " + failure.file +
           "\n";
}

void TestTally::ReportTestFailure(CheckFailure failure)
{
    if (out)
        *out << FailureReportText(failure) << "\n";
    ++failures;
}

Test::Test(const std::string& name) : _name(name) {}

void Test::Run(TestTally& tally)
{
    RunBody(tally);
    ++tally.tests;
}

void Test::Check(TestTally& tally, bool condition, const char* expression, const char* file, int line)
{
    if (!condition)
        tally.ReportTestFailure({expression, _name, file, line});
}

void Test::CheckEqual(TestTally& tally, int32_t expected, int32_t actual, const char* file, int line)
{
    if (expected == actual)
        return;
    char text[80];
    std::snprintf(text, sizeof text, "expected %ld but was: %ld", static_cast<long>(expected), static_cast<long>(actual));
    tally.ReportTestFailure({text, _name, file, line});
}

const std::vector<Test*>& GetTestList()
{
    // Made here in the fixed order, so the order never depends on which
    // source the linker puts first.
    static const std::vector<Test*> list = {
#define TAVRIN_SELFTEST_ENTRY(Class) &selftests::Class##Object(),
        TAVRIN_SELFTEST_CLASSES(TAVRIN_SELFTEST_ENTRY)
#undef TAVRIN_SELFTEST_ENTRY
    };
    return list;
}

namespace {

std::string& SandboxFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

std::string SelfTestSandbox()
{
    std::string folder = SandboxFolder().empty() ? GetTempFolder() + "tavrin-selftest-sandbox" : SandboxFolder();
    AddTrailingSeparator(folder);
    return folder;
}

void SetSelfTestSandbox(const std::string& folder)
{
    SandboxFolder() = folder;
}

bool PrepareSelfTestSandbox()
{
    const std::string folder = SelfTestSandbox();
    if (!ExistDirectory(folder) && !CreateFolderPath(folder))
        return false;
    const std::string file = folder + "len120.txt";
    if (LenFile(file) == 120)
        return true;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << std::string(118, 'x') << "\r\n";
    return static_cast<bool>(out.flush());
}

void RunAllSelfTests(TestTally& tally)
{
    PrepareSelfTestSandbox();
    for (Test* test : GetTestList())
        test->Run(tally);
}

std::string RunSelfTestsReport(TestTally* tallyOut)
{
    std::ostringstream out;
    TestTally tally;
    tally.out = &out;
    RunAllSelfTests(tally);
    out << tally.tests << " tests, " << tally.failures << " failures\n";
    if (tallyOut)
        *tallyOut = tally;
    return out.str();
}

void Reduce(int32_t& a, int32_t& b)
{
    const bool negative = a < 0;
    int64_t x = negative ? -static_cast<int64_t>(a) : a;
    int64_t y = b;
    int64_t small = std::llabs(x < std::llabs(y) ? x : y), large = std::llabs(x < std::llabs(y) ? y : x);
    while (small != 0) {
        const int64_t rest = large % small;
        large = small;
        small = rest;
    }
    const int64_t divisor = x == 0 ? std::llabs(y) : large;
    if (divisor == 0)
        return;
    a = static_cast<int32_t>((negative ? -x : x) / divisor);
    b = static_cast<int32_t>(y / divisor);
}

int32_t GetLargestDivisor2(int32_t a)
{
    if (a == 0)
        return 0;
    int32_t result = 1;
    while ((a & 1) == 0) {
        a >>= 1;
        result <<= 1;
    }
    return result;
}

int32_t GetNumberOfTrailingZeros(int32_t a)
{
    if (a == 0)
        return 32;
    int32_t count = 0;
    while ((a & 1) == 0) {
        a >>= 1;
        ++count;
    }
    return count;
}
