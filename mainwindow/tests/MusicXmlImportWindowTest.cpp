// MusicXmlImportWindowTest.cpp: a MusicXML file opened through the program's
// load command runs under the program's progress window: its caption and
// labelled lines with the file, status, part and bar, the main window
// disabled meanwhile; afterwards the window is gone and the main window
// usable. A broken file leaves the window open with the error until the user
// presses Esc; a quiet run shows nothing. The program itself puts the
// window up over its main window.
#include "mainwindow/tests/CommandPoolFixture.h"

#include "Lib/widgets/ProcessWindow.h"
#include "core/app/Output.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "files/FileLoadInfo.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MusicXmlImportWindow.h"
#include "mainwindow/Program.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"
#include "testing/CoreScopes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kFluteScore = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <part-list><score-part id="P1"><part-name>Flute</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
        <clef><sign>G</sign><line>2</line></clef></attributes>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>
    </measure>
    <measure number="2">
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>
    </measure>
  </part>
</score-partwise>
)";

// What a look at the screen found while the import wrote a line.
struct ImportLook
{
    int windows = 0;   // visible top-level windows besides the main window
    std::string title;
    std::vector<std::string> labels;
    bool mainEnabled = true;
    HWND handle = nullptr;
};

QWidget* gImportMainWindow = nullptr;

ImportLook LookAtImportScreen()
{
    ImportLook look;
    look.mainEnabled = IsWindowEnabled(HandleOf(gImportMainWindow));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == gImportMainWindow || !w->isVisible())
            continue;
        ++look.windows;
        look.title = w->windowTitle().toStdString();
        look.handle = HandleOf(w);
        for (QLabel* label : w->findChildren<QLabel*>())
            look.labels.push_back(label->text().toStdString());
    }
    return look;
}

// The program's window, looked at each time the import writes a line to it.
class WatchedImportUi final : public ImportUi
{
public:
    void Open(const std::string& caption, const std::vector<std::string>& labels) override { shown.Open(caption, labels); }
    void Close() override { shown.Close(); }
    void SetLineText(int line, const std::string& text) override
    {
        shown.SetLineText(line, text);
        looks.push_back(LookAtImportScreen());
    }
    void SetLineNumber(int line, int number) override
    {
        shown.SetLineNumber(line, number);
        looks.push_back(LookAtImportScreen());
    }
    void AddMessage(const std::string& text) override { shown.AddMessage(text); }
    int GetState() const override { return shown.GetState(); }
    void SetState(int state) override { shown.SetState(state); }
    bool IsBatch() const override { return shown.IsBatch(); }
    void WaitUntilClosed() override { shown.WaitUntilClosed(); }

    ProgramImportUi shown;
    std::vector<ImportLook> looks;
};

class MusicXmlImportWindowTest : public CommandPoolFixture
{
protected:
    void SetUp() override
    {
        Open("Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n");
        scoped.emplace(&watched);
        mainWindow.setWindowTitle("Tavrin");
        mainWindow.setGeometry(100, 100, 900, 700);
        mainWindow.show();
        gImportMainWindow = &mainWindow;
        owner = TheOutput._owner;
        TheOutput._owner = HandleOf(&mainWindow);
    }
    void TearDown() override
    {
        TheOutput._owner = owner;
        gImportMainWindow = nullptr;
        scoped.reset();
        mainWindow.hide();
        CommandPoolFixture::TearDown();
    }
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = (Root() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The line texts of a look: label, text, label, text ...
    static std::string Line(const ImportLook& look, int line)
    {
        const size_t at = static_cast<size_t>(2 * line + 1);
        return at < look.labels.size() ? look.labels[at] : "<none>";
    }

    WatchedImportUi watched;
    std::optional<ScopedImportUi> scoped;
    QWidget mainWindow;
    void* owner = nullptr;
};

TEST_F(MusicXmlImportWindowTest, TheImportRunsUnderItsWindowInEachLanguage)
{
    struct Case
    {
        int language;
        std::string title, fileLabel;
    };
    const std::vector<Case> cases = {
        {0, "Read XML-file", "XML-file:"},
        {1, "XML-Datei einlesen", "XML-Datei:"},
    };
    const std::string path = Write("Flute.musicxml", kFluteScore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        watched.looks.clear();
        ASSERT_TRUE(pool->LoadDocumentByPath(path));
        ASSERT_GE(doc.NumPieces(), 1);
        ASSERT_FALSE(watched.looks.empty());
        const ImportLook& first = watched.looks.front();
        ASSERT_EQ(first.labels.size(), 8u);
        EXPECT_EQ(first.labels[0], c.fileLabel);
        EXPECT_EQ(first.labels[2], "Status:");
        EXPECT_EQ(first.labels[4], "Part:");
        EXPECT_EQ(first.labels[6], "Bar:");
        EXPECT_EQ(Line(first, 0), path);
        // The bars are counted as they are read.
        bool barShown = false;
        for (const ImportLook& look : watched.looks) {
            EXPECT_EQ(look.windows, 1);
            EXPECT_EQ(look.title, c.title);
            EXPECT_FALSE(look.mainEnabled);
            barShown = barShown || Line(look, 3) == "1";
        }
        EXPECT_TRUE(barShown);
        EXPECT_TRUE(IsWindowEnabled(HandleOf(&mainWindow)));
        EXPECT_FALSE(IsWindow(first.handle));
        EXPECT_EQ(LookAtImportScreen().windows, 0);
    }
}

TEST_F(MusicXmlImportWindowTest, ABrokenFileShowsItsErrorUntilTheUserPressesEsc)
{
    const std::string path = Write("Broken.musicxml", "<score-partwise><part-list>");
    std::string statusWhileWaiting;
    bool mainEnabledWhileWaiting = true;
    // Once the error is shown and the import waits, the user reads it and presses Esc.
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        ProcessWinController* window = watched.shown.Controller();
        if (!window || window->GetState() != ProcessWinController::kWaiting)
            return;
        timer->stop();
        timer->deleteLater();
        statusWhileWaiting = window->LineText(1);
        mainEnabledWhileWaiting = IsWindowEnabled(HandleOf(&mainWindow));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != gImportMainWindow && w->isVisible())
                QTest::keyClick(w, Qt::Key_Escape);
    });
    timer->start();
    EXPECT_FALSE(pool->LoadDocumentByPath(path));
    EXPECT_EQ(statusWhileWaiting, ">>> Fatal Error <<<");
    EXPECT_FALSE(mainEnabledWhileWaiting);
    EXPECT_TRUE(IsWindowEnabled(HandleOf(&mainWindow)));
    EXPECT_EQ(LookAtImportScreen().windows, 0);
}

TEST_F(MusicXmlImportWindowTest, AQuietRunShowsNoWindowAndWaitsForNobody)
{
    const std::string broken = Write("Broken.musicxml", "<score-partwise><part-list>");
    const std::string path = Write("Flute.musicxml", kFluteScore);
    SetQuiet(true);
    FileLoadInfo info(path);
    info._noDialog = true;
    const bool loaded = pool->LoadDocument(info);
    FileLoadInfo brokenInfo(broken);
    brokenInfo._noDialog = true;
    const bool brokenLoaded = pool->LoadDocument(brokenInfo);
    SetQuiet(false);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(brokenLoaded);
    for (const ImportLook& look : watched.looks)
        EXPECT_EQ(look.windows, 0);
    EXPECT_TRUE(IsWindowEnabled(HandleOf(&mainWindow)));
}

// Presses Esc on the import's window once it waits with its error; records
// what the screen showed then.
struct ErrorLook
{
    std::string status, title;
    bool mainEnabled = true;
    bool pressed = false;
};

void PressEscWhenTheErrorWaits(HWND mainWindow, ErrorLook& look)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, mainWindow, &look] {
        auto* shown = dynamic_cast<ProgramImportUi*>(&TheImportUi());
        ProcessWinController* window = shown ? shown->Controller() : nullptr;
        if (!window || window->GetState() != ProcessWinController::kWaiting)
            return;
        timer->stop();
        timer->deleteLater();
        look.status = window->LineText(1);
        look.mainEnabled = IsWindowEnabled(mainWindow);
        look.title = WidgetOf(window->_h.Handle())->windowTitle().toStdString();
        look.pressed = true;
        QTest::keyClick(WidgetOf(window->_h.Handle()), Qt::Key_Escape);
    });
    timer->start();
}

class ProgramMusicXmlImportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        _score = Root() / "probe.oxel";
        AppFixture::WriteFile(_score, "Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n");
        _broken = Root() / "Broken.musicxml";
        AppFixture::WriteFile(_broken, "<score-partwise><part-list>");
        InstallProbeWindow(_look, 150);
    }
    void TearDown() override
    {
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    std::filesystem::path _score, _broken;
    MainWindowLook _look;
};

TEST_F(ProgramMusicXmlImportTest, TheProgramShowsTheImportOverItsDisabledMainWindow)
{
    ErrorLook look;
    bool installed = false, loaded = true, enabledAfter = false;
    _look.before = [&](MainController& window) {
        installed = dynamic_cast<ProgramImportUi*>(&TheImportUi()) != nullptr;
        PressEscWhenTheErrorWaits(window.Handle(), look);
        loaded = window.Pool().LoadDocumentByPath(_broken.string());
        enabledAfter = IsWindowEnabled(window.Handle());
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(installed);
    EXPECT_TRUE(look.pressed);
    EXPECT_EQ(look.status, ">>> Fatal Error <<<");
    EXPECT_FALSE(look.mainEnabled);
    EXPECT_FALSE(look.title.empty());
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(enabledAfter);
}

}  // namespace
