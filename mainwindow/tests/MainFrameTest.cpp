// MainFrameTest.cpp: the real main window under the offscreen platform,
// driven by the messages its menus, toolbar, keys, tool windows and worker
// threads send: named commands and their error texts, the toolbar, the status
// texts and popups, the screen modes, the automatic save, the palette pages,
// the docked strip of tool windows and their state in the ini file.
#include "mainwindow/Program.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/FrameParts.h"
#include "Lib/widgets/ovMenu.h"
#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandManagerList.h"
#include "commands/tables/CommandTableRows.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/ExitException.h"
#include "core/app/Ini.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "platform/IniFile.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MixerWindow.h"
#include "mainwindow/ProgramMidi.h"
#include "Lib/RangeControls.h"
#include "mainwindow/TextAttrWindow.h"
#include "mainwindow/ToolWindows.h"
#include "core/app/CommandBase.h"
#include "text/TextEditSession.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "mainwindow/DocController.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "Lib/WindowServices.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QUrl>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const kFrameScore = "Music\nSet title \"Frame\"\nVoice\n Time{4/4} c d e f | g a b c' | c' b a g | f e d c |\n"
                           "End\nEnd\n";
const char* const kFrameTwoPieces =
    "Music\nSet title \"One\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n"
    "Music\nSet title \"Two\"\nVoice\n Time{4/4} g a b c' |\nEnd\nEnd\n";

// Commands a test adds to the tables: one that throws, one that notes what
// the window shows, one that ends the loop.
struct TestCommands
{
    static inline MainController* window = nullptr;
    static inline std::function<void(MainController&)> record;
    static inline std::string thrown;
};

struct TestTarget
{
};

const CommandItem<TestTarget> kTestCommands[] = {
    {[](TestTarget&) { throw std::runtime_error(TestCommands::thrown); }, {}, "TestThrow"},
    {[](TestTarget&) { throw std::out_of_range("index"); }, {}, "TestOutOfRange"},
    {[](TestTarget&) {
         if (TestCommands::record && TestCommands::window)
             TestCommands::record(*TestCommands::window);
         PostQuitMessage(0);
     },
     {}, "TestRecordAndEnd"},
    {{}, {}, nullptr},
};

int CodeOf(const char* name)
{
    return CommandManagerList::Get().Find(name).ToCode();
}

void Send(MainController& window, const char* name)
{
    SendMessage(window.Handle(), WM_COMMAND, static_cast<WPARAM>(CodeOf(name)), 0);
}

class MainFrameTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
        _score = Root() / "frame.oxel";
        AppFixture::WriteFile(_score, kFrameScore);
        InstallProbeWindow(_look, 100);
        TheUndoManager().Clear();
        _table = std::make_unique<CommandManager<TestTarget>>(&_target, kTestCommands, nullptr);
        CommandManagerList::Get().Add(_table.get());
    }
    void TearDown() override
    {
        TheUndoManager().Clear();
        CommandManagerList::Get().Remove(_table.get());
        TestCommands::window = nullptr;
        TestCommands::record = {};
        SetEntriesPopupChooser({});
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    int RunOn(const fs::path& score) { return RunProgram({score.string()}); }
    std::string Ini() const
    {
        const std::string path = GetIniFilePath();
        return path.empty() ? std::string() : ReadFile(path);
    }

    fs::path _score;
    MainWindowLook _look;
    TestTarget _target;
    std::unique_ptr<CommandManager<TestTarget>> _table;
    RecordingUi _ui;
};

} // namespace

TEST_F(MainFrameTest, NamedCommandsRunFromThePoolOrTheTablesAndAnUnknownNameSaysSo)
{
    bool toolbarAfter = true;
    std::string undoNames;
    _look.before = [&](MainController& window) {
        ScopedUi ui(&_ui);
        window.ExecuteCommand("NoSuchCommand");
        window.ExecuteCommand("ToggleToolbarDisplay");
        toolbarAfter = window.ToolbarVisible();
        // A pool command runs on the document as an undoable step.
        window.ExecuteCommand("AddLine");
        undoNames = TheUndoManager().GetUndoNames();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    ASSERT_FALSE(_ui.boxes.empty());
    EXPECT_NE(_ui.boxes.front().find("Command-Error:\nKommando 'NoSuchCommand' unbekannt!"), std::string::npos)
        << _ui.boxes.front();
    EXPECT_FALSE(toolbarAfter);
    EXPECT_FALSE(undoNames.empty()) << _ui.boxes.back();
}

TEST_F(MainFrameTest, ACrashGoesOnAfterTheQuestionOrEndsWithAFailureCode)
{
    std::vector<std::string> asked;
    TestCommands::thrown = "boom";
    _look.endsByItself = true;
    _look.before = [&](MainController& window) {
        window.SetCrashQuestion([&](const std::string& place, const std::string& reason) {
            asked.push_back(place + "|" + reason);
            return asked.size() == 1 ? 0 : 2;
        });
        Send(window, "TestThrow");          // goes on
        Send(window, "TestOutOfRange");     // ends the program
    };
    EXPECT_EQ(RunOn(_score), kExitFatal);
    EXPECT_FALSE(_look.endedLate);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Hauptfenster|RuntimeError:boom");
    EXPECT_EQ(asked[1], "Hauptfenster|Bereichsverletzung");
}

TEST_F(MainFrameTest, ACommandNamePostedFromAnotherThreadRunsOnTheWindowsThread)
{
    bool toolbarVisible = true;
    std::thread::id ranOn;
    _look.endsByItself = true;
    TestCommands::record = [&](MainController& window) {
        toolbarVisible = window.ToolbarVisible();
        ranOn = std::this_thread::get_id();
    };
    _look.before = [&](MainController& window) {
        TestCommands::window = &window;
        const HWND h = window.Handle();
        std::thread sender([h] {
            // The sender's own strings end with it: the window gets copies.
            std::string name = "ToggleToolbarDisplay";
            PostMessageText(h, WM_USER + 107, 0, name);
            name = "TestRecordAndEnd";
            PostMessageText(h, WM_USER + 107, 0, name);
        });
        sender.join();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_FALSE(_look.endedLate);
    EXPECT_FALSE(toolbarVisible);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MainFrameTest, StatusTextsCaptionAndSelectionPart)
{
    EXPECT_EQ(MainController::PieceStatusText(-1, 0), "No Piece");
    EXPECT_EQ(MainController::PieceStatusText(0, 1), "Active Piece no. 1 ");
    EXPECT_EQ(MainController::PieceStatusText(1, 3), "Active Piece 2 (3)");
    EXPECT_EQ(MainController::PageStatusText(0, 4), "Page 1(4)");
    EXPECT_EQ(MainController::SelectionStatusText(1, 2, true), "Selection: Bars (2)");
    EXPECT_EQ(MainController::SelectionStatusText(0, 0, false), "Selection: Notes");
    SetLanguage(kGerman);
    EXPECT_EQ(MainController::PieceStatusText(1, 3), "Aktives St\xFC" "ck: 2 (3)");
    EXPECT_EQ(MainController::PageStatusText(2, 4), "Seite 3(4)");
    AppSettings::_hidePath = true;
    EXPECT_EQ(MainController::CaptionFor("/home/anna/scores/rondo.tvn", true), "Tavrin [rondo.tvn *]");
    AppSettings::_hidePath = false;
    EXPECT_EQ(MainController::CaptionFor("/home/anna/scores/rondo.tvn", false), "Tavrin [/home/anna/scores/rondo.tvn]");
}

TEST_F(MainFrameTest, PagePopupsGroupTenPagesAndStartColumns)
{
    auto count = [](const std::vector<PopupEntry>& entries, bool separators) {
        int n = 0;
        for (const PopupEntry& e : entries)
            n += separators ? e.separator : e.columnBreak;
        return n;
    };
    const auto big = MainController::PagePopupEntries(250, 0);
    EXPECT_EQ(big.front().text, "1");
    EXPECT_EQ(count(big, true), 12);    // after every 10 pages inside a column of 20
    EXPECT_EQ(count(big, false), 12);   // columns of 20 pages
    const auto small = MainController::PagePopupEntries(80, 5);
    EXPECT_EQ(small.front().text, "Page 1");
    EXPECT_EQ(count(small, true), 0);
    EXPECT_EQ(count(small, false), 7);
    int checked = -1;
    for (size_t i = 0; i < small.size(); ++i)
        if (small[i].checked)
            checked = small[i].code;
    EXPECT_EQ(checked, 6);
    const auto pieces = MainController::PiecePopupEntries(25, 12);
    EXPECT_EQ(count(pieces, false), 2);
    EXPECT_EQ(pieces[1].text, "Piece 2");
}

TEST_F(MainFrameTest, TheToolbarHoldsTheKnownCommandsAndFollowsTheirStates)
{
    std::vector<std::string> names, lost;
    std::vector<std::pair<int, int>> states;
    int undo = 0, help = 0;
    _look.before = [&](MainController& window) {
        for (int code : window.TheToolbar().Codes())
            names.push_back(code == 0 ? "|" : CommandManagerList::Get().GetName(CommandRef::FromCode(
                                                  static_cast<uint16_t>(code))));
        // Every button's command exists while the window does.
        for (const std::string& name : names)
            if (name != "|" && CommandManagerList::Get().Find(name).IsNone())
                lost.push_back(name);
        undo = CodeOf("Undo");
        help = CodeOf("ToggleMouseHelp");
        window.TheToolbar().Refresh();
        states = {{window.TheToolbar().StateOf(undo), window.TheToolbar().StateOf(help)}};
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "File_NewEx");
    EXPECT_EQ(names[1], "File_Load");
    EXPECT_EQ(names[2], "File_Save");
    EXPECT_TRUE(lost.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), "Undo"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "ToggleMouseHelp"), names.end());
    // Nothing to undo: disabled; mouse help on: checked.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].first, 0);
    EXPECT_EQ(states[0].second, 2);
}

TEST_F(MainFrameTest, ScreenModesHideAndRestoreTheBars)
{
    struct Seen
    {
        int mode = -1;
        bool toolbar = false, fullScreen = false;
    };
    std::vector<Seen> seen;
    _look.before = [&](MainController& window) {
        auto note = [&] {
            seen.push_back({window.ScreenMode(), window.ToolbarVisible(), IsWindowFullScreen(window.Handle())});
        };
        Send(window, "SetFullScreenOn");
        note();
        Send(window, "SetPresentationModeOn");
        note();
        Send(window, "SetFullScreenOff");     // not in full screen: nothing
        note();
        Send(window, "TogglePresentationMode");
        note();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].mode, 1);
    EXPECT_FALSE(seen[0].toolbar);
    EXPECT_TRUE(seen[0].fullScreen);
    EXPECT_EQ(seen[1].mode, 2);
    EXPECT_EQ(seen[2].mode, 2);
    EXPECT_EQ(seen[3].mode, 0);
    EXPECT_TRUE(seen[3].toolbar);
    EXPECT_FALSE(seen[3].fullScreen);
}

TEST_F(MainFrameTest, TheAutomaticSaveComesEveryIntervalWhileTheDocumentIsModified)
{
    AppSettings::_autoSave = true;
    AppSettings::_saveInterval = 2;
    std::vector<bool> written;
    bool confirmAfter = false;
    std::string autosave;
    _look.before = [&](MainController& window) {
        autosave = ovGetApp()->GetAutosavePath();
        window.GetDoc()._modified = true;
        for (int tick = 0; tick < 3; ++tick) {
            SendMessage(window.Handle(), WM_TIMER, MainController::kAutoSaveTimer, 0);
            written.push_back(fs::exists(autosave));
        }
        confirmAfter = AppSettings::_confirmOverwrite;
        window.GetDoc()._modified = false;
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_EQ(written, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(confirmAfter);
}

TEST_F(MainFrameTest, PalettePagesStayInsideTheirRangeAndAreMadeAnew)
{
    std::vector<int> pages;
    HWND first = nullptr, again = nullptr;
    _look.before = [&](MainController& window) {
        // The palette's eight pages.
        window.SetToolpage(100);
        pages.push_back(window.CurrentToolpage());
        Send(window, "ToggleToolpage");
        pages.push_back(window.CurrentToolpage());
        window.SetToolpage(-5);
        pages.push_back(window.CurrentToolpage());
        Send(window, "ToggleToolpageBack");
        pages.push_back(window.CurrentToolpage());
        SendMessage(window.Handle(), WM_KEYDOWN, '3', 0);
        Send(window, "SetToolpageByKey");
        pages.push_back(window.CurrentToolpage());
        SendMessage(window.Handle(), WM_KEYDOWN, '0', 0);
        Send(window, "SetToolpageByKey");
        pages.push_back(window.CurrentToolpage());
        first = window.ToolContainer();
        window.SetToolpage(window.CurrentToolpage());
        again = window.ToolContainer();
        // Hiding the toolbox goes back to the first page.
        Send(window, "ToggleToolWinDisplay");
        pages.push_back(window.CurrentToolpage());
        pages.push_back(window.ToolTabs()->GetItemCount());
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_EQ(pages, (std::vector<int>{7, 7, 0, 0, 2, 7, 0, 8}));
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, again);
    EXPECT_EQ(MainController::TabLabel(0, "Notes"), "1 Notes");
    EXPECT_EQ(MainController::TabLabel(9, "Clefs"), "0 Clefs");
}

// The tabs of the palette pages take one row; where they do not all fit, the
// arrows that scroll them sit in that row and are not covered by the page.
TEST_F(MainFrameTest, ThePaletteTabsAndTheirArrowsStayAboveThePage)
{
    int rowBottom = -1, pageTop = -1;
    std::vector<int> arrowBottoms;
    _look.before = [&](MainController& window) {
        QWidget* tabs = WidgetOf(window.ToolTabs()->Handle());
        QWidget* page = WidgetOf(window.ToolContainer());
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(page, nullptr);
        // Eight tabs far wider than the toolbox: the arrows appear.
        for (int i = 0; i < window.ToolTabs()->GetItemCount(); ++i)
            window.ToolTabs()->SetItemText(i, "A long palette page title " + std::to_string(i));
        QCoreApplication::processEvents();
        rowBottom = tabs->geometry().bottom();
        pageTop = page->geometry().top();
        for (QWidget* arrow : tabs->findChildren<QWidget*>())
            if (arrow->isVisible())
                arrowBottoms.push_back(tabs->mapTo(tabs->parentWidget(), arrow->geometry().bottomLeft()).y());
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_GE(pageTop, 0);
    EXPECT_LT(rowBottom, pageTop);
    EXPECT_FALSE(arrowBottoms.empty());
    for (int bottom : arrowBottoms)
        EXPECT_LT(bottom, pageTop);
}

// Files dropped on the window from the file manager: a picture named first is
// placed and the rest ignored; the first ordinary drop decides whether drops
// open (never over unsaved changes without asking) or, with Shift, append.
TEST_F(MainFrameTest, DroppedFilesPlaceAPictureOrOpenOrAppendByTheFirstDrop)
{
    const fs::path picture = Root() / "photo.jpeg";
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture.string()), "JPG"));
    const fs::path other = Root() / "two.oxel";
    AppFixture::WriteFile(other, kFrameTwoPieces);
    int placed = -1, modeAfterPicture = -1, piecesWhileModified = -1, piecesAfterOpen = -1, piecesAppended = -1,
        modeAfterAppend = -1;
    std::string undoNames;
    std::vector<std::string> boxes;
    _look.before = [&](MainController& window) {
        ScopedUi ui(&_ui);
        SetLanguage(kEnglish);
        QWidget* frame = WidgetOf(window.Handle());
        // A real drop: the drag enters the window, then the files are let go.
        auto drop = [frame](const std::vector<fs::path>& files) {
            QMimeData data;
            QList<QUrl> urls;
            for (const fs::path& file : files)
                urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(60, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(frame, &enter);
            QDropEvent event(QPointF(60, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(frame, &event);
        };
        Doc& doc = window.GetDoc();
        const int elements = doc.NumVListElements();
        drop({picture, other});
        placed = doc.NumVListElements() - elements;
        modeAfterPicture = doc._dropMode;
        // Unsaved changes: the open asks, and the answer Cancel keeps the document.
        doc._modified = true;
        drop({other});
        piecesWhileModified = doc.NumPieces();
        doc._modified = false;
        drop({other});
        piecesAfterOpen = doc.NumPieces();
        // The new document decides again: Shift appends, and so do later drops without it.
        TheUndoManager().Clear();
        const int pieces = doc.NumPieces();
        _ui.shift = true;
        drop({other});
        _ui.shift = false;
        drop({other, Root() / "notes.xyz"});
        piecesAppended = doc.NumPieces() - pieces;
        modeAfterAppend = doc._dropMode;
        undoNames = TheUndoManager().GetUndoNames();
        boxes = _ui.boxes;
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(modeAfterPicture, 0);
    EXPECT_EQ(piecesWhileModified, 1);
    EXPECT_EQ(piecesAfterOpen, 2);
    EXPECT_EQ(piecesAppended, 4);
    EXPECT_EQ(modeAfterAppend, 2);
    EXPECT_NE(undoNames.find("Append file"), std::string::npos) << undoNames;
    std::string all;
    for (const std::string& box : boxes)
        all += box + "\n";
    EXPECT_NE(all.find("Save changes to"), std::string::npos) << all;
    EXPECT_NE(all.find("Unkown filetype"), std::string::npos) << all;
}

TEST_F(MainFrameTest, DockedWindowsShareACentredStripBelowTheScore)
{
    struct Seen
    {
        int toolboxX = 0, dockHeight = 0, scoreHeight = 0;
    };
    int voiceWidth = 0;
    std::vector<Seen> seen;
    _look.before = [&](MainController& window) {
        auto note = [&] {
            const RECT box = GetWindowRect(window.Toolbox().Handle());
            const POINT at = ScreenToClient(window.Handle(), POINT{box.left, box.top});
            seen.push_back({static_cast<int>(at.x), window.DockHeight(),
                            static_cast<int>(GetClientRect(window.ClientWindow()).bottom)});
        };
        note();
        voiceWidth = static_cast<int>(GetClientRect(window.VoiceWindow().Handle()).right);
        Send(window, "ToggleFormatWinDisplay");
        note();
        Send(window, "ToggleVoiceWinDisplay");
        note();
        // All hidden: the score window takes the whole height.
        Send(window, "ToggleToolWinDisplay");
        note();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_GT(seen[0].dockHeight, 0);
    // The voice window (34 pixels, or what its controls need) goes from the
    // left of the toolbox: the centred strip loses it, and the toolbox moves
    // left by half of it.
    EXPECT_GE(voiceWidth, 34);
    EXPECT_NEAR(seen[2].toolboxX - seen[1].toolboxX, -voiceWidth / 2.0, 1.0);
    EXPECT_EQ(seen[3].dockHeight, 0);
    EXPECT_EQ(seen[3].scoreHeight - seen[2].scoreHeight, seen[2].dockHeight);
}

TEST_F(MainFrameTest, HidingAllToolWindowsTwiceRestoresThemAndAHandOpenedOneStartsAfresh)
{
    std::vector<std::vector<bool>> open;
    _look.before = [&](MainController& window) {
        auto note = [&] {
            open.push_back({window.Toolbox().IsOpen(), window.VoiceWindow().IsOpen(), window.FormatWindow().IsOpen()});
        };
        Send(window, "ToggleFormatWinDisplay");   // closed before: stays closed
        note();
        Send(window, "ToggleAllToolWindows");
        note();
        Send(window, "ToggleAllToolWindows");
        note();
        Send(window, "ToggleAllToolWindows");
        Send(window, "ToggleVoiceWinDisplay");    // by hand
        Send(window, "ToggleAllToolWindows");     // hides again
        note();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0], (std::vector<bool>{true, true, false}));
    EXPECT_EQ(open[1], (std::vector<bool>{false, false, false}));
    EXPECT_EQ(open[2], (std::vector<bool>{true, true, false}));
    EXPECT_EQ(open[3], (std::vector<bool>{false, false, false}));
}

TEST_F(MainFrameTest, FloatingAndDockedStateAndCloseBoxesReachTheIniFile)
{
    bool floatingAfterToggle = false;
    int voiceMoved = 0;
    _look.endsByItself = true;
    _look.before = [&](MainController& window) {
        const int before = static_cast<int>(GetWindowRect(window.VoiceWindow().Handle()).left);
        Send(window, "ToggleToolWinDockingStatus");
        floatingAfterToggle = !window.Toolbox().IsDocked() && window.Toolbox().IsOpen();
        // The strip is narrower by the toolbox: the voice window moves right.
        voiceMoved = static_cast<int>(GetWindowRect(window.VoiceWindow().Handle()).left) - before;
        // The close box of the formatting window asks the main window to hide it.
        SendMessage(window.Handle(), kToolWindowClosed, reinterpret_cast<WPARAM>(window.FormatWindow().Handle()), 0);
        // A double click on the voice window's caption floats it.
        SendMessage(window.Handle(), kToolWindowDoubleClick, reinterpret_cast<WPARAM>(window.VoiceWindow().Handle()),
                    0);
        SendMessage(window.Handle(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(floatingAfterToggle);
    EXPECT_GT(voiceMoved, 100);
    IniFile ini(GetIniFilePath());
    auto read = [&ini](const char* section, const char* key) { return ini.ReadString(section, key, "?"); };
    EXPECT_EQ(read("ToolboxWindow", "Docked"), "0");
    EXPECT_EQ(read("ToolboxWindow", "Open"), "1");
    EXPECT_EQ(read("FormatWindow", "Open"), "0");
    EXPECT_EQ(read("VoiceWindow", "Docked"), "0");
    EXPECT_NE(read("ToolboxWindow", "Position"), "?");
}

TEST_F(MainFrameTest, TheNavigationAndFormatWindowsShowTheActivePiece)
{
    const fs::path two = Root() / "two.oxel";
    AppFixture::WriteFile(two, kFrameTwoPieces);
    struct Seen
    {
        bool pieceRowWithTwo = false, pieceRowWithOne = false, enabled = false;
        std::string nlines, stretch, ydist, pieceNumber;
        bool vertical = false;
    } seen;
    _look.before = [&](MainController& window) {
        Send(window, "ToggleNavWinDisplay");   // opens it (and closes the voice window)
        NavigationController& nav = window.Navigation();
        seen.pieceRowWithTwo = nav.IsPieceRowVisible();
        seen.enabled = nav.IsEnabled();
        seen.pieceNumber = GetWindowText(nav.GetItem("pieceno"));
        FormatController& format = window.Formatting();
        format.Refresh();
        seen.nlines = GetWindowText(format.GetItem("nlines"));
        seen.stretch = GetWindowText(format.GetItem("stretch"));
        seen.ydist = GetWindowText(format.GetItem("ydist"));
        seen.vertical = format.IsVerticalGroupVisible();
    };
    EXPECT_EQ(RunOn(two), 0);
    // With one piece there is nothing to switch: no piece row.
    _look = MainWindowLook();
    _look.before = [&](MainController& window) {
        Send(window, "ToggleNavWinDisplay");
        seen.pieceRowWithOne = window.Navigation().IsPieceRowVisible();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(seen.pieceRowWithTwo);
    EXPECT_FALSE(seen.pieceRowWithOne);
    EXPECT_TRUE(seen.enabled);
    EXPECT_EQ(seen.pieceNumber, "1");
    EXPECT_EQ(seen.nlines, "1");
    EXPECT_EQ(seen.stretch, "100%  ");
    EXPECT_EQ(seen.ydist, "8 mm  ");
    EXPECT_TRUE(seen.vertical);
    EXPECT_EQ(FormatController::PaddedNumber(9, "10 "), "9  ");
    EXPECT_EQ(FormatController::PaddedNumber(12, "9"), "12");
}

TEST_F(MainFrameTest, TheMixerShowsTheActivePieceAndItsChangesStayInThePiece)
{
    struct Seen
    {
        bool shown = false, hiddenAgain = false;
        int strips = -1;
        int staffVolume = -1;
        float factor = 0;
        bool modified = false;
    } seen;
    _look.before = [&](MainController& window) {
        Send(window, "ToggleMixerDisplay");
        seen.shown = IsMixerShown();
        Midi::MixerController* mixer = ProgramMixer();
        ASSERT_NE(mixer, nullptr);
        seen.strips = mixer->StripCount();
        if (seen.strips != 1)
            return;
        // The strip's volume slider pressed near its bottom, then "2x".
        QWidget* slider = WidgetOf(mixer->VolumeSlider(0)->Handle());
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(16, 62));
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(16, 62));
        QTest::mouseClick(WidgetOf(GetDlgItem(mixer->_h.Handle(), Midi::MixerController::kDoubleTempoId)),
                          Qt::LeftButton);
        Piece* piece = window.Pool().GetDoc().GetActivePiece();
        seen.staffVolume = piece->GetStaff(0)->_midi.volume;   // the staff owns its track
        seen.factor = piece->_playSettings.tempoFactor;
        seen.modified = window.Pool().GetDoc()._modified;
        // The close button asks the main window, which hides the mixer.
        QTest::mouseClick(WidgetOf(GetDlgItem(mixer->_h.Handle(), Midi::MixerController::kCloseId)), Qt::LeftButton);
        QCoreApplication::processEvents();
        seen.hiddenAgain = !IsMixerShown();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.strips, 1);
    EXPECT_LT(seen.staffVolume, 10);
    EXPECT_FLOAT_EQ(seen.factor, 2.0f);
    EXPECT_TRUE(seen.modified);
    EXPECT_TRUE(seen.hiddenAgain);

    // Left open, the mixer comes back with the next start.
    _look = MainWindowLook();
    _look.before = [&](MainController& window) {
        Send(window, "ToggleMixerDisplay");
        SaveMidiWindowPositions();   // what closing the main window does
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_NE(Ini().find("mixerOpen=1"), std::string::npos);
    EXPECT_NE(Ini().find("[Mixerpos]"), std::string::npos);   // its place, for the next start
    bool shownAtStart = false;
    _look = MainWindowLook();
    _look.before = [&](MainController& window) {
        shownAtStart = IsMixerShown() && ProgramMixer() && ProgramMixer()->StripCount() == 1;
        Send(window, "ToggleMixerDisplay");
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(shownAtStart);
    EXPECT_FALSE(AppSettings::_mixerOpen);
}

// The mixer keeps the piece whose song it shows. Deleting that piece (as File New,
// a load into the document or joining pieces do) must not leave the mixer's
// buttons writing into the freed piece; the strips follow the active piece at
// once, also where removing a piece or loading a document only repairs the
// active index, without waiting for the status bar's next look.
TEST_F(MainFrameTest, TheMixerLetsGoOfADeletedPieceAndFollowsTheActivePiece)
{
    const fs::path two = Root() / "two.oxel";
    AppFixture::WriteFile(two, kFrameTwoPieces);
    struct Seen
    {
        int stripsBefore = -1, stripsAfterRemoval = -1, stripsAfterNew = -1, stripsAfterLoad = -1;
        bool followedSecond = false, followedFirst = false, followedLoaded = false;
        float loadedFactor = 0;
    } seen;
    _look.before = [&](MainController& window) {
        Doc& doc = window.Pool().GetDoc();
        ASSERT_NE(doc.CopyActivePiece(), nullptr);
        ASSERT_EQ(doc.NumPieces(), 2);
        Send(window, "ToggleMixerDisplay");
        Midi::MixerController* mixer = ProgramMixer();
        ASSERT_NE(mixer, nullptr);
        // The active piece changes: the strips follow it.
        ASSERT_TRUE(doc.SetActivePiece(1));
        seen.followedSecond = PlayedSongOf(*doc.GetPiece(1)) != nullptr && PlayedSongOf(*doc.GetPiece(0)) == nullptr;
        seen.stripsBefore = mixer->StripCount();
        // The active second piece goes: the first becomes active and the mixer shows it.
        ASSERT_TRUE(doc.DeleteActivePiece());
        seen.followedFirst = PlayedSongOf(*doc.GetPiece(0)) != nullptr;
        seen.stripsAfterRemoval = mixer->StripCount();
        // A new document deletes the mixer's piece; "2x" must touch no freed piece
        // (AddressSanitizer reports it).
        doc.Reset();
        QTest::mouseClick(WidgetOf(GetDlgItem(mixer->_h.Handle(), Midi::MixerController::kDoubleTempoId)),
                          Qt::LeftButton);
        seen.stripsAfterNew = mixer->StripCount();
        // A load makes its first piece active by repairing the index: the mixer shows it,
        // and "2x" reaches that piece.
        ASSERT_TRUE(window.Pool().LoadDocumentByPath(two.string()));
        ASSERT_EQ(doc.NumPieces(), 2);
        seen.followedLoaded = PlayedSongOf(*doc.GetPiece(0)) != nullptr;
        seen.stripsAfterLoad = mixer->StripCount();
        QTest::mouseClick(WidgetOf(GetDlgItem(mixer->_h.Handle(), Midi::MixerController::kDoubleTempoId)),
                          Qt::LeftButton);
        seen.loadedFactor = doc.GetPiece(0)->_playSettings.tempoFactor;
        Send(window, "ToggleMixerDisplay");
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(seen.followedSecond);
    EXPECT_EQ(seen.stripsBefore, 1);
    EXPECT_TRUE(seen.followedFirst);
    EXPECT_EQ(seen.stripsAfterRemoval, 1);
    EXPECT_EQ(seen.stripsAfterNew, 0);
    EXPECT_TRUE(seen.followedLoaded);
    EXPECT_GE(seen.stripsAfterLoad, 1);
    EXPECT_FLOAT_EQ(seen.loadedFactor, 2.0f);
}

TEST_F(MainFrameTest, TheStatusBarsSelectionPartSwitchesTheModeAndThePiecePopupTheActivePiece)
{
    const fs::path two = Root() / "two.oxel";
    AppFixture::WriteFile(two, kFrameTwoPieces);
    std::vector<int> modes;
    int activeAfter = -1;
    std::vector<PopupEntry> offered;
    _look.before = [&](MainController& window) {
        const std::vector<int>& edges = window.StatusBar().Edges();
        ASSERT_GE(edges.size(), 4u);
        const int before = Piece::s_selectionMode;
        window.OnStatusBarClick(edges[2] + 2);
        modes.push_back(Piece::s_selectionMode - before);
        window.OnStatusBarClick(edges[2] + 2);
        modes.push_back(Piece::s_selectionMode - before);
        SetEntriesPopupChooser([&](const std::vector<PopupEntry>& entries) {
            offered = entries;
            return 2;   // the second piece
        });
        window.OnStatusBarClick(edges[1] + 2);
        activeAfter = window.GetDoc().GetActivePieceIndex();
    };
    EXPECT_EQ(RunOn(two), 0);
    EXPECT_EQ(modes, (std::vector<int>{1, 0}));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].checked);
    EXPECT_EQ(activeAfter, 1);
}

TEST_F(MainFrameTest, TheUndoDropDownUndoesTheChosenNumberOfSteps)
{
    std::vector<std::string> offered;
    bool undoneAll = false;
    _look.before = [&](MainController& window) {
        window.ExecuteCommand("AddLine");
        window.ExecuteCommand("AddLine");
        for (const PopupEntry& entry : window.DropDownEntries(CodeOf("Undo")))
            offered.push_back(entry.text);
        window.DropDownChosen(CodeOf("Undo"), static_cast<int>(offered.size()) - 1);
        undoneAll = !window.CanUndo() && window.CanRedo();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_TRUE(undoneAll);
}

TEST_F(MainFrameTest, TheRecentFilesPopupNumbersTheFilesAndEndsWithMore)
{
    std::vector<PopupEntry> entries;
    _look.before = [&](MainController& window) {
        HMENU menu = window.Menu()->PopupHandle(FrameMenu::kRecentFiles);
        if (!menu)
            return;
        window.FillRecentFilesMenu(menu);
        entries = GetPopupEntries(menu);
    };
    // The program's own menu file, which holds the list of recent files.
    ::setenv("TAVRIN_DATA_DIR", TAVRIN_SOURCE_DIR "/data", 1);
    EXPECT_EQ(RunOn(_score), 0);
    if (entries.empty())
        GTEST_SKIP() << "the menu file has no list of recent files";
    // The opened score is the one recent file.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "&1  " + _score.string());
    EXPECT_FALSE(entries[0].grayed);
    EXPECT_TRUE(entries[1].separator);
    EXPECT_TRUE(entries[2].text == "More..." || entries[2].text == "Mehr...") << entries[2].text;
}

TEST_F(MainFrameTest, NumberedListCommandsLoadTheirEntryOrSayTheRangeIsWrong)
{
    const fs::path second = Root() / "second.oxel";
    AppFixture::WriteFile(second, kFrameTwoPieces);
    std::vector<std::string> reasons;
    std::string afterNext, afterPrev, afterFavorite;
    _look.before = [&](MainController& window) {
        window.SetCrashQuestion([&](const std::string&, const std::string& reason) {
            reasons.push_back(reason);
            return 0;
        });
        window.ExecuteCommand("LoadRF19");    // far beyond the one recent file
        window.ExecuteCommand("LoadFAV12");   // no favourites: nothing
        afterFavorite = window.GetDoc().GetPathOrName();
        // "frame.oxel" and "second.oxel" lie in one folder, by name.
        window.ExecuteCommand("File_LoadNext");
        afterNext = window.GetDoc().GetPathOrName();
        window.ExecuteCommand("File_LoadPrev");
        afterPrev = window.GetDoc().GetPathOrName();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_EQ(reasons, (std::vector<std::string>{"Bereichsverletzung"}));
    EXPECT_EQ(afterFavorite, _score.string());
    EXPECT_EQ(afterNext, second.string());
    EXPECT_EQ(afterPrev, _score.string());
}

TEST_F(MainFrameTest, SelfChecksCompareWrittenAndReadDocumentsAndKeepTheDocumentsName)
{
    ScopedUi ui(&_ui);
    AppSettings::_compressData = true;
    std::string pathAfter;
    bool compressAfter = false;
    std::vector<std::string> boxes;
    _look.before = [&](MainController& window) {
        ScopedUi inner(&_ui);
        window.ExecuteCommand("TestInvarianz");
        pathAfter = window.GetDoc().GetPathOrName();
        compressAfter = AppSettings::_compressData;
        window.ExecuteCommand("TestOXEL3");
        boxes = _ui.boxes;
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_EQ(pathAfter, _score.string());
    EXPECT_TRUE(compressAfter);
    EXPECT_TRUE(fs::exists(Root() / "k7comp1.oxix"));
    EXPECT_TRUE(fs::exists(Root() / "k7comp2.oxix"));
    EXPECT_TRUE(fs::exists(Root() / "oxelcomp2.oxix"));
    // Unpacked Oxel text, whatever "compressData" says.
    EXPECT_EQ(ReadFile(Root() / "k7comp1.oxix").rfind("PK", 0), std::string::npos);
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& box : boxes)
        EXPECT_TRUE(box.find("equal") != std::string::npos || box.find("gleich") != std::string::npos ||
                    box.find("differ in line") != std::string::npos || box.find("in Zeile") != std::string::npos)
            << box;
}

TEST(SelfCheckComparison, NamesTheFirstLineThatDiffers)
{
    TempFolder folder;
    const fs::path a = fs::path(folder.Path()) / "a.txt", b = fs::path(folder.Path()) / "b.txt";
    TempFolder::Write(a, "one\ntwo\nthree\n");
    TempFolder::Write(b, "one\ntwo\n");
    EXPECT_NE(MainCommandPool::CompareTextFiles(a.string(), b.string()).find(" 3:\nthree\n"), std::string::npos);
    TempFolder::Write(b, "one\ntwo\nthree\n");
    EXPECT_EQ(MainCommandPool::CompareTextFiles(a.string(), b.string()), "");
}

namespace {

// An editing tool as the text edit session sees it.
struct StubTextTool : TextEditTool
{
    TextObject* EditedText() override { return nullptr; }
};

} // namespace

TEST_F(MainFrameTest, TheTextWindowOpensWithAnEditAndClosesEmptyAfterIt)
{
    struct Seen
    {
        bool closedAtStart = false, openDuring = false, enabledDuring = false, closedAfter = false,
             enabledAfter = true;
        bool dockedDuring = true, ownWindow = false;
        int toolboxMoved = -1;
    } seen;
    _look.before = [&](MainController& window) {
        seen.closedAtStart = !window.TextAttrWindow().IsOpen();
        const int toolboxBefore = static_cast<int>(GetWindowRect(window.Toolbox().Handle()).left);
        StubTextTool tool;
        TheTextEditSession().Start(&tool);
        seen.openDuring = window.TextAttrWindow().IsOpen();
        seen.enabledDuring = window.TextAttributes().ControlsEnabled();
        // Closed at the start, it floats whatever its stored state said: a
        // window of its own, for which the strip below the score keeps no room.
        QWidget* text = WidgetOf(window.TextAttrWindow().Handle());
        seen.dockedDuring = window.TextAttrWindow().IsDocked();
        seen.ownWindow = text && text->isWindow();
        seen.toolboxMoved = static_cast<int>(GetWindowRect(window.Toolbox().Handle()).left) - toolboxBefore;
        TheTextEditSession().Stop(&tool);
        seen.closedAfter = !window.TextAttrWindow().IsOpen();
        seen.enabledAfter = window.TextAttributes().ControlsEnabled();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(seen.closedAtStart);
    EXPECT_TRUE(seen.openDuring);
    EXPECT_TRUE(seen.enabledDuring);
    EXPECT_FALSE(seen.dockedDuring);
    EXPECT_TRUE(seen.ownWindow);
    EXPECT_EQ(seen.toolboxMoved, 0);
    EXPECT_TRUE(seen.closedAfter);
    EXPECT_FALSE(seen.enabledAfter);
}

TEST(TextWindowSizes, TenthsOfAPointAndTheStepsNeverBelowThreePoints)
{
    EXPECT_EQ(TextAttrController::SizeText(351), "10");
    EXPECT_EQ(TextAttrController::SizeText(369), "10.5");
    // "t+" at 10.5 points gives 11 points, "t-" at 3 points stays at 3.
    EXPECT_EQ(TextAttrController::SteppedHeight("10.5", 1), 387);
    EXPECT_EQ(TextAttrController::SizeText(387), "11");
    EXPECT_EQ(TextAttrController::SteppedHeight("3", -1), 105);
    EXPECT_EQ(TextAttrController::SizeText(105), "3");
}

namespace {

// Pixels of two pictures of one size that differ; -1 when the sizes differ.
int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    return differing;
}

} // namespace

TEST_F(MainFrameTest, TheToolWindowsShowThePictureBackgroundWhenAskedAndTheNavigationWindowFollowsItsOwnSwitch)
{
    struct Case
    {
        const char* what;
        bool pictures, navigationSwitch;
        bool formatPicture, navigationPicture;
    };
    const Case cases[] = {
        {"neither", false, false, false, false},
        {"the picture background", true, false, true, false},
        {"the navigation window's switch", false, true, false, true},
        {"both", true, true, true, true},
    };
    // The picture comes from the program's data folder.
    ::setenv("TAVRIN_DATA_DIR", TAVRIN_SOURCE_DIR "/data", 1);
    QImage plainFormat, plainNavigation;
    for (const Case& c : cases) {
        std::filesystem::create_directories(UserFolder());
        WriteValue(IniPath(), "View", "drawMaclikeBackground", c.pictures ? "1" : "0");
        WriteValue(IniPath(), "FreeSwitch", "switch8", c.navigationSwitch ? "1" : "0");
        QImage format, navigation;
        _look = MainWindowLook();
        _look.before = [&](MainController& window) {
            Send(window, "ToggleNavWinDisplay");
            QApplication::processEvents();
            format = WidgetOf(window.FormatWindow().Handle())->grab().toImage().convertToFormat(QImage::Format_RGB32);
            navigation = WidgetOf(window.NavWindow().Handle())->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        EXPECT_EQ(RunOn(_score), 0) << c.what;
        ASSERT_FALSE(format.isNull()) << c.what;
        ASSERT_FALSE(navigation.isNull()) << c.what;
        if (!c.pictures && !c.navigationSwitch) {
            plainFormat = format;
            plainNavigation = navigation;
            continue;
        }
        const int formatChanged = DifferingPixels(format, plainFormat);
        const int navigationChanged = DifferingPixels(navigation, plainNavigation);
        // The picture covers the free room between the controls: far more than a few pixels.
        if (c.formatPicture)
            EXPECT_GT(formatChanged, format.width() * format.height() / 10) << c.what;
        else
            EXPECT_EQ(formatChanged, 0) << c.what;
        if (c.navigationPicture)
            EXPECT_GT(navigationChanged, navigation.width() * navigation.height() / 10) << c.what;
        else
            EXPECT_EQ(navigationChanged, 0) << c.what;
    }
}

TEST_F(MainFrameTest, LargeFontsGiveTheNavigationWindowItsLargerRoom)
{
    struct Case
    {
        const char* largeFonts;
        int width, height;   // at least
    };
    const Case cases[] = {{"1", 280, 144}, {"0", 200, 140}};
    int plainWidth = 0;
    for (const Case& c : cases) {
        std::filesystem::create_directories(UserFolder());
        WriteValue(IniPath(), "GUI", "largefonts", c.largeFonts);
        RECT client{};
        _look = MainWindowLook();
        _look.before = [&](MainController& window) {
            Send(window, "ToggleNavWinDisplay");
            client = GetClientRect(window.NavWindow().Handle());
        };
        EXPECT_EQ(RunOn(_score), 0) << c.largeFonts;
        EXPECT_GE(client.right, c.width) << c.largeFonts;
        EXPECT_GE(client.bottom, c.height) << c.largeFonts;
        if (std::string(c.largeFonts) == "0")
            plainWidth = client.right;
    }
    // Without large fonts the window is only as wide as its controls need.
    EXPECT_LT(plainWidth, 280);
}

TEST_F(MainFrameTest, AShiftReleasedInAModalDialogLeavesNoShiftToolBehind)
{
    std::string stackAfter, stackHeld;
    bool shiftModeAfter = true, aboutOpened = false;
    int depthAfter = -1;
    _look.before = [&](MainController& window) {
        // The keys as the program reads them: from the events the window had.
        class HeldKeys : public RecordingUi
        {
        public:
            bool IsShiftDown() const override { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }
            bool IsCtrlDown() const override { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; }
        } keys;
        ScopedUi ui(&keys);
        QWidget* status = WidgetOf(window.StatusBar().Handle());
        ASSERT_NE(status, nullptr);
        QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(status->width() - 5, status->height() / 2));
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : status->window();
        QTest::keyPress(focus, Qt::Key_Shift, Qt::ShiftModifier);
        stackHeld = window.ScoreWindow().ToolStackText();
        WhileOpen([&] {
            aboutOpened = true;
            // The dialog has the keyboard: the release and the Enter reach it, not the score.
            QWidget* about = OpenDialog();
            QTest::keyRelease(about, Qt::Key_Shift);
            QTest::keyClick(about, Qt::Key_Return);
        });
        QTest::keyPress(focus, Qt::Key_F9, Qt::ShiftModifier);
        QApplication::processEvents();
        stackAfter = window.ScoreWindow().ToolStackText();
        shiftModeAfter = window.GetDoc()._shiftMode;
        depthAfter = window.ScoreWindow().GetToolStackDepth();
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(aboutOpened);
    EXPECT_NE(stackHeld.find("TShifter"), std::string::npos) << stackHeld;
    EXPECT_EQ(stackAfter.find("TShifter"), std::string::npos) << stackAfter;
    // A deeper tool stack greys every menu item.
    EXPECT_EQ(depthAfter, 1);
    EXPECT_FALSE(shiftModeAfter) << "the margin guides stay";
}

// The main window opens where and as large as the last run left it: the exit
// command stores its rectangle, and the next start puts it back.
TEST_F(MainFrameTest, TheMainWindowOpensWhereTheLastRunLeftIt)
{
    const CRect placed(120, 90, 120 + 900, 90 + 640);
    CRect before;
    _look.endsByItself = true;
    _look.before = [&](MainController& window) {
        WinAppWindow(window.Handle()).SetScreenRect(placed);
        before = WinAppWindow(window.Handle()).GetScreenRect();
        PostMessage(window.Handle(), WM_COMMAND, static_cast<WPARAM>(CodeOf("Program_Exit")), 0);
    };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_FALSE(_look.endedLate);
    EXPECT_NE(Ini().find("[WindowPos]"), std::string::npos);

    CRect reopened;
    _look = MainWindowLook();
    _look.before = [&](MainController& window) { reopened = WinAppWindow(window.Handle()).GetScreenRect(); };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_EQ(reopened.left, before.left);
    EXPECT_EQ(reopened.top, before.top);
    EXPECT_EQ(reopened.Width(), before.Width());
    EXPECT_EQ(reopened.Height(), before.Height());
    EXPECT_EQ(before.Width(), placed.Width());
    EXPECT_EQ(before.Height(), placed.Height());
}

// The log window: its caption and three buttons, the command its Dump button
// asks of the main window, its close button, its rectangle kept in "LogWinPos",
// and a window open at the end opens again at the next start.
TEST_F(MainFrameTest, TheLogWindowClearsDumpsClosesAndComesBackWhereItWas)
{
    std::string caption, afterClear, afterDump;
    std::vector<std::string> buttons;
    bool closedByButton = false, settingAfterClose = true;
    const CRect placed(150, 160, 150 + 420, 160 + 300);
    CRect reopened;
    _look.before = [&](MainController& window) {
        window.ExecuteCommand("ToggleLogWinDisplay");
        LogWindow* log = LogWindow::Current();
        ASSERT_NE(log, nullptr);
        caption = GetWindowText(log->_h.Handle());
        for (const char* name : {"clear", "close", "xxx"})
            buttons.push_back(GetWindowText(log->GetItem(name)));
        auto click = [&](const char* name) {
            QTest::mouseClick(WidgetOf(LogWindow::Current()->GetItem(name)), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        click("clear");
        afterClear = log->EditText();
        // "Dump" empties the window, then the main window runs the slur dump into it.
        Trace("before the dump\n");
        click("xxx");
        afterDump = log->EditText();
        WinAppWindow(log->_h.Handle()).SetScreenRect(placed);
        click("close");
        closedByButton = LogWindow::Current() == nullptr;
        settingAfterClose = AppSettings::_logWinOpen;
        window.ExecuteCommand("ToggleLogWinDisplay");
        ASSERT_NE(LogWindow::Current(), nullptr);
        reopened = WinAppWindow(LogWindow::Current()->_h.Handle()).GetScreenRect();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(caption, "Log-Window");
    EXPECT_EQ(buttons, (std::vector<std::string>{"L\xF6schen", "Schlie\xDF" "en", "Dump"}));
    EXPECT_EQ(afterClear, "");
    EXPECT_EQ(afterDump.find("before the dump"), std::string::npos);
    EXPECT_NE(afterDump.find("Spans"), std::string::npos) << afterDump;
    EXPECT_TRUE(closedByButton);
    EXPECT_FALSE(settingAfterClose);
    EXPECT_EQ(reopened.left, placed.left);
    EXPECT_EQ(reopened.top, placed.top);
    EXPECT_EQ(reopened.Width(), placed.Width());
    EXPECT_EQ(reopened.Height(), placed.Height());
    EXPECT_NE(Ini().find("[LogWinPos]"), std::string::npos);

    // It was open at the end: the next start opens it again.
    bool openAtStart = false;
    _look = MainWindowLook();
    _look.before = [&](MainController&) { openAtStart = LogWindow::Current() != nullptr; };
    EXPECT_EQ(RunOn(_score), 0);
    EXPECT_TRUE(openAtStart);
}

// The arrow buttons in the status bar's page and piece parts run their
// commands as the menu would and give the keys back to the score; the parts
// have their tips.
TEST_F(MainFrameTest, TheStatusBarArrowsSwitchPiecesAndPagesAndThePartsHaveTips)
{
    const fs::path two = Root() / "two.oxel";
    AppFixture::WriteFile(two, kFrameTwoPieces);
    std::vector<int> ids, codes;
    std::vector<bool> inTheirPart;
    int activeAfterNext = -1, activeAfterPrev = -1;
    bool focusOnScore = false;
    std::vector<std::string> tips;
    _look.before = [&](MainController& window) {
        for (const char* name : {"GoToPrevPage", "GoToNextPage", "GoToPrevPiece", "GoToNextPiece"})
            codes.push_back(CodeOf(name));
        const std::vector<HWND>& buttons = window.StatusButtons();
        ASSERT_EQ(buttons.size(), 4u);
        const std::vector<int>& edges = window.StatusBar().Edges();
        ASSERT_GE(edges.size(), 4u);
        const RECT bar = GetWindowRect(window.StatusBar().Handle());
        for (size_t i = 0; i < buttons.size(); ++i) {
            ids.push_back(static_cast<int>(GetWindowLongPtr(buttons[i], GWL_ID)));
            const RECT r = GetWindowRect(buttons[i]);
            const int part = i < 2 ? 1 : 2;
            inTheirPart.push_back(IsWindowVisible(buttons[i]) && r.left >= bar.left + edges[part - 1] &&
                                  r.right <= bar.left + edges[part] && r.top >= bar.top &&
                                  r.bottom <= bar.bottom);
        }
        QTest::mouseClick(WidgetOf(buttons[3]), Qt::LeftButton);
        QCoreApplication::processEvents();
        activeAfterNext = window.GetDoc().GetActivePieceIndex();
        focusOnScore = GetFocus() == window.ClientWindow().Handle();
        QTest::mouseClick(WidgetOf(buttons[2]), Qt::LeftButton);
        QCoreApplication::processEvents();
        activeAfterPrev = window.GetDoc().GetActivePieceIndex();
        const HWND status = window.StatusBar().Handle();
        for (int part = 1; part <= 3; ++part)
            tips.push_back(window.StatusTips().TextAt(status, edges[static_cast<size_t>(part - 1)] + 3, 5));
    };
    EXPECT_EQ(RunOn(two), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(ids, codes);
    EXPECT_EQ(inTheirPart, std::vector<bool>(4, true));
    EXPECT_EQ(activeAfterNext, 1);
    EXPECT_EQ(activeAfterPrev, 0);
    EXPECT_TRUE(focusOnScore);
    // The program starts in its default language, German.
    EXPECT_EQ(tips, (std::vector<std::string>{"Umschaltung der Seite", "Umschaltung des aktiven St\xFC" "cks",
                                              "Umschaltung der Selektionsart"}));
}

// The drop-down of the toolbar's previous-document button lists the documents
// of the open document's folder, the open one checked; a choice loads it.
TEST_F(MainFrameTest, ThePreviousDocumentDropDownListsTheFolderAndLoadsTheChoice)
{
    AppFixture::WriteFile(Root() / "a&b.oxel", kFrameScore);
    AppFixture::WriteFile(Root() / "zz.oxel", kFrameTwoPieces);
    QStringList offered;
    std::vector<bool> checked;
    std::string loaded;
    std::string help, helpTitle, helpAfter, titleAfter;
    int pieces = 0;
    _look.before = [&](MainController& window) {
        QToolButton* button = nullptr;
        for (QToolButton* tool : WidgetOf(window.Handle())->findChildren<QToolButton*>())
            if (tool->property("commandId").toInt() == CodeOf("File_LoadPrev"))
                button = tool;
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr);
        emit button->menu()->aboutToShow();
        QAction* last = nullptr;
        for (QAction* action : button->menu()->actions()) {
            offered << action->text();
            checked.push_back(action->isChecked());
            last = action;
        }
        ASSERT_NE(last, nullptr);
        // The entry under the mouse shows the loading help text in the status bar
        // and the title; closing the list clears the one and puts back the other.
        const HWND status = window.StatusBar().Handle();
        char text[256] = {};
        last->hover();
        SendMessage(status, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        help = text;
        helpTitle = GetWindowText(window.Handle());
        emit button->menu()->aboutToHide();
        SendMessage(status, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        helpAfter = text;
        titleAfter = GetWindowText(window.Handle());
        last->trigger();
        loaded = window.GetDoc().GetPathOrName();
        pieces = window.GetDoc().NumPieces();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(offered, (QStringList{"a&&b.oxel", "frame.oxel", "zz.oxel"}));
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(fs::path(loaded).filename(), "zz.oxel");
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(help, "Datei laden");
    EXPECT_EQ(helpTitle, "Datei laden");
    EXPECT_EQ(helpAfter, "");
    EXPECT_NE(titleAfter.find("frame.oxel"), std::string::npos) << titleAfter;
}

// The menu of the program's own menu file, built over the running window's
// command tables: every command it names has a handler there, and so does
// every row of the four tables.
TEST_F(MainFrameTest, TheMenuFileAndTheTableRowsNameOnlyCommandsTheWindowRuns)
{
    ProblemList problems;
    ScopedProblemList scopedProblems(&problems);
    std::vector<std::string> missing;
    int menuCommands = 0;
    QString undo;
    _look.before = [&](MainController& window) {
        menuCommands = window.Menu()->CommandCount();
        if (QAction* action = window.Menu()->Menu().FindAction(CodeOf("Undo")))
            undo = action->text();
        for (auto rows : {MainCommandPoolRows(), MainControllerRows(), DocControllerRows(), DocRows()})
            for (const CommandRow& row : rows)
                if (row.name && *row.name && CommandManagerList::Get().Find(row.name).IsNone())
                    missing.push_back(row.name);
    };
    ::setenv("TAVRIN_DATA_DIR", TAVRIN_SOURCE_DIR "/data", 1);
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_GT(menuCommands, 100);
    // Undo has Ctrl+Z and Backspace: the menu names the Ctrl key (German "Strg").
    EXPECT_TRUE(undo.endsWith("\tStrg+Z")) << undo.toStdString();
    std::vector<std::string> menuErrors;
    for (const std::string& message : problems.Messages())
        if (message.find("Kommando") != std::string::npos)
            menuErrors.push_back(message);
    EXPECT_TRUE(menuErrors.empty()) << menuErrors.size() << " unknown, the first: " << menuErrors[0];
    EXPECT_TRUE(missing.empty()) << missing.size() << " without a handler, the first: " << missing[0];
}

// "LoadMenuFromFile" installs the menu of a definition file named by the
// command's argument; the menu is the window's until it is read again.
TEST_F(MainFrameTest, AMenuFileNamedByTheArgumentBecomesTheMenu)
{
    const fs::path file = Root() / "small.menu";
    AppFixture::WriteFile(file, "<\n&Tools;&Werkzeuge\n&Open;\xD6&" "ffnen -> File_Load\n>\n>\n");
    QStringList titles;
    bool argumentLeft = true;
    _look.before = [&](MainController& window) {
        CommandManagerList::Get().PushArg(file.string());
        window.ExecuteCommand("LoadMenuFromFile");
        argumentLeft = CommandManagerList::Get().HasArg();
        for (QAction* action : window.Menu()->Menu().MenuBar()->actions())
            titles << action->text();
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(titles, QStringList{"&Werkzeuge"});
    EXPECT_FALSE(argumentLeft);
}

// A document's "Set window" places the main window; three numbers, or a size
// without area, leave it where it was.
TEST_F(MainFrameTest, ADocumentsWindowSettingPlacesTheMainWindow)
{
    const struct
    {
        const char* setting;
        bool moves;
    } cases[] = {
        // The window's place is kept for the next run: the moving case comes last.
        {"Set window {110,130,700}\n", false},
        {"Set window {110,130,0,520}\n", false},
        {"Set window {110,130,700,520}\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const fs::path score = Root() / "placed.oxel";
        AppFixture::WriteFile(score, std::string(c.setting) + kFrameScore);
        CRect placed;
        _look = MainWindowLook();
        _look.before = [&](MainController& window) { placed = WinAppWindow(window.Handle()).GetScreenRect(); };
        EXPECT_EQ(RunOn(score), 0);
        ASSERT_TRUE(_look.looked);
        if (c.moves) {
            EXPECT_EQ(placed, CRect(110, 130, 810, 650));
        } else {
            EXPECT_NE(placed.left, 110);
        }
    }
}

// The tester options end with the main menu read again.
TEST_F(MainFrameTest, TheTesterOptionsRebuildTheMenu)
{
    bool rebuilt = false, sameCommands = false, dialogSeen = false;
    _look.before = [&](MainController& window) {
        const QPointer<QMenuBar> before = window.Menu()->Menu().MenuBar();
        const int commands = window.Menu()->CommandCount();
        WhileOpen([&] {
            dialogSeen = OpenDialog() != nullptr;
            ClickButton("OK");
        });
        window.ExecuteCommand("Dlg_TestOptions");
        // The old bar is gone and a new one stands in its place.
        rebuilt = before.isNull() && window.Menu()->Menu().MenuBar() != nullptr;
        sameCommands = window.Menu()->CommandCount() == commands;
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(rebuilt);
    EXPECT_TRUE(sameCommands);
}

// Every palette page shows its buttons and texts whole: no row is cut at the
// page's bottom. (The anchor chooser's frame runs on below the page.)
TEST_F(MainFrameTest, EveryPalettePageShowsItsLastRowWhole)
{
    std::vector<std::string> cut;
    int pages = 0;
    _look.before = [&](MainController& window) {
        pages = window.ToolpageCount();
        for (int i = 0; i < pages; ++i) {
            window.SetToolpage(i);
            QCoreApplication::processEvents();
            QWidget* page = WidgetOf(window.ToolContainer());
            if (!page)
                continue;
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const bool choice = qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child);
                const bool shown = qobject_cast<QAbstractButton*>(child) || qobject_cast<QLabel*>(child);
                if (!child->isVisible() || choice || !shown)
                    continue;
                const QRect r = child->geometry();
                if (r.bottom() >= page->height())
                    cut.push_back("tab " + std::to_string(i + 1) + ": " + child->metaObject()->className() + " '" +
                                  child->property("text").toString().toStdString() + "' ends at " +
                                  std::to_string(r.right()) + "," + std::to_string(r.bottom()) + " in " +
                                  std::to_string(page->width()) + "x" + std::to_string(page->height()));
            }
        }
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(pages, 8);
    std::string all;
    for (const std::string& line : cut)
        all += line + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}

// The anchor chooser of every page that has one shows its choices whole: no
// choice is cut at the page's right edge.
TEST_F(MainFrameTest, EveryPalettePagesAnchorChooserShowsItsChoicesWhole)
{
    std::vector<std::string> cut;
    int choosers = 0;
    _look.before = [&](MainController& window) {
        for (int i = 0; i < window.ToolpageCount(); ++i) {
            window.SetToolpage(i);
            QCoreApplication::processEvents();
            QWidget* page = WidgetOf(window.ToolContainer());
            if (!page)
                continue;
            bool chooser = false;
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisible() || !(qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child)))
                    continue;
                chooser = true;
                // The text's own width, not the box the layout gave it.
                const int needed = child->sizeHint().width();
                const QRect r = child->geometry();
                if (r.left() + needed > page->width() || r.right() >= page->width())
                    cut.push_back("tab " + std::to_string(i + 1) + ": '" +
                                  child->property("text").toString().toStdString() + "' needs " +
                                  std::to_string(r.left() + needed) + " of " + std::to_string(page->width()));
            }
            choosers += chooser ? 1 : 0;
        }
    };
    EXPECT_EQ(RunOn(_score), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_GE(choosers, 4);
    std::string all;
    for (const std::string& line : cut)
        all += line + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}
