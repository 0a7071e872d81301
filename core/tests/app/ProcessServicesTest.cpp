// ProcessServicesTest.cpp: outside programs, the file browser, window capture, rounding.
#include "core/app/ProcessServices.h"

#include "core/stream/IndexRange.h"
#include "core/text/Language.h"
#include "core/diag/Trace.h"
#include "testing/TimeTestSupport.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <vector>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ProcessServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLanguage(kEnglish); }
    void TearDown() override
    {
        SetLanguage(kGerman);
        SetScreenCaptureProgram("", "");
    }

    // An executable shell script in the test folder.
    fs::path Script(const std::string& name, const std::string& body)
    {
        const fs::path file = _folder / name;
        TempFolder::Write(file, "#!/bin/sh\n" + body + "\n");
        ::chmod(file.c_str(), 0755);
        return file;
    }

    RecordingUi _ui;
    TempFolder _folder;

private:
    ScopedUi _uiHook{&_ui};
    ScopedWindowGrabber _grabber{nullptr};   // what a test installs goes with it
};

// A named pipe: opening one end waits for the other, so a test and the
// program it started meet at a known step without a clock.
fs::path Fifo(const fs::path& path)
{
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// Writes a line into the pipe (waiting for its reader) or reads one from it
// (waiting for its writer).
void Send(const fs::path& fifo)
{
    std::FILE* f = std::fopen(fifo.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("go\n", f);
    std::fclose(f);
}

std::string Receive(const fs::path& fifo)
{
    std::FILE* f = std::fopen(fifo.c_str(), "r");
    if (!f)
        return {};
    char line[4096] = {};
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    return got ? line : "";
}

} // namespace

TEST_F(ProcessServicesTest, RunProgramAndWaitReportsEachOutcome)
{
    EXPECT_EQ(RunProgramAndWait("/bin/true", 10000, false), "");
    EXPECT_EQ(RunProgramAndWait("/bin/sh -c \"exit 3\"", 10000, false), "Fehler aufgetreten");
    EXPECT_EQ(RunProgramAndWait("/bin/sleep 30", 100, false), "Error 'TimeOut'");
    EXPECT_EQ(RunProgramAndWait("/no/such/program x", 10000, false), "Error at 'CreateProcess()'");
    EXPECT_EQ(RunProgramAndWait("", 10000, false), "Error at 'CreateProcess()'");
    EXPECT_EQ(RunProgramAndWait("\\bin\\true", -1, true), "");  // either separator; no limit
}

TEST_F(ProcessServicesTest, TimeOutZeroStartsAndReturnsAtOnce)
{
    // The program cannot end before the test lets it: it first reads a line
    // from `go`. Had RunProgramAndWait waited for it, the test would never
    // reach Send. The program then answers on `done`.
    const fs::path go = Fifo(_folder / "go");
    const fs::path done = Fifo(_folder / "done");
    const fs::path script = Script("later.sh", "read line < \"$1\"; echo \"$line\" > \"$2\"");
    EXPECT_EQ(RunProgramAndWait("\"" + script.string() + "\" \"" + go.string() + "\" \"" + done.string() + "\"",
                                0, false),
              "");
    Send(go);
    EXPECT_EQ(Receive(done), "go\n");
    EXPECT_EQ(RunProgramAndWait("/no/such/program", 0, false), "Error at 'CreateProcess()'");
}

TEST_F(ProcessServicesTest, QuotedProgramAndArgumentsArriveIntact)
{
    const fs::path script =
        Script("my prog.sh", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"");
    const std::string line = "\"" + script.string() +
                             "\" plain \"two words\" \"say \\\"hi\\\"\" $HOME;id Gr\xC3\xBC\xC3\x9F "
                             "/home/\xD0\x94\xD0\xBE\xD0\xBA";
    ASSERT_EQ(RunProgramAndWait(line, 10000, false), "");
    EXPECT_EQ(TempFolder::Read(_folder / "args.txt"),
              "plain\ntwo words\nsay \"hi\"\n$HOME;id\nGr\xC3\xBC\xC3\x9F\n"
              "/home/\xD0\x94\xD0\xBE\xD0\xBA\n");  // the bytes as they were
}

TEST(SplitCommandLine, FollowsTheQuotingRules)
{
    struct Case { const char* line; std::vector<std::string> args; };
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x.exe\" -o", {"C:\\Program Files\\x.exe", "-o"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},          // backslashes not before a quote stay
        {"a\\\"b", {"a\"b"}},            // \" is a quote
        {"\"a\\\\\" b", {"a\\", "b"}},   // \\" is a backslash, then the quote acts
        {"\"a\"\"b\"", {"a\"b"}},        // "" inside quotes
        {"\"open end", {"open end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.args);
    }
}

TEST_F(ProcessServicesTest, OpenFolderInShellReportsFailures)
{
    EXPECT_FALSE(OpenFolderInShell(nullptr, (_folder / "missing").string()));
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0], "Tavrin-Error: Error 3 opening folder!");

    // No program to open folders with.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", _folder.Path().c_str(), 1);
    SetLanguage(kGerman);
    EXPECT_FALSE(OpenFolderInShell(nullptr, _folder.Path().string()));
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(_ui.boxes.size(), 2u);
    EXPECT_EQ(_ui.boxes[1], "Tavrin-Error: Fehler 31 beim \xD6" "ffnen des Ordners!");
}

TEST_F(ProcessServicesTest, OpenFolderErrorInEveryLanguage)
{
    struct Case { ProgramLanguage language; const char* text; };
    const Case cases[] = {
        {kDutch, "Fout 3 bij het openen van een map!"},
        {kDanish, "Fejl 3 ved \xE5" "bning af mappe!"},
        {kSwedish, "Fel 3 vid \xF6ppning av mapp!"},
        {kFrench, "Error 3 opening folder!"},  // no French text: the English one
        {kCzech, "Chyba 3 p\xF8i otev\xEDr\xE1n\xED adres\xE1\xF8" "e!"},  // Windows-1250
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetLanguage(c.language);
        _ui.boxes.clear();
        EXPECT_FALSE(OpenFolderInShell(nullptr, "/no/such/folder"));
        ASSERT_EQ(_ui.boxes.size(), 1u);
        EXPECT_EQ(_ui.boxes[0], std::string("Tavrin-Error: ") + c.text);
    }
}

TEST_F(ProcessServicesTest, OpenFolderInShellStartsTheDesktopOpener)
{
    const fs::path marker = Fifo(_folder / "opened");
    Script("xdg-open", "printf '%s\\n' \"$1\" > \"" + marker.string() + "\"");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", _folder.Path().c_str(), 1);
    EXPECT_TRUE(OpenFolderInShell(nullptr, _folder.Path().string()));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(Receive(marker), _folder.Path().string() + "\n");   // waits for the opener's answer
    EXPECT_TRUE(_ui.boxes.empty());
}

TEST_F(ProcessServicesTest, CaptureWindowUsesTheGrabberAndTheCaptureProgram)
{
    const std::string image = (_folder / "shot.png").string();
    EXPECT_FALSE(CaptureWindow(nullptr, image));  // no grabber installed

    std::vector<std::string> grabbed;
    SetWindowGrabber([&](ovWindow*, const std::string& file, std::string*) {
        grabbed.push_back(file);
        return true;
    });
    const fs::path marker = Fifo(_folder / "captured");
    const fs::path program = Script("capture.sh", "printf '%s %s\\n' \"$1\" \"$2\" > \"" +
                                                      marker.string() + "\"");
    SetScreenCaptureProgram(program.string(), "-f");

    EXPECT_TRUE(CaptureWindow(nullptr, image));
    EXPECT_EQ(grabbed, std::vector<std::string>{image});
    _ui.shift = true;  // Shift alone starts nothing
    EXPECT_TRUE(CaptureWindow(nullptr, image));
    _ui.ctrl = true;
    EXPECT_TRUE(CaptureWindow(nullptr, image));
    EXPECT_EQ(Receive(marker), "-f " + image + "\n");   // waits for the capture program

    SetWindowGrabber([](ovWindow*, const std::string&, std::string* error) {
        *error = "no screen";
        return false;
    });
    EXPECT_FALSE(CaptureWindow(nullptr, image));
}

TEST(FormatInt, FormatsOneIntIntoAtMost99Characters)
{
    EXPECT_EQ(FormatInt("%05d", 42), "00042");
    EXPECT_EQ(FormatInt("Bar %d of", -3), "Bar -3 of");
    EXPECT_EQ(FormatInt("%0150d", 7).size(), 99u);
}

TEST(Round, HalvesGoAwayFromZero)
{
    struct Case { double value; int expected; };
    const Case cases[] = {
        {2.5, 3},   {-2.5, -3}, {0.0, 0},         {-0.4, 0},         {0.5, 1},
        {1.49, 1},  {-1.5, -2}, {1e20, INT_MAX},  {-1e20, INT_MIN},  {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round(c.value), c.expected);
    }
}

// Held against its definition (the C library's round, clamped to an int, 0 for not a number)
// on the halves and the doubles just beside them, near the ends of the int range, and on
// random values of every size a layout meets.
TEST(Round, AgreesWithTheLibrarysRoundClampedToAnInt)
{
    const auto defined = [](double v) {
        if (std::isnan(v))
            return 0;
        const double r = std::round(v);
        if (r >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (r <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(r);
    };
    std::vector<double> values = {0.0, -0.0, 0.49999999999999994, -0.49999999999999994,
                                  static_cast<double>(INT_MAX), static_cast<double>(INT_MIN),
                                  INT_MAX - 0.5, INT_MAX + 0.5, INT_MIN + 0.5, INT_MIN - 0.5, INT_MAX - 0.49,
                                  INT_MIN + 0.49, 4503599627370495.5, 1e300, -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min()};
    for (int i = -2000; i <= 2000; ++i) {
        const double half = i + 0.5;
        values.insert(values.end(), {half, std::nextafter(half, 1e9), std::nextafter(half, -1e9), i * 1.0,
                                     std::nextafter(i * 1.0, 1e9), std::nextafter(i * 1.0, -1e9)});
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i)
        values.push_back(unit(random) * std::pow(10.0, i % 12));
    for (const double v : values)
        ASSERT_EQ(Round(v), defined(v)) << std::hexfloat << v;
}

TEST(IndexRange, SetAndReset)
{
    IndexRange range;
    EXPECT_EQ(range.begin, -1);
    EXPECT_EQ(range.end, -1);
    EXPECT_FALSE(range.IsSet());
    range.Set(3, 7);
    EXPECT_EQ(range, (IndexRange{3, 7}));
    EXPECT_TRUE(range.IsSet());
    range.Reset();
    EXPECT_EQ(range, (IndexRange{-1, -1}));
}

TEST(GetLocalTimeNow, IsTheCurrentLocalTime)
{
    const std::time_t now = std::time(nullptr);
    std::tm expected {};
    localtime_r(&now, &expected);
    const std::tm& got = GetLocalTimeNow();
    EXPECT_EQ(got.tm_year, expected.tm_year);
    EXPECT_EQ(&GetLocalTimeNow(), &got);  // one shared record
}

TEST(GetLocalTimeNow, ReadsTheClockTheLogReads)
{
    const std::tm got = [] {
        ScopedLocalTimeSource clock([] { return Moment(2026, 3, 1, 9, 5, 7); });
        return GetLocalTimeNow();
    }();
    EXPECT_EQ(got.tm_year, 126);
    EXPECT_EQ(got.tm_mon, 2);
    EXPECT_EQ(got.tm_sec, 7);
}
