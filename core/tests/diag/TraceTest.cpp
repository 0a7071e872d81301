// TraceTest.cpp: the trace channels, the dated log, the log window's text and the stopwatch.
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"

#include "core/text/BoundedFormat.h"
#include "core/diag/LogSink.h"
#include "core/diag/LogWinText.h"
#include "core/diag/StopWatch.h"
#include "core/text/Language.h"
#include "testing/TimeTestSupport.h"
#include "platform/Folders.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

class RecordingLogWin : public LogSink
{
public:
    void AddText(const char* text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// Whether `text` has the form of `pattern`, where '#' stands for any digit.
bool HasForm(const std::string& text, const std::string& pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == '#' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

// Collects the debugger output and the files of one test; restores every
// program-wide setting it changed.
class TraceTest : public ::testing::Test
{
protected:
    TempFolder _folder;
    std::vector<std::string> _debug;
    std::tm _now = Moment(2026, 3, 1, 9, 5, 7);

private:
    ScopedDebugOutput _debugHook{[this](const char* text) { _debug.emplace_back(text); }};
    ScopedLogFolder _folderHook{_folder.Path()};
    ScopedLocalTimeSource _clockHook{[this] { return _now; }};
    // Whatever a test sets of these goes when the test ends.
    ScopedLogWin _logWinHook{nullptr};
    ScopedLogWinOpener _openerHook{nullptr};
    ScopedTraceFile _traceFileHook{std::filesystem::path()};
};

} // namespace

TEST_F(TraceTest, TraceGoesToTheDebugOutputWhileNoLogWindowIsOpen)
{
    Trace("bar %d of %s\n", 12, "Flute");
    ASSERT_EQ(_debug.size(), 1u);
    EXPECT_EQ(_debug[0], "bar 12 of Flute\n");
}

TEST_F(TraceTest, TraceGoesOnlyToTheOpenLogWindow)
{
    RecordingLogWin window;
    SetLogWin(&window);
    Trace("a%d", 1);
    TraceInt("b%d", 2);
    TraceDouble("c%.2f", 0.5);
    TracePoint("p", 3, -4);
    EXPECT_TRUE(_debug.empty());
    EXPECT_EQ(window.texts, (std::vector<std::string>{"a1", "b2", "c0.50", "p(x,y)=(3,-4)\n"}));

    SetLogWin(nullptr);
    Trace("after");
    EXPECT_EQ(window.texts.size(), 4u);
    EXPECT_EQ(_debug, std::vector<std::string>{"after"});
}

TEST_F(TraceTest, LongTracesAreCut)
{
    const std::string text(5000, 't');
    Trace("%s", text.c_str());
    TraceInt((text + "%d").c_str(), 7);
    ASSERT_EQ(_debug.size(), 2u);
    EXPECT_EQ(_debug[0], text.substr(0, 2047));
    EXPECT_EQ(_debug[1], text.substr(0, 2047));
}

TEST_F(TraceTest, PointLabelIsTextAndCutAt241)
{
    TracePoint("%s%n%d", 1, 2);
    TracePoint(std::string(300, 'L').c_str(), 5, 6);
    TracePoint(nullptr, 0, 0);
    ASSERT_EQ(_debug.size(), 3u);
    EXPECT_EQ(_debug[0], "%s%n%d(x,y)=(1,2)\n");
    EXPECT_EQ(_debug[1], std::string(241, 'L') + "(x,y)=(5,6)\n");
    EXPECT_EQ(_debug[2], "(x,y)=(0,0)\n");
}

TEST_F(TraceTest, NullFormatTracesNothingVisible)
{
    const char* none = nullptr;
    Trace(none);
    ASSERT_EQ(_debug.size(), 1u);
    EXPECT_EQ(_debug[0], "");
}

TEST_F(TraceTest, TraceLineIsOffUntilATraceFileIsSet)
{
    EXPECT_FALSE(IsTraceLineOn());
    TraceLine("<<%s\n", "App::Init();");
    EXPECT_TRUE(std::filesystem::is_empty(_folder.Path()));
}

TEST_F(TraceTest, TraceLineAppendsToTheTraceFile)
{
    const auto file = _folder / "state" / "tavrin.log";
    SetTraceFile(file);  // creates the missing folder
    EXPECT_TRUE(IsTraceLineOn());
    EXPECT_EQ(GetTraceFile(), file);
    TraceLine("<<%s", "MainController mainCtrl;");
    TraceLine(">>\n");
    TraceLine("<<%s", "loop.Pump();");
    EXPECT_EQ(TempFolder::Read(file), "<<MainController mainCtrl;>>\n<<loop.Pump();");
}

TEST_F(TraceTest, TraceLineCutsAt4095)
{
    const auto file = _folder / "tavrin.log";
    SetTraceFile(file);
    TraceLine("%s", std::string(6000, 's').c_str());
    EXPECT_EQ(TempFolder::Read(file), std::string(4095, 's'));
}

TEST_F(TraceTest, DefaultTraceFileIsInTheStateFolder)
{
    EXPECT_EQ(DefaultTraceFile(), Folders::State() / "tavrin.log");
}

TEST_F(TraceTest, LogNamesAndStamps)
{
    struct Case { std::tm when; const char* file; const char* stamp; };
    const Case cases[] = {
        {Moment(2026, 3, 1, 9, 5, 7), "Tavrin_2026-03-01.log", "2026-03-01,09:05'07: "},
        {Moment(2026, 12, 31, 23, 59, 59), "Tavrin_2026-12-31.log", "2026-12-31,23:59'59: "},
        {Moment(999, 1, 2, 0, 0, 0), "Tavrin_0999-01-02.log", "0999-01-02,00:00'00: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(LogFilePath(c.when), _folder / c.file);
        EXPECT_EQ(LogStamp(c.when), c.stamp);
    }
}

TEST_F(TraceTest, WriteLogStampsEachEntryAndAddsNoLineBreak)
{
    WriteLog("Printer %s opened\n", "PDF");
    _now.tm_sec = 9;
    WriteLog("%d pages", 3);
    EXPECT_EQ(TempFolder::Read(_folder / "Tavrin_2026-03-01.log"),
              "2026-03-01,09:05'07: Printer PDF opened\n"
              "2026-03-01,09:05'09: 3 pages");
}

TEST_F(TraceTest, LogAndTraceFilesAreUtf8FromTheLanguagesCodePage)
{
    const std::filesystem::path traceFile = _folder / "trace.log";
    SetTraceFile(traceFile);
    WriteLog("mu\xDF beendet werden\n");       // Windows-1252
    TraceLine("Zeichens\xE4tze\n");
    SetLanguage(kCzech);
    WriteLog("ukon\xE8" "en \x9E" "e\n");       // Windows-1250: "ukončen že"
    TraceLine("P\xF8" "edlohy\n");
    SetLanguage(kGerman);
    EXPECT_EQ(TempFolder::Read(_folder / "Tavrin_2026-03-01.log"),
              "2026-03-01,09:05'07: mu\xC3\x9F beendet werden\n"
              "2026-03-01,09:05'07: ukon\xC4\x8D" "en \xC5\xBE" "e\n");
    EXPECT_EQ(TempFolder::Read(traceFile), "Zeichens\xC3\xA4tze\nP\xC5\x99" "edlohy\n");
    // The debug output hook (and the log window) keep the 8-bit text.
    Trace("mu\xDF\n");
    EXPECT_EQ(_debug.back(), "mu\xDF\n");
}

TEST_F(TraceTest, WriteLogOnTwoDaysWritesTwoFiles)
{
    _now = Moment(2026, 3, 1, 23, 59, 59);
    WriteLog("late\n");
    _now = Moment(2026, 3, 2, 0, 0, 1);
    WriteLog("early\n");
    EXPECT_EQ(TempFolder::Read(_folder / "Tavrin_2026-03-01.log"), "2026-03-01,23:59'59: late\n");
    EXPECT_EQ(TempFolder::Read(_folder / "Tavrin_2026-03-02.log"), "2026-03-02,00:00'01: early\n");
}

TEST_F(TraceTest, WriteLogCutsTheTextNotTheStamp)
{
    WriteLog("%s", std::string(9000, 'w').c_str());
    EXPECT_EQ(TempFolder::Read(_folder / "Tavrin_2026-03-01.log"),
              "2026-03-01,09:05'07: " + std::string(4095, 'w'));
}

TEST_F(TraceTest, WriteLogIntoAMissingFolderIsSilent)
{
    SetLogFolder(_folder / "gone");
    WriteLog("lost\n");
    EXPECT_FALSE(std::filesystem::exists(_folder / "gone"));
}

TEST_F(TraceTest, WriteLogWithTheSystemClockMatchesTheStampForm)
{
    SetLocalTimeSource({});
    WriteLog("now\n");
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(_folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    const auto file = std::filesystem::directory_iterator(_folder.Path())->path();
    EXPECT_TRUE(HasForm(file.filename().string(), "Tavrin_####-##-##.log"));
    const std::string line = TempFolder::Read(file);
    EXPECT_TRUE(HasForm(line, "####-##-##,##:##'##: now\n")) << line;
    // The date of the name is the date of the stamp.
    EXPECT_EQ(file.filename().string().substr(7, 10), line.substr(0, 10));
}

// The system clock's reading is the local time of the moment: the stamp lies
// between the readings of the C library's clock taken just before and after.
TEST_F(TraceTest, TheSystemClockGivesTheLocalTimeOfTheMoment)
{
    SetLocalTimeSource({});
    const auto local = [](std::time_t t) {
        std::tm tm{};
        localtime_r(&t, &tm);
        return LogStamp(tm);
    };
    const std::string before = local(std::time(nullptr));
    const std::string now = LogStamp(LocalTimeNow());
    const std::string after = local(std::time(nullptr));
    // Stamps of the same form compare as texts in time order.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    // Local, not universal time: in a zone five hours east of UTC the hour
    // read is the universal hour plus five (taken within the same minute).
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    ::setenv("TZ", "XYZ-5", 1);
    ::tzset();
    std::tm universal{};
    std::tm shifted{};
    for (int tries = 0; tries < 3; ++tries) {
        const std::time_t t = std::time(nullptr);
        gmtime_r(&t, &universal);
        shifted = LocalTimeNow();
        if (shifted.tm_min == universal.tm_min)
            break;
    }
    EXPECT_EQ(shifted.tm_hour, (universal.tm_hour + 5) % 24);
    if (zone)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// Playback traces and logs from its own thread: lines from several threads
// arrive whole and none is lost, in the debug output and in the log file.
TEST_F(TraceTest, TraceAndWriteLogMayBeCalledFromAnyThread)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                Trace("thread %d line %d\n", t, i);
                WriteLog("thread %d line %d\n", t, i);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(_debug.size(), static_cast<size_t>(kThreads * kLines));
    for (const std::string& line : _debug)
        EXPECT_TRUE(line.starts_with("thread ") && line.ends_with("\n")) << line;
    const std::string log = TempFolder::Read(_folder / "Tavrin_2026-03-01.log");
    EXPECT_EQ(static_cast<int>(std::count(log.begin(), log.end(), '\n')), kThreads * kLines);
}

TEST_F(TraceTest, OpenLogWinUsesTheInstalledOpenerOnce)
{
    OpenLogWin();  // no window library: nothing happens
    EXPECT_EQ(GetLogWin(), nullptr);

    RecordingLogWin window;
    int opened = 0;
    SetLogWinOpener([&] { ++opened; SetLogWin(&window); });
    OpenLogWin();
    OpenLogWin();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GetLogWin(), &window);
}

TEST(LogWinText, DropsTheOldestTextOnlyAboveTheLimit)
{
    struct Case { std::size_t held; std::size_t kept; };
    const Case cases[] = {
        {25000, 25000},  // exactly at the limit: all stays
        {25001, 10001},  // above: the first 15000 go
        {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        LogWinText text;
        std::string held;
        for (std::size_t i = 0; i < c.held; ++i)
            held += static_cast<char>('a' + i % 26);
        text.AddText(held.c_str());
        text.AddText("next\n");
        EXPECT_EQ(text.Text(), held.substr(c.held - c.kept) + "next\n");
    }
}

TEST(LogWinText, CopiesEveryTextToTheCopyFile)
{
    TempFolder folder;
    LogWinText text;
    text.SetCopyFile(folder / "tavrin.log");
    text.AddText("START LOGGING\n");
    text.AddText(std::string(30000, 'x').c_str());
    text.AddText("end\n");
    text.Clear();
    EXPECT_EQ(text.Text(), "");
    EXPECT_EQ(TempFolder::Read(folder / "tavrin.log"),
              "START LOGGING\n" + std::string(30000, 'x') + "end\n");
}

namespace {

uint64_t gTicks = 0;
uint64_t FakeTicks()
{
    const uint64_t now = gTicks;
    gTicks += 10;  // every reading costs 10 ns
    return now;
}

class StopWatchTest : public ::testing::Test
{
protected:
    void SetUp() override { gTicks = 1000; }
    std::vector<std::string> _debug;
    ScopedTickSource _ticksHook{FakeTicks};
    ScopedDebugOutput _debugHook{[this](const char* text) { _debug.emplace_back(text); }};
};

} // namespace

TEST_F(StopWatchTest, ElapsedTakesOffTheReadingCost)
{
    StopWatch watch("", true);
    EXPECT_EQ(watch._overhead, 10u);
    EXPECT_EQ(watch._start, 1020u);
    gTicks = 1020 + 7'000'000;
    EXPECT_EQ(watch.Elapsed(), 7'000'000u - 10u);
    EXPECT_EQ(watch._now, 1020u + 7'000'000u);
}

TEST_F(StopWatchTest, ElapsedNeverWrapsBelowZero)
{
    StopWatch watch("", true);
    gTicks = watch._start + 5;  // cheaper than the measured reading cost
    EXPECT_EQ(watch.Elapsed(), 0u);
}

TEST_F(StopWatchTest, ReportTracesMillisecondsWhenEnabled)
{
    StopWatch on("Gesamtzeit: %d ms\n", true);
    StopWatch off("Gesamtzeit: %d ms\n", false);
    StopWatch silent("", true);
    on.Start();
    off.Start();
    silent.Start();
    gTicks += 42'000'000;
    on.Report();
    off.Report();
    silent.Report();
    EXPECT_EQ(_debug, std::vector<std::string>{"Gesamtzeit: 42 ms\n"});
}

TEST(StopWatch, RealClockRuns)
{
    StopWatch watch("", true);
    const uint64_t first = watch.Elapsed();
    EXPECT_GE(watch.Elapsed(), first);
}

TEST(StopWatch, CyclesToMilliseconds)
{
    EXPECT_EQ(CyclesToMilliseconds(0), 0);
    EXPECT_EQ(CyclesToMilliseconds(999'999), 0);
    EXPECT_EQ(CyclesToMilliseconds(1'000'000), 1);
    EXPECT_EQ(CyclesToMilliseconds(UINT64_MAX), INT32_MAX);
}

TEST(BoundedFormat, CutsToTheBufferLessItsTerminator)
{
    struct Case { std::size_t capacity; const char* text; const char* expected; };
    const Case cases[] = {
        {0, "abc", ""},
        {1, "abc", ""},
        {3, "abc", "ab"},
        {4, "abc", "abc"},  // exactly fits
        {5, "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(FormatBounded(c.capacity, "%s", c.text), c.expected);
    }
    const char* none = nullptr;
    EXPECT_EQ(FormatBounded(10, none), "");
}
