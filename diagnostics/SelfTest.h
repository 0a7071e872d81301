// SelfTest.h: the program's own unit tests: each test enrols in one list,
// a run counts its checks into a tally, and every failed check is reported
// on the tally's stream (the test runner's output, the developer command's
// window) in the form: Failure: "<expression>" line <n> in <file>.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct CheckFailure
{
    std::string expression;   // the check as written, or "expected <a> but was: <b>"
    std::string testName;     // the registered name
    std::string file;
    int32_t line = 0;
};

struct TestTally
{
    int32_t failures = 0;
    int32_t tests = 0;
    std::ostream* out = nullptr;   // where failures are reported; none: counted only

    void ReportTestFailure(CheckFailure failure);
};

// The report of one failure, ending with its line break.
std::string FailureReportText(const CheckFailure& failure);

class Test
{
public:
    explicit Test(const std::string& name);
    virtual ~Test() = default;
    Test(const Test&) = delete;
    Test& operator=(const Test&) = delete;

    // Runs the body and counts the run.
    void Run(TestTally& tally);
    const std::string& Name() const { return _name; }

protected:
    virtual void RunBody(TestTally& tally) = 0;
    void Check(TestTally& tally, bool condition, const char* expression, const char* file, int line);
    void CheckEqual(TestTally& tally, int32_t expected, int32_t actual, const char* file, int line);

private:
    std::string _name;
};

// The registered tests in their fixed order (made at the first call).
const std::vector<Test*>& GetTestList();
// Runs every registered test into the tally.
void RunAllSelfTests(TestTally& tally);
// The text a whole run shows: its failures, then "<tests> tests, <failures> failures".
std::string RunSelfTestsReport(TestTally* tallyOut = nullptr);

// Declares the test class `Class` registered as `registered` and opens its
// body; inside it the tally is `t`. Each class also gets the function that
// makes its one object, through which the list (SelfTestList.h) finds it.
#define SELFTEST(Class, registered) \
    namespace selftests { \
    class Class final : public Test \
    { \
    public: \
        Class() : Test(registered) {} \
    protected: \
        void RunBody(TestTally& t) override; \
    }; \
    Test& Class##Object() \
    { \
        static Class object; \
        return object; \
    } \
    } \
    void selftests::Class::RunBody([[maybe_unused]] TestTally& t)

#define SELFTEST_CHECK(tally, condition) Check((tally), (condition), #condition, __FILE__, __LINE__)
// A check whose report quotes `text` instead of the condition's source: where
// this program names a function or a member differently, the report still
// reads as the test states the check.
#define SELFTEST_CHECK_AS(tally, condition, text) Check((tally), (condition), (text), __FILE__, __LINE__)
#define SELFTEST_CHECK_EQUAL(tally, expected, actual) CheckEqual((tally), (expected), (actual), __FILE__, __LINE__)

// The folder the file tests work in, with its trailing separator. By default
// a folder of the temporary folder; a run makes it and its 120-byte file
// "len120.txt" when they are missing.
std::string SelfTestSandbox();
void SetSelfTestSandbox(const std::string& folder);
// Makes the sandbox folder and its file; false when that fails (the file
// tests then report their failed checks).
bool PrepareSelfTestSandbox();

// -- the arithmetic only the tests use
// Both divided by their greatest common divisor, the sign kept on a. With
// a and b both 0 nothing changes (there is no divisor).
void Reduce(int32_t& a, int32_t& b);
// The largest power of two that divides a; 0 for 0 (every power divides it).
int32_t GetLargestDivisor2(int32_t a);
// The 0 bits below the lowest 1 bit; 32 for 0.
int32_t GetNumberOfTrailingZeros(int32_t a);
