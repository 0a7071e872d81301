// ServiceCommandsTest.cpp: help and web pages through the desktop opener and
// its failures, the tutorials of each language, switching the program
// language in the running main window, the ini file left to the user's
// editor, the tool page's note value on the selection as one undo step, and
// the forced failure of the developers.
#include "mainwindow/ServiceCommands.h"

#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/ovMenu.h"

#include "commands/tables/CommandManagerList.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"
#include "files/oxel/document/DocWriter.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PaletteWindow.h"
#include "mainwindow/Program.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(ServiceCommandsTest, HelpPagesLieInTheFolderNamedAfterTheHelpFile)
{
    const struct
    {
        int command;
        const char* suffix;
        const char* target;
    } cases[] = {
        {0, "", "/opt/tavrin/tavrin_en.html"},
        {1, "", "/opt/tavrin/tavrin_en.html"},
        {1, "::/001001.html", "/opt/tavrin/tavrin_en/001001.html"},
        {1, "::/Was-ist-neu.html", "/opt/tavrin/tavrin_en/Was-ist-neu.html"},
        {13, "", "/opt/tavrin/tavrin_en.html#index"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpTarget("/opt/tavrin/tavrin_en.html", c.command, c.suffix), c.target) << c.suffix;
    EXPECT_EQ(FormattingFilePath("/a/b.c/song.tvn"), "/a/b.c/song-FORMAT.lua");
    EXPECT_EQ(FormattingFilePath("/a/b.c/Untitled"), "/a/b.c/Untitled-FORMAT.lua");
}

TEST(ServiceCommandsTest, TutorialsAreListedForTheirLanguages)
{
    struct Case
    {
        const char* title;
        const char* shown[kLanguageCount];   // per language: the title shown, null when hidden
    };
    const Case cases[] = {
        {"EN-Intro", {"Intro", nullptr, nullptr, "Intro", "Intro", "Intro", "Intro"}},
        {"de-Einstieg", {nullptr, "Einstieg", nullptr, nullptr, nullptr, nullptr, nullptr}},
        {"NL-Begin", {nullptr, nullptr, "Begin", nullptr, nullptr, nullptr, nullptr}},
        {"DK-Start", {nullptr, nullptr, nullptr, "Start", nullptr, nullptr, nullptr}},
        {"Scales", {"Scales", "Scales", nullptr, "Scales", "Scales", "Scales", "Scales"}},
    };
    const int before = GetLanguage();
    for (const Case& c : cases)
        for (int language = 0; language < kLanguageCount; ++language) {
            SetLanguage(language);
            std::string title = c.title;
            const bool shown = FilterByLanguagePrefix(title);
            EXPECT_EQ(shown, c.shown[language] != nullptr) << c.title << " in " << language;
            if (shown && c.shown[language]) {
                EXPECT_EQ(title, c.shown[language]);
            }
        }
    SetLanguage(before);
}

class ServiceOpenTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
    }
    RecordingUi _ui;
    ProblemList _problems;
};

TEST_F(ServiceOpenTest, AMissingFileGoesToTheProblemListAndOtherFailuresAreShown)
{
    ScopedUi ui(&_ui);
    ScopedProblemList problems(&_problems);
    std::vector<std::string> opened;
    int answer = 42;
    ScopedShellOpener opener([&](const std::string& target) {
        opened.push_back(target);
        return answer;
    });
    EXPECT_TRUE(OpenURL("https://example.org/?prg=1"));
    EXPECT_TRUE(_ui.boxes.empty());

    answer = 2;
    EXPECT_FALSE(OpenURL("https://example.org/gone"));
    EXPECT_TRUE(_ui.boxes.empty());
    ASSERT_EQ(_problems.Count(), 1u);
    EXPECT_EQ(_problems.Newest(), "Error 2 occurred when opening the URL\nhttps://example.org/gone!");

    answer = 31;
    EXPECT_FALSE(OpenDocumentFile("/opt/tavrin/tavrin.pdf"));
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_NE(_ui.boxes[0].find("Error 31 occurred when opening \n/opt/tavrin/tavrin.pdf!\nThere is no program for "
                                "opening PDF-documents installed on this computer!"),
              std::string::npos)
        << _ui.boxes[0];
    answer = 5;
    EXPECT_FALSE(OpenURL("https://example.org/denied"));
    EXPECT_EQ(_ui.boxes.size(), 2u);
    EXPECT_EQ(_problems.Count(), 1u);
    EXPECT_EQ(opened.size(), 4u);
}

TEST_F(ServiceOpenTest, HelpWithoutItsFileSaysWhichFileIsMissingAndOpensNothing)
{
    ScopedUi ui(&_ui);
    int opened = 0;
    ScopedShellOpener opener([&](const std::string&) { return ++opened, 42; });
    OpenHelp(0, "");
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_NE(_ui.boxes[0].find("not found!"), std::string::npos);
    EXPECT_EQ(opened, 0);
    // The index asks no file first.
    OpenHelp(13, "");
    EXPECT_EQ(opened, 1);
}

// The running main window: languages, tabs, the ini file, the selection.
class ServiceWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
        SetPreviousLanguage(kEnglish);
        _score = Root() / "service.oxel";
        AppFixture::WriteFile(_score, "Music\nSet title \"Service\"\nVoice\n Time{4/4} 4c d e f | 1g |\nEnd\nEnd\n");
        InstallProbeWindow(_look, 100);
        TheUndoManager().Clear();
    }
    void TearDown() override
    {
        TheUndoManager().Clear();
        SetProgramWindowFactory({});
        SetKeepIniFileAtExit(false);
        SetLanguage(kEnglish);
        AppFixture::TearDown();
    }

    fs::path _score;
    MainWindowLook _look;
    RecordingUi _ui;
};

TEST_F(ServiceWindowTest, SwitchingTheLanguageRetitlesTheTabsAndSwapsBack)
{
    std::vector<std::string> tabs;
    std::vector<int> languages;
    _look.before = [&](MainController& window) {
        ScopedUi ui(&_ui);
        auto note = [&] {
            languages.push_back(GetLanguage());
            tabs.push_back(window.ToolpageCount() > 0 ? window.Palette()->Page(0).GetTitle() : std::string());
        };
        window.ExecuteCommand("SwitchLanguageDE");
        note();
        // The current language again changes nothing, not even the way back.
        window.ExecuteCommand("SwitchLanguageDE");
        window.ExecuteCommand("SwapRecentLanguages");
        note();
        window.ExecuteCommand("SwapLanguagesCZDE");   // from English to Czech
        note();
        window.ExecuteCommand("SwapLanguagesCZDE");   // from Czech to German
        note();
        window.ExecuteCommand("SwapLanguagesCZDE");   // from German to Czech
        note();
        window.ExecuteCommand("SwitchLanguageEN");
        note();
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(languages, (std::vector<int>{kGerman, kEnglish, kCzech, kGerman, kCzech, kEnglish}));
    ASSERT_EQ(tabs.size(), 6u);
    EXPECT_EQ(tabs[0], "Noten");
    EXPECT_EQ(tabs[1], "Notes");
    EXPECT_EQ(AppSettings::_guiLanguage, "en");
    // The test folder has no menu file: each new menu is the minimal one, said once per build.
    for (const std::string& box : _ui.boxes)
        if (box.find("Menu-file not found") == std::string::npos)
            ADD_FAILURE() << box;
}

TEST_F(ServiceWindowTest, TheToolPageValueSplitsTheSelectionAsOneStepAndTheForcedFailureIsReported)
{
    std::string undoNames;
    int eventsBefore = 0, eventsAfter = 0, eventsUndone = 0;
    bool loopAfter = AppSettings::_loop;
    std::vector<std::string> crashes;
    _look.before = [&](MainController& window) {
        ScopedUi ui(&_ui);
        Piece* piece = window.GetDoc().GetActivePiece();
        if (!piece) {
            window.GetDoc().SetActivePiece(0);
            piece = window.GetDoc().GetActivePiece();
        }
        ASSERT_NE(piece, nullptr);
        auto count = [&] { return piece->GetVoice(0)->CountEvents(); };
        eventsBefore = count();
        piece->SelectEvents(0, 0, 1, 0, 1);   // the whole note of bar 2
        window.ExecuteCommand("SLDivideX");    // the palette's quarter
        eventsAfter = count();
        undoNames = TheUndoManager().GetUndoNames();
        window.Undo();
        eventsUndone = count();
        window.ExecuteCommand("TogglePlayLoop");
        loopAfter = AppSettings::_loop;
        window.ExecuteCommand("TogglePlayLoop");
        window.SetCrashQuestion([&](const std::string& place, const std::string& reason) {
            crashes.push_back(place + "|" + reason);
            return 0;
        });
        window.ExecuteCommand("ProduceException");
    };
    const bool loopBefore = AppSettings::_loop;
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_GT(eventsAfter, eventsBefore);
    EXPECT_EQ(eventsUndone, eventsBefore);
    EXPECT_EQ(undoNames.find(_7_("Split notes/rests", "Noten/Pausen teilen", "", "", "", "", "")), 0u) << undoNames;
    EXPECT_EQ(loopAfter, !loopBefore);
    EXPECT_EQ(AppSettings::_loop, loopBefore);
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_NE(crashes[0].find("testexception"), std::string::npos) << crashes[0];
}

TEST_F(ServiceWindowTest, TheChosenNoteValueIsSetOnTheSelectionAsOneStepOverTheDocument)
{
    struct Case { int language; const char* caption; };
    const Case cases[] = {{kEnglish, "Set Notevalue"}, {kGerman, "Setze Notenwert"}};
    std::vector<std::string> undoNames;
    std::vector<std::vector<int>> chosen, undone;
    _look.before = [&](MainController& window) {
        ScopedUi ui(&_ui);
        if (!window.GetDoc().GetActivePiece())
            window.GetDoc().SetActivePiece(0);
        Piece* piece = window.GetDoc().GetActivePiece();
        ASSERT_NE(piece, nullptr);
        // The piece is looked up again each time: undoing a step over the
        // document restores its pieces.
        auto values = [&] {
            std::vector<int> out;
            Piece* shown = window.GetDoc().GetActivePiece();
            if (!shown || shown->NumVoices() < 1)
                return out;
            for (Event* e = shown->GetVoice(0)->GetFirstEvent(); e; e = e->_next)
                out.push_back(e->GetNoteValue()._nominalValue);
            return out;
        };
        for (const Case& c : cases) {
            SetLanguage(c.language);
            TheUndoManager().Clear();
            piece = window.GetDoc().GetActivePiece();
            ASSERT_NE(piece, nullptr);
            piece->SelectEvents(0, 0, 0, 0, 2);   // c and d of bar 1
            WhileOpen([] {
                QWidget* eighth = NamedControl("nw3");
                ASSERT_NE(eighth, nullptr);
                QTest::mouseClick(eighth, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
                ClickButton("OK");
            });
            window.ExecuteCommand("SLValueSet");
            chosen.push_back(values());
            undoNames.push_back(TheUndoManager().GetUndoNames());
            window.Undo();
            undone.push_back(values());
        }
        SetLanguage(kEnglish);
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    ASSERT_EQ(undoNames.size(), 2u);
    for (size_t i = 0; i < undoNames.size(); ++i) {
        EXPECT_EQ(undoNames[i], cases[i].caption);   // one step, nothing of its own inside
        EXPECT_EQ(chosen[i], (std::vector<int>{NVEighth, NVEighth, NVQuarter, NVQuarter, NVWhole})) << i;
        EXPECT_EQ(undone[i], (std::vector<int>{NVQuarter, NVQuarter, NVQuarter, NVQuarter, NVWhole})) << i;
    }
}

TEST_F(ServiceWindowTest, AnIniFileOpenedInTheEditorIsNotOverwrittenAtTheEnd)
{
    setenv("VISUAL", "true", 1);
    std::string ini;
    _look.before = [&](MainController& window) {
        ScopedUi ui(&_ui);
        ini = GetIniFilePath();
        AppFixture::WriteFile(ini, "[GUI]\nGUILanguage=en\n; the user's own note\n");
        window.ExecuteCommand("EditIniFile");
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    unsetenv("VISUAL");
    ASSERT_TRUE(_look.looked);
    ASSERT_FALSE(ini.empty());
    EXPECT_TRUE(KeepIniFileAtExit());
    EXPECT_NE(AppFixture::ReadFile(ini).find("; the user's own note"), std::string::npos);
}

TEST_F(ServiceWindowTest, TheCommandTablesStayWithinTheSixteenTheCodesCanAddress)
{
    int managers = 0;
    _look.before = [&](MainController&) { managers = CommandManagerList::Get().Count(); };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_GT(managers, 0);
    EXPECT_LE(managers, 16);
}

} // namespace

// The help pages the program ships: every page the commands name is there, and
// each link between them reaches a file.
TEST_F(ServiceOpenTest, TheShippedHelpPagesAreThereAndTheirLinksHold)
{
    namespace fs = std::filesystem;
    for (const char* language : {"tavrin_en", "tavrin_de"}) {
        SCOPED_TRACE(language);
        const fs::path start = fs::path(SourcePath(std::string("data/") + language + ".html"));
        ASSERT_TRUE(fs::exists(start));
        for (const char* page : {"::/001001.html", "::/support.html"})
            EXPECT_TRUE(fs::exists(HelpTarget(start.string(), 1, page))) << page;
        std::vector<fs::path> pages = {start};
        for (const auto& entry : fs::directory_iterator(start.parent_path() / language))
            pages.push_back(entry.path());
        for (const fs::path& page : pages) {
            const std::string text = TempFolder::Read(page.string());
            for (size_t at = text.find("href=\""); at != std::string::npos; at = text.find("href=\"", at + 1)) {
                std::string link = text.substr(at + 6, text.find('"', at + 6) - at - 6);
                link = link.substr(0, link.find('#'));
                EXPECT_TRUE(fs::exists(page.parent_path() / link)) << page << " links to " << link;
            }
        }
    }
}

// The help menu's support items start the remote-support program the settings
// name, or the one on the PATH; without one the user is told where to name it.
TEST_F(ServiceWindowTest, TheSupportCommandsStartTheirProgramOrSayWhereToNameIt)
{
    const fs::path empty = Root() / "empty-path";
    fs::create_directories(empty);
    const fs::path fifo = Root() / "started";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path program = Root() / "support-program";
    AppFixture::WriteFile(program, "#!/bin/sh\necho \"$0\" > '" + fifo.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::vector<std::string> boxes;
    std::string started;
    QStringList labels;
    _look.before = [&](MainController& window) {
        for (const char* command : {"StartTeamViewer", "StartAnyDesk"})
            if (QAction* action = window.Menu()->Menu().FindAction(CommandManagerList::Get().Find(command).ToCode()))
                labels << action->text();
        ScopedUi ui(&_ui);
        setenv("PATH", empty.c_str(), 1);
        window.ExecuteCommand("StartTeamViewer");
        AppSettings::_anyDeskProgram = (Root() / "missing-program").string();
        window.ExecuteCommand("StartAnyDesk");
        setenv("PATH", path.c_str(), 1);
        boxes = _ui.boxes;
        AppSettings::_anyDeskProgram = program.string();
        window.ExecuteCommand("StartAnyDesk");
        // The program says it runs through the pipe it writes to.
        std::ifstream in(fifo);
        std::getline(in, started);
    };
    ::setenv("TAVRIN_DATA_DIR", TAVRIN_SOURCE_DIR "/data", 1);
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(_look.looked);
    // The program starts in its default language, German.
    EXPECT_EQ(labels, (QStringList{"TeamViewer starten", "AnyDesk starten"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("TeamViewer wurde nicht gefunden"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("\"teamViewerProgram\""), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("AnyDesk wurde nicht gefunden"), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[1].find("\"anyDeskProgram\""), std::string::npos) << boxes[1];
    EXPECT_EQ(started, program.string());
    EXPECT_EQ(_ui.boxes.size(), 2u);
}
