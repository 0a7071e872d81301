// ProgramSessionTest.cpp: the start with a main window, through the seam the
// window library fills: the window is made, shown, given the first document
// and runs the session; the exit code and the start-up trace follow.
#include "mainwindow/Program.h"

#include "core/app/AutoRestore.h"
#include "core/app/ExitException.h"
#include "files/native/NativeSave.h"
#include "files/oxel/OxelReading.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "document/Doc.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/ProgramWindow.h"
#include "notation/ChordTable.h"
#include "notation/GridTable.h"
#include "testing/AppTestSupport.h"
#include "testing/Golden.h"
#include "dialogs/tests/DialogTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct WindowLog
{
    std::vector<std::string> calls;
    int pieces = -1;
    std::string path;
    bool modified = false;
    bool exitFromLoop = false;
};

class FakeWindow : public ProgramWindow
{
public:
    FakeWindow(MainCommandPool& pool, WindowLog& log) : _pool(pool), _log(log) { _log.calls.push_back("create"); }
    void Display(int showCommand) override { _log.calls.push_back("display " + std::to_string(showCommand)); }
    void UpdateTitle() override { _log.calls.push_back("title"); }
    int RunMessageLoop() override
    {
        _log.calls.push_back("loop");
        _log.pieces = _pool.GetDoc().NumPieces();
        _log.path = _pool.GetDoc().GetFilePath();
        _log.modified = _pool.GetDoc()._modified;
        if (_log.exitFromLoop)
            _pool.ExecuteCommand("EmergencyExit");
        return 0;
    }

private:
    MainCommandPool& _pool;
    WindowLog& _log;
};

class ProgramSessionTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetProgramWindowFactory([this](MainCommandPool& pool) { return std::make_unique<FakeWindow>(pool, _log); });
    }
    void TearDown() override
    {
        SetProgramWindowFactory({});
        SetTraceFile({});
        AppFixture::TearDown();
    }
    WindowLog _log;
};

} // namespace

TEST_F(ProgramSessionTest, TheWindowIsMadeShownGivenTheDocumentAndRunsTheSession)
{
    const fs::path score = Root() / "score.oxel";
    AppFixture::WriteFile(score, "Music\nVoice\n c d e f |\nEnd\nEnd\nMusic\nVoice\n g a |\nEnd\nEnd\n");
    EXPECT_EQ(RunProgram({score.string(), "-LOG"}), 0);
    ASSERT_GE(_log.calls.size(), 3u);
    EXPECT_EQ(_log.calls[0], "create");
    EXPECT_EQ(_log.calls[1], "display 5");
    EXPECT_EQ(_log.calls.back(), "loop");
    EXPECT_EQ(_log.pieces, 2);
    // The start-up trace names each step before it and ">>" after it.
    const std::string trace = ReadFile(DefaultTraceFile());
    for (const char* step : {"<<PreprocessDocumentFilename(docfile);>>\n", "<<MainController mainCtrl;>>\n",
                             "<<ovWindow MainWin = MainMaker.Create(mainCtrl, PROGNAME);>>\n",
                             "<<MainWin.Display(showCmd);>>\n",
                             "<<mainCtrl.LoadDocFromCommandline(fli);<<_pCommandPool->LoadDocument(fli);",
                             "<<MessageLoop loop;>>\n", "<<bool tryToSave = false;>>\n", "<<loop.Pump();>>\n"})
        EXPECT_NE(trace.find(step), std::string::npos) << step << "\n" << trace;
    EXPECT_EQ(trace.substr(trace.size() - 11), "<<return 0;") << trace;
    // The settings are written at an orderly end.
    EXPECT_TRUE(fs::exists(IniPath()));
}

TEST_F(ProgramSessionTest, QuietStartsShowTheWindowMinimisedAndBatchRunsMakeNone)
{
    EXPECT_EQ(RunProgram({"-S"}), 0);
    ASSERT_GE(_log.calls.size(), 2u);
    EXPECT_EQ(_log.calls[1], "display 6");
    EXPECT_EQ(_log.pieces, 1);   // a new document
    _log.calls.clear();
    const fs::path score = Root() / "x.oxel";
    AppFixture::WriteFile(score, "Music\nVoice\n c |\nEnd\nEnd\n");
    EXPECT_EQ(RunProgram({"-E", score.string()}), 0);
    EXPECT_TRUE(_log.calls.empty());
    EXPECT_TRUE(fs::exists(Root() / "x.oxix"));
    // A batch run writes over the file an earlier run wrote: the key asked for it.
    AppSettings::_confirmOverwrite = true;
    for (const char* key : {"-E", "-EM", "-EM"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(RunProgram({key, score.string()}), 0);
    }
    EXPECT_TRUE(fs::exists(Root() / "x.mid"));
    EXPECT_TRUE(_log.calls.empty());
}

TEST_F(ProgramSessionTest, TheStartLoadsTheChordAndGridTables)
{
    // The program's own tables (beside the test program) become the user's at start.
    TheChordTable().Clear();
    TheGridTable().Clear();
    EXPECT_EQ(RunProgram({"-S"}), 0);
    const int chords = TheChordTable().GetCount();
    const int grids = TheGridTable().GetCount();
    ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    ASSERT_TRUE(TheGridTable().InitFromFile(SourcePath("data/Config/FretboardTable.dat").string()));
    EXPECT_GT(grids, 0);
    EXPECT_EQ(grids, TheGridTable().GetCount());
    EXPECT_EQ(chords, TheChordTable().GetCount());
    TheGridTable().Clear();
}

TEST_F(ProgramSessionTest, AnEmergencyExitFromTheSessionEndsWithOne)
{
    _log.exitFromLoop = true;
    EXPECT_EQ(RunProgram({}), 1);
}

TEST_F(ProgramSessionTest, AStartAfterACrashOpensTheRescueCopyUnderItsOwnNameModified)
{
    // Instance 7 crashed: its restore file names the document and its autosave file exists.
    Start();
    const std::string folder = ovGetApp()->GetAutosaveFolder();
    fs::create_directories(folder);
    {
        Doc rescued;
        ASSERT_EQ(ReadOxelText(rescued, "Music\nVoice\n c d |\nEnd\nEnd\nMusic\nVoice\n e |\nEnd\nEnd\n", true), 0);
        SaveNativeDocument(rescued, folder + AutosaveFileName(7));
    }
    ASSERT_TRUE(WriteAutoRestoreInfo(folder, 7, "/music/song.tvn"));
    ovDestroyApp();
    const fs::path other = Root() / "other.oxel";
    AppFixture::WriteFile(other, "Music\nVoice\n c |\nEnd\nEnd\n");
    EXPECT_EQ(RunProgram({other.string()}), 0);
    EXPECT_EQ(_log.pieces, 2);
    EXPECT_EQ(_log.path, "/music/song.tvn");
    EXPECT_TRUE(_log.modified);
    ReleaseCrashDetectionLock();
}

TEST_F(ProgramSessionTest, TheFirstStartOfANewBuildAsksAboutItsNewsOnceBeforeTheWindow)
{
    EnsureDialogTestApp();
    const std::string build = std::to_string(App::GetBuildNumber());
    struct Case
    {
        const char* what;
        const char* language;
        const char* seenBuild;   // "recentbuild" before the start; null: none
        std::vector<std::string> args;
        bool asks;
        bool notAgain;
        std::string seenAfter;
    };
    const Case cases[] = {
        {"the very first start notes the build", "de", nullptr, {}, false, false, build},
        {"an older build asks; not again notes the build", "de", "1", {}, true, true, build},
        {"an older build asks; plain OK asks again next time", "de", "1", {}, true, false, "1"},
        {"the same build asks nothing", "de", build.c_str(), {}, false, false, build},
        {"in English nothing is asked", "en", "1", {}, false, false, "1"},
        {"a quiet start asks nothing", "de", "1", {"-S"}, false, false, "1"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(IniPath());
        std::filesystem::create_directories(UserFolder());
        WriteValue(IniPath(), "GUI", "GUILanguage", c.language);
        if (c.seenBuild)
            WriteValue(IniPath(), "General", "recentbuild", c.seenBuild);
        _log.calls.clear();
        bool asked = false, beforeWindow = false;
        std::string texts;
        // Answers the question when one comes; stopped with the case, so that no
        // answer waits for a later dialog.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* open = QApplication::activeModalWidget();
            if (!open || !open->isVisible())
                return;
            answer.stop();
            asked = true;
            beforeWindow = _log.calls.empty();
            texts = StaticTexts(open).toStdString();
            if (c.notAgain)
                ClickButton("Diese Meldung nicht mehr zeigen");
            ClickButton("OK");
        });
        answer.start();
        EXPECT_EQ(RunProgram(c.args), 0) << c.what;
        answer.stop();
        EXPECT_EQ(asked, c.asks) << c.what;
        if (c.asks) {
            EXPECT_TRUE(beforeWindow) << c.what;
            EXPECT_NE(texts.find("aktualisiert"), std::string::npos) << c.what << ": " << texts;
        }
        EXPECT_EQ(ReadValue(IniPath(), "General", "recentbuild"), c.seenAfter) << c.what;
    }
}

TEST_F(ProgramSessionTest, WithThePaintTraceOnTheSessionSaysWhenItEntersTheMainLoop)
{
    for (const char* paint : {"1", "0"}) {
        std::filesystem::create_directories(UserFolder());
        WriteValue(UserFolder() / "Debug.ini", "Trace", "paint", paint);
        // The program keeps the model's trace only while this is set.
        ::setenv("TAVRIN_TRACE", "1", 1);
        std::string traced;
        int code = -1;
        {
            ScopedDebugOutput output([&traced](const char* text) { traced += text; });
            code = RunProgram({});
        }
        ::unsetenv("TAVRIN_TRACE");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(traced.find("Entering the mainloop\n") != std::string::npos, std::string(paint) == "1")
            << paint << ": " << traced;
    }
}
