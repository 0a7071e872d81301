// ProgramEndTest.cpp: the batch command order, the error log and the exit codes of the fatal handlers.
#include "mainwindow/Program.h"

#include "core/app/AutoRestore.h"
#include "core/app/ExitException.h"
#include "core/diag/Assert.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/oxel/OxelReading.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/EmergencyPath.h"
#include "mainwindow/MainCommandPool.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <csignal>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class ProgramEndTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        SetLanguage(0);
        _log = (Root() / "tavrin-batch.log").string();
    }
    std::string Boxes() const
    {
        std::string all;
        for (const std::string& b : _ui.boxes)
            all += b + "\n";
        return all;
    }

    RecordingUi _ui;
    ScopedUi _scopedUi{&_ui};
    std::string _log;
};

int Handle(std::exception_ptr e, const CommandLineOptions& options)
{
    return HandleFatalError(e, options, "/m/score.tvn");
}

} // namespace

TEST_F(ProgramEndTest, TheErrorLogIsAppendedNeverRewritten)
{
    ASSERT_TRUE(AppendErrorLog(_log, {"first run"}));
    ASSERT_TRUE(AppendErrorLog(_log, {"second run", "its cause"}));
    EXPECT_EQ(TempFolder::Read(_log), "first run\nsecond run\nits cause\n");
    EXPECT_TRUE(AppendErrorLog("", {"nowhere"}));   // no L: nothing is written
    EXPECT_FALSE(AppendErrorLog((Root() / "no" / "such" / "log").string(), {"x"}));
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 15;
    when.tm_hour = 21;
    when.tm_min = 5;
    EXPECT_EQ(ErrorLogHeader(when), "Tavrin v" + App::GetVersion().ToString() + ", 2026-12-15 21:05:00");
}

TEST_F(ProgramEndTest, FatalErrorsEndWithTheirExitCodes)
{
    CommandLineOptions interactive;
    CommandLineOptions batch;
    batch.batchMode = batch.quiet = batch.errorLog = true;
    batch.errorLogPath = _log;
    CommandLineOptions batchWithoutLog = batch;
    batchWithoutLog.errorLogPath.clear();

    struct Case
    {
        const char* what;
        std::exception_ptr error;
        const CommandLineOptions* options;
        int code;
        const char* box;   // "" when no box is shown
    };
    const Case cases[] = {
        {"run-time error, interactive", std::make_exception_ptr(std::runtime_error("bad bar")), &interactive, -1,
         "bad bar"},
        {"run-time error, batch", std::make_exception_ptr(std::runtime_error("bad bar")), &batch, 1, ""},
        {"run-time error, batch without log", std::make_exception_ptr(std::runtime_error("bad bar")),
         &batchWithoutLog, 1, ""},
        {"out of range", std::make_exception_ptr(std::out_of_range("index")), &batch, -1, "Out of Range"},
        {"exit", std::make_exception_ptr(ovExitException()), &batch, -1, ""},
        {"last chance", std::make_exception_ptr(ovLastChanceException()), &interactive, -1, "Unknown exception"},
        {"text", std::make_exception_ptr("plain text"), &interactive, -1, "plain text"},
        {"other", std::make_exception_ptr(42), &batch, -1, "Unknown exception"},
    };
    for (const Case& c : cases) {
        _ui.boxes.clear();
        EXPECT_EQ(Handle(c.error, *c.options), c.code) << c.what;
        if (*c.box)
            EXPECT_NE(Boxes().find(c.box), std::string::npos) << c.what << "\n" << Boxes();
        else
            EXPECT_TRUE(_ui.boxes.empty()) << c.what << "\n" << Boxes();
    }
    // Only the one batch case with a log path wrote it: three lines.
    const std::string log = TempFolder::Read(_log);
    EXPECT_EQ(log.rfind("Tavrin v" + App::GetVersion().ToString() + ", ", 0), 0u) << log;
    EXPECT_NE(log.find("\nFile: /m/score.tvn\nTavrin terminated with error: bad bar\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

TEST_F(ProgramEndTest, OnlyTheFirstBatchCommandRunsInTheOrderXEEMEITPY)
{
    static int argc = 1;
    static char name[] = "mainwindow_tests";
    static char* argv[] = {name, nullptr};
    const fs::path folder = Root() / "docs";
    fs::create_directories(folder);
    struct Case
    {
        const char* keys;
        bool failed;
        std::vector<const char*> written;
    };
    const Case cases[] = {
        {"-X -E", false, {"score.GIF"}},
        {"-E -EI -T", false, {"score.oxix"}},
        {"-EM -EI", false, {"score.mid"}},
        {"-EI -T", false, {"score-incipit.oxix"}},
        {"-T -P -Y", false, {"score.tvn"}},
        {"-P -Y", true, {}},                   // printing needs the display services this test does not start
        {"-Y", false, {"snaplist-tmp.lua"}},   // the list of the document's snapshot rectangles
    };
    for (const Case& c : cases) {
        // The page pictures of X draw text: the fonts need the application
        // object, which a batch run makes; here it lives for that case only.
        std::unique_ptr<QGuiApplication> app;
        if (std::string(c.keys).rfind("-X", 0) == 0 && !QGuiApplication::instance())
            app = std::make_unique<QGuiApplication>(argc, argv);
        fs::remove_all(folder);
        fs::create_directories(folder);
        CommandLineOptions options;
        std::string ignored;
        ParseCommandLine(c.keys, options, ignored);
        Doc doc;
        ASSERT_EQ(ReadOxelText(doc, "Music\nVoice\n c d e f |\nEnd\nEnd\n", true), 0);
        doc._path = (folder / "score.tvn").string();
        MainCommandPool pool(doc, options);
        bool failed = false;
        EXPECT_TRUE(RunBatchCommand(pool, failed, doc._path)) << c.keys;
        std::vector<std::string> written(c.written.begin(), c.written.end());
        bool expectFailed = c.failed;
        // Another test of this program may have left the display services
        // running: then the print of "-P" is written like any other file.
        if (std::string(c.keys) == "-P -Y" && QGuiApplication::instance()) {
            expectFailed = false;
            written = {"score.pdf"};
        }
        EXPECT_EQ(failed, expectFailed) << c.keys;
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        EXPECT_EQ(found, written) << c.keys;
    }
    CommandLineOptions none;
    Doc doc;
    MainCommandPool pool(doc, none);
    bool failed = false;
    EXPECT_FALSE(RunBatchCommand(pool, failed, ""));
}

TEST_F(ProgramEndTest, ACommandThatThrowsInBatchModeOpensNoDialogAndCountsAsAFailure)
{
    CommandLineOptions options;
    options.batchMode = options.quiet = true;
    Doc doc;
    MainCommandPool pool(doc, options);
    // Batch save of a document whose folder does not exist: the write fails.
    doc._path = (Root() / "no-folder" / "x.tvn").string();
    bool failed = false;
    options.saveNative = true;
    EXPECT_TRUE(RunBatchCommand(pool, failed, doc._path));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(pool.Failures().empty());
    EXPECT_NE(pool.Failures().front().find("Error while saving"), std::string::npos) << pool.Failures().front();
}

// A user's run whose own invariant breaks, or that faults, saves the changed
// document where the next start's restore looks for it, and then stops as it
// would have. (Tests themselves never install the path: they keep the hard stop.)
TEST_F(ProgramEndTest, AFailedAssertionOrAFaultSavesTheChangedDocumentForTheNextStart)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case
    {
        const char* what;
        void (*fail)();
    };
    const Case cases[] = {
        {"a failed assertion",
         [] {
             const volatile bool kept = false;
             TAVRIN_ASSERT(kept);
         }},
        {"a segmentation fault", [] { std::raise(SIGSEGV); }},
        {"a bus error", [] { std::raise(SIGBUS); }},
        {"a floating-point fault", [] { std::raise(SIGFPE); }},
    };
    const std::string autosave = ovGetApp()->GetAutosavePath();
    const std::string restore = ovGetApp()->GetAutosaveFolder() + AutoRestoreFileName(ovGetApp()->GetInstanceNumber());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(autosave);
        fs::remove(restore);
        EXPECT_DEATH(
            {
                Doc doc;
                if (ReadOxelText(doc, "Music\nVoice\n c d |\nEnd\nEnd\n", true) != 0)
                    std::exit(3);
                doc._path = "/music/song.tvn";
                doc._modified = true;
                MainCommandPool pool(doc, CommandLineOptions());
                const ScopedEmergencyDocument emergency(&pool);
                InstallEmergencyPath();
                c.fail();
            },
            "the document was saved and is offered again at the next start");
        EXPECT_TRUE(fs::exists(autosave));
        EXPECT_NE(TempFolder::Read(restore).find("/music/song.tvn"), std::string::npos);
    }
    fs::remove(autosave);
    fs::remove(restore);
}
