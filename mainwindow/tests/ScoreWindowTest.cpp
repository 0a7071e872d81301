// ScoreWindowTest.cpp: the score window driven as a user drives it: mouse,
// wheel and keys through the real widget reach the current tool of its tool
// stack; the results the tools give change the stack in their fixed order;
// the window's named commands, the hint window of the tools, page pictures,
// snapshot rectangles and MIDI step entry.
#include "mainwindow/Program.h"

#include "Lib/Cursors.h"
#include "Lib/MemoryDC.h"
#include "Lib/MessageLoop.h"
#include "Lib/QtImageReader.h"
#include "Lib/WinHandles.h"
#include "commands/tables/CommandManagerList.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/LogSink.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "document/Doc.h"
#include "voices/ActionHolder.h"
#include "document/Piece.h"
#include "document/tests/ToldLines.h"
#include "files/oxel/document/DocWriter.h"
#include "layout/shapes/ShapeBase.h"
#include "layout/shapes/SnapShapes.h"
#include "document/DocOptionsText.h"
#include "layout/shapes/VShape.h"
#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/ImageReader.h"
#include "mainwindow/BaseTools.h"
#include "mainwindow/DocController.h"
#include "mainwindow/HintWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageImages.h"
#include "interchange/export/HtmlSite.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "mainwindow/tests/ToolHintProbe.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "core/MusicTerms/Key.h"
#include "voices/SONote.h"
#include "voices/Voice.h"
#include "document/MasterStaff.h"
#include "document/MasterBar.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "tools/ClickSearch.h"
#include "tools/Tool.h"
#include "voices/EventTools.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

// Tools that write what reaches them into one log.
std::vector<std::string>& ToolLog()
{
    static std::vector<std::string> log;
    return log;
}

template <int N>
class LogTool : public Tool
{
public:
    explicit LogTool(Doc* doc, bool handles = true) : Tool(doc), _handles(handles) {}
    ~LogTool() override { ToolLog().push_back("delete " + std::to_string(N)); }

    void OnLButtonDown(ToolResult& r, ClickInfo& c, unsigned) override { Note(r, c, "LDown"); }
    void OnLButtonUp(ToolResult& r, ClickInfo& c, unsigned) override { Note(r, c, "LUp"); }
    void OnLButtonDblclk(ToolResult& r, ClickInfo& c, unsigned) override { Note(r, c, "LDbl", false); }
    void OnRButtonDown(ToolResult& r, ClickInfo& c, unsigned) override { Note(r, c, "RDown"); }
    void OnRButtonUp(ToolResult& r, ClickInfo& c, unsigned) override { Note(r, c, "RUp"); }
    void OnMouseWheel(ToolResult& r, ClickInfo& c, unsigned, int delta) override
    {
        Note(r, c, "Wheel " + std::to_string(delta));
    }
    void OnKeyDown(ToolResult& r, WPARAM key, LPARAM) override
    {
        ToolLog().push_back("KeyDown " + std::to_string(key));
        r.handled = _handles;
    }
    void OnKeyUp(ToolResult& r, WPARAM key, LPARAM) override
    {
        ToolLog().push_back("KeyUp " + std::to_string(key));
        r.handled = false;
    }
    void Resume() override { ToolLog().push_back("resume " + std::to_string(N)); }

    ToolResult _next;        // the result handed back by the next press
    bool _handles;

private:
    void Note(ToolResult& r, ClickInfo& c, const std::string& what, bool handles = true)
    {
        ToolLog().push_back(what + " page " + std::to_string(c._page) + (c._doubleClick ? " double" : "") +
                            (c._rightButton ? " right" : ""));
        if (what == "LDown" && _next.action != ToolResult::kNone) {
            r = _next;
            _next = ToolResult();
        }
        r.handled = _handles && handles;
    }
};

class ThrowingTool : public Tool
{
public:
    using Tool::Tool;
    void OnLButtonDown(ToolResult&, ClickInfo&, unsigned) override { throw std::runtime_error("no such bar"); }
};

namespace {

std::string Score(int bars)
{
    std::string text = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}";
    for (int i = 0; i < bars; ++i)
        text += " c d e f |";
    return text + "\nEnd\nEnd\n";
}

QWidget* ScoreWidget(MainController& window)
{
    return WidgetOf(window.ClientWindow().Handle());
}

// The window point of a point on a page (1/100 mm).
QPoint PointOnPage(DocController& score, int page, CPoint p)
{
    const CPoint origin = score.Book().GetPageOrigin(page);
    return QPoint(score.DocOffset().x + origin.x + static_cast<int>(p.x * score.Scale()),
                  score.DocOffset().y + origin.y + static_cast<int>(p.y * score.Scale()));
}

// The document as Oxel, without its comment lines (they note layout state).
std::string OxelOf(Doc& doc)
{
    std::ostringstream out;
    WriteDocOxel(doc, out, "probe", OxelExportOptions());
    std::istringstream in(out.str());
    std::string text, line;
    while (std::getline(in, line))
        if (line.rfind('%', 0) != 0)
            text += line + "\n";
    return text;
}

class ScoreWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
        _score = Root() / "probe.oxel";
        AppFixture::WriteFile(_score, Score(4));
        InstallProbeWindow(_look, 150);
        ToolLog().clear();
    }
    void TearDown() override
    {
        DocController::SetCrashDialog({});
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    // Runs `body` inside the message loop of the real main window.
    int Run(std::function<void(MainController&)> body, const fs::path& score = {})
    {
        _look.before = [this, body](MainController& window) {
            ScopedUi ui(&_ui);
            ScopedProblemList problems(&_problems);
            SetLanguage(kEnglish);
            body(window);
        };
        return RunProgram({(score.empty() ? _score : score).string()});
    }
    fs::path _score;
    MainWindowLook _look;
    RecordingUi _ui;
    ProblemList _problems;
};

} // namespace

TEST_F(ScoreWindowTest, TheStackKeepsOneToolOfAClassAndDeletesWhatItRefusesOrPops)
{
    std::vector<std::string> stacks;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc* doc = &window.GetDoc();
        stacks.push_back(score.ToolStackText());
        score.PushTool(new LogTool<1>(doc));
        score.PushTool(new LogTool<2>(doc));
        stacks.push_back(score.ToolStackText());
        // A second tool of a class already lower in the stack is refused and deleted.
        score.PushTool(new LogTool<1>(doc));
        stacks.push_back(score.ToolStackText() + " depth " + std::to_string(score.GetToolStackDepth()));
        ToolResult pop;
        pop.action = ToolResult::kPop;
        pop.handled = true;
        score.ProcessToolResult(pop);
        stacks.push_back(score.ToolStackText());
        score.ProcessToolResult(pop);
        // Only the base tool is left: neither a pop nor a replace takes it away.
        score.ProcessToolResult(pop);
        ToolResult replace;
        replace.action = ToolResult::kReplace;
        replace.object = static_cast<Tool*>(new LogTool<3>(doc));
        score.ProcessToolResult(replace);
        stacks.push_back(score.ToolStackText() + " depth " + std::to_string(score.GetToolStackDepth()));
    });
    ASSERT_TRUE(_look.looked);
    const std::vector<std::string> expected = {
        "Tool => TNoteTool  Stack=[TNoteTool]",
        "Tool => LogTool<2>  Stack=[LogTool<2>, LogTool<1>, TNoteTool]",
        "Tool => LogTool<2>  Stack=[LogTool<2>, LogTool<1>, TNoteTool] depth 3",
        "Tool => LogTool<1>  Stack=[LogTool<1>, TNoteTool]",
        "Tool => TNoteTool  Stack=[TNoteTool] depth 1",
    };
    EXPECT_EQ(stacks, expected);
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"delete 1", "delete 2", "resume 1", "delete 1", "delete 3"}));
    const std::string german = "Fehler aufgetreten. Progamm wird fortgesetzt.";
    ASSERT_EQ(_ui.boxes.size(), 2u);
    for (const std::string& box : _ui.boxes)
        EXPECT_NE(box.find(german), std::string::npos) << box;
}

TEST_F(ScoreWindowTest, DestroyingTheWindowDeletesThePushedToolsTopFirstAndLeavesTheBaseTool)
{
    auto base = std::make_unique<LogTool<9>>(nullptr);
    {
        DocController score;
        score.SetBaseTool(base.get());
        score.PushTool(new LogTool<1>(nullptr));
        score.PushTool(new LogTool<2>(nullptr));
        score.PushTool(new LogTool<3>(nullptr));
        EXPECT_EQ(score.GetToolStackDepth(), 4);
    }
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"delete 3", "delete 2", "delete 1"}));
}

TEST_F(ScoreWindowTest, AResultPushesItsSuccessorBeforeTheDocumentIsReformatted)
{
    struct Watch : DocObserver
    {
        DocController* score = nullptr;
        std::vector<std::string> seen;
        void OnLayoutChanged() override { seen.push_back(ToolClassName(score->GetCurrentTool())); }
    } watch;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        watch.score = &score;
        window.GetDoc().AddObserver(&watch);
        ToolResult result;
        result.action = ToolResult::kPush;
        result.object = static_cast<Tool*>(new LogTool<4>(&window.GetDoc()));
        result.updateLevel = 3;
        result.redraw = true;
        result.cursorId = 32649;
        score.ProcessToolResult(result);
        window.GetDoc().RemoveObserver(&watch);
    });
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_EQ(watch.seen.front(), "LogTool<4>");
}

TEST_F(ScoreWindowTest, MouseAndKeysReachTheCurrentToolAndWhatItLeavesGoesOn)
{
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        LogTool<1> tool(&window.GetDoc());
        score.SetBaseTool(&tool);
        QWidget* widget = ScoreWidget(window);
        const QPoint onPage = PointOnPage(score, 0, CPoint(5000, 5000));
        // The desk at the window's top-left corner lies beside every page.
        const QPoint beside(2, 2);
        ASSERT_EQ(score.BookPosition().x > 2, true);
        QTest::mousePress(widget, Qt::LeftButton, {}, beside);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, beside);
        QTest::mousePress(widget, Qt::LeftButton, {}, onPage);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, onPage);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, onPage);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, onPage);
        QTest::mousePress(widget, Qt::RightButton, {}, onPage);
        QTest::mouseRelease(widget, Qt::RightButton, {}, onPage);
        QWheelEvent wheel(QPointF(onPage), QPointF(widget->mapToGlobal(onPage)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        QTest::keyPress(widget, Qt::Key_F7);
        QTest::keyRelease(widget, Qt::Key_F7);
        score.ClearBaseTool();
    });
    ASSERT_TRUE(_look.looked);
    const std::vector<std::string> expected = {
        // Beside the pages: the press goes to the view, the release to the tool.
        "LUp page -1",
        "LDown page 0", "LUp page 0",
        // The double click offered to the double-click slot and, ignored
        // there, to the press slot.
        "LDbl page 0 double", "LDown page 0 double", "LUp page 0",
        "RDown page 0 right", "RUp page 0",
        "Wheel -120 page 0",
        "KeyDown 118", "KeyUp 118",
        "delete 1",
    };
    EXPECT_EQ(ToolLog(), expected);
}

TEST_F(ScoreWindowTest, AClickOnTheStaffAsksTheDocumentWhichToolItWantsAndTheReleasePopsIt)
{
    std::string during, after, requested, oxelBefore, oxelAfter;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        oxelBefore = OxelOf(doc);
        Piece* piece = doc.GetActivePiece();
        ASSERT_NE(piece, nullptr);
        CRect bar;
        const int page = piece->GetBarRect(bar, 1, 0);
        ASSERT_GE(page, 0);
        const QPoint staff =
            PointOnPage(score, page, CPoint((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2));
        QWidget* widget = ScoreWidget(window);
        QTest::mousePress(widget, Qt::LeftButton, {}, staff);
        during = score.ToolStackText();
        if (auto* tool = dynamic_cast<TRequestedTool*>(score.GetCurrentTool()))
            requested = tool->RequestName();
        QTest::mouseMove(widget, staff + QPoint(3, 0));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, staff + QPoint(3, 0));
        after = score.ToolStackText();
        oxelAfter = OxelOf(doc);
    });
    ASSERT_TRUE(_look.looked);
    // The staff's note under the click takes the press and swallows it.
    EXPECT_EQ(during, "Tool => TNullTool  Stack=[TNullTool, TNoteTool]");
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(after, "Tool => TNoteTool  Stack=[TNoteTool]");
    // The swallowed click edits nothing: the document reads the same.
    EXPECT_EQ(oxelAfter, oxelBefore);
}

TEST_F(ScoreWindowTest, AFailingToolShowsTheCrashDialogAndTheProgramGoesOnOrEndsAsChosen)
{
    // The dialog's choice, and the exit code of the run: going on ends as
    // the probe ends it (0); a rescue end and an end at once are failures.
    for (const auto& [choice, exitCode] : std::vector<std::pair<int, int>>{{0, 0}, {1, kExitFatal}, {2, kExitFatal}}) {
        SCOPED_TRACE(choice);
        std::vector<std::string> crashes;
        DocController::SetCrashDialog(
            [&, choice = choice](const std::string& handler, const std::string& failure, const std::string& tool) {
                crashes.push_back(handler + "|" + failure + "|" + tool);
                return choice;
            });
        _look = MainWindowLook();
        _look.endsByItself = choice != 0;
        const int code = Run([&](MainController& window) {
            DocController& score = window.ScoreWindow();
            ThrowingTool tool(&window.GetDoc());
            score.SetBaseTool(&tool);
            const QPoint onPage = PointOnPage(score, 0, CPoint(5000, 5000));
            QTest::mousePress(ScoreWidget(window), Qt::LeftButton, {}, onPage);
            QTest::mouseRelease(ScoreWidget(window), Qt::LeftButton, {}, onPage);
            score.ClearBaseTool();
        });
        EXPECT_EQ(crashes, (std::vector<std::string>{"OnLButtonDown|RuntimeError:no such bar|ThrowingTool"}));
        EXPECT_EQ(code, exitCode);
        EXPECT_FALSE(_look.endedLate);
    }
}

TEST_F(ScoreWindowTest, APressWhileTheWindowHoldsTheMouseIsNotedAndStillProcessed)
{
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        LogTool<1> tool(&window.GetDoc());
        score.SetBaseTool(&tool);
        window.ClientWindow().CaptureMouse();
        const QPoint onPage = PointOnPage(score, 0, CPoint(5000, 5000));
        QTest::mousePress(ScoreWidget(window), Qt::LeftButton, {}, onPage);
        QTest::mouseRelease(ScoreWidget(window), Qt::LeftButton, {}, onPage);
        score.ClearBaseTool();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(_problems.Messages(), (std::vector<std::string>{"Maus-Capture falsch"}));
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"LDown page 0", "LUp page 0", "delete 1"}));
}

TEST_F(ScoreWindowTest, TheCommandTableHasItsRowsCaptionsAndStates)
{
    int rows = 0;
    for (const CommandItem<DocController>* item = DocController::CommandItems(); item->_exec; ++item)
        ++rows;
    EXPECT_EQ(rows, 118);
    EXPECT_STREQ(DocController::GetDocControllerCommandText(2), "Zoom in");
    EXPECT_STREQ(DocController::GetDocControllerCommandText(9), "Scroll up");
    EXPECT_STREQ(DocController::GetDocControllerCommandText(21), "$");
    EXPECT_STREQ(DocController::GetDocControllerCommandText(134), "%");
    EXPECT_STREQ(DocController::GetDocControllerCommandText(41), "?????");
    SetLanguage(kGerman);
    EXPECT_STREQ(DocController::GetDocControllerCommandText(134), "Timertest");
    EXPECT_STREQ(DocController::GetDocControllerCommandText(40), "Gehe zu...");
    SetLanguage(kEnglish);

    struct Seen
    {
        std::string caption;
        int gridBefore = 0, gridAfter = 0, stepBefore = 0, stepAfter = 0, image = 0;
        double zoomBefore = 0, zoomAfter = 0;
    } seen;
    Run([&](MainController& window) {
        CommandManagerList& list = CommandManagerList::Get();
        DocController& score = window.ScoreWindow();
        seen.caption = list.GetText(list.Find("ZoomIn"));
        seen.image = list.GetId(list.Find("StartPlayOrStop"));
        seen.zoomBefore = score.Zoom();
        list.Execute(list.Find("ZoomIn"));
        seen.zoomAfter = score.Zoom();
        const CommandRef grid = list.Find("ToggleGridDisplay");
        seen.gridBefore = list.GetState(grid);
        list.Execute(grid);
        seen.gridAfter = list.GetState(grid);
        const CommandRef step = list.Find("ToggleStepmode");
        seen.stepBefore = list.GetState(step);
        list.Execute(step);
        seen.stepAfter = list.GetState(step);
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(seen.caption, "Zoom in");
    EXPECT_EQ(seen.image, 4);
    EXPECT_GT(seen.zoomAfter, seen.zoomBefore);
    EXPECT_EQ(seen.gridBefore, 1);
    EXPECT_EQ(seen.gridAfter, 2);
    EXPECT_EQ(seen.stepBefore, 1);
    EXPECT_EQ(seen.stepAfter, 2);
}

TEST_F(ScoreWindowTest, PushCommandsRefuseASecondPushedToolAndPageCommandsStopAtTheEnds)
{
    const fs::path longScore = Root() / "long.oxel";
    AppFixture::WriteFile(longScore, Score(160));
    std::vector<int> pages;
    int numPages = 0;
    Run(
        [&](MainController& window) {
            CommandManagerList& list = CommandManagerList::Get();
            DocController& score = window.ScoreWindow();
            Doc& doc = window.GetDoc();
            numPages = doc.NumPages();
            score.PushTool(new LogTool<1>(&doc));
            list.Execute(list.Find("PushInsertBarlineTool"));
            score.PopTool();
            for (const char* name : {"GoToPrevPage", "GoToNextPage", "GoToLastPage", "GoToNextPage", "GoToFirstPage"}) {
                list.Execute(list.Find(name));
                pages.push_back(doc._currentPage);
            }
        },
        longScore);
    ASSERT_TRUE(_look.looked);
    ASSERT_GE(numPages, 2);
    EXPECT_EQ(_problems.Messages(), (std::vector<std::string>{"Tool not possible"}));
    EXPECT_EQ(pages, (std::vector<int>{0, 1, numPages - 1, numPages - 1, 0}));
}

TEST_F(ScoreWindowTest, TheHintWindowFitsItsLinesAndGivesTheFocusBack)
{
    struct Seen
    {
        bool createdHidden = false, hiddenAfterText = false, shownAgain = false, focusKept = false;
        int height = 0, pitch = 0;
        std::vector<std::string> lines;
    } seen;
    Run([&](MainController& window) {
        HelpWinHolder hint;
        hint.SetText("");
        seen.createdHidden = hint.Window() && !IsWindowVisible(hint.Window()->Handle()) && !hint.WasShown();
        hint.SetText("Staff 2, bar 7\n  insert a bar line  ");
        seen.lines = hint.Controller()->Lines();
        seen.pitch = hint.Controller()->LinePitch();
        seen.height = GetClientRect(hint.Window()->Handle()).bottom;
        hint.Hide();
        hint.SetText("Staff 3, bar 8");
        seen.hiddenAfterText = !IsWindowVisible(hint.Window()->Handle());
        hint.Show();
        seen.shownAgain = IsWindowVisible(hint.Window()->Handle());
        window.ClientWindow().SetFocus();
        QTest::mouseClick(WidgetOf(hint.Window()->Handle()), Qt::LeftButton, {}, QPoint(4, 4));
        SendMessage(hint.Window()->Handle(), WM_SETFOCUS, 0, 0);
        seen.focusKept = GetFocus() == window.Handle() || GetFocus() == window.ClientWindow().Handle();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(seen.createdHidden);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Staff 2, bar 7", "insert a bar line"}));
    EXPECT_GT(seen.pitch, 5);
    EXPECT_EQ(seen.height, 2 * seen.pitch + 6);
    EXPECT_TRUE(seen.hiddenAfterText);
    EXPECT_TRUE(seen.shownAgain);
    EXPECT_TRUE(seen.focusKept);
}

TEST_F(ScoreWindowTest, AToolsHintBesideThePointerSpeaksTheLanguageOfTheUserInterface)
{
    struct Case
    {
        int language;
        const char* firstLine;
    };
    const Case cases[] = {
        {kGerman, "Linksklick: Taktstrich einf\xFCgen"},
        {kEnglish, "Leftclick: insert barline"},
    };
    // The pointer goes back where it was, also after a failed assertion: the zoom
    // keeps the point under it.
    struct RestorePointer
    {
        QPoint before = QCursor::pos();
        ~RestorePointer() { QCursor::setPos(before); }
    } restorePointer;
    for (const Case& c : cases) {
        struct Seen
        {
            bool tool = false, visible = false;
            std::vector<std::string> lines;
            QPoint pointer, hint;
        } seen;
        Run([&](MainController& window) {
            SetLanguage(c.language);
            HelpWinHolder* hint = PointInsertBarlineToolAt(window, 1);
            seen.tool = hint != nullptr;
            if (!hint || !hint->Controller())
                return;
            seen.visible = hint->IsVisible();
            seen.lines = hint->Controller()->Lines();
            QWidget* widget = ScoreWidget(window);
            seen.pointer = widget->mapToGlobal(BarMiddleInScoreWindow(window, 1));
            seen.hint = WidgetOf(hint->Window()->Handle())->mapToGlobal(QPoint(0, 0));
        });
        ASSERT_TRUE(_look.looked);
        ASSERT_TRUE(seen.tool) << c.firstLine;
        EXPECT_TRUE(seen.visible) << c.firstLine;
        ASSERT_FALSE(seen.lines.empty()) << c.firstLine;
        EXPECT_EQ(seen.lines.front(), c.firstLine);
        // The window stands 16 pixels right of and below the pointer (its frame may lie outside).
        EXPECT_GE(seen.hint.x(), seen.pointer.x() + 16) << c.firstLine;
        EXPECT_GE(seen.hint.y(), seen.pointer.y() + 16) << c.firstLine;
        EXPECT_LE(seen.hint.x(), seen.pointer.x() + 24) << c.firstLine;
        EXPECT_LE(seen.hint.y(), seen.pointer.y() + 24) << c.firstLine;
    }
}

TEST(PageImageNames, PageNumbersHaveThreeDigitsAndDelaysAreRounded)
{
    EXPECT_EQ(PageImageName("score #.png", 1), "score 001.png");
    EXPECT_EQ(PageImageName("score #.png", 12), "score 012.png");
    EXPECT_EQ(GifDelayFor(250), 25);
    EXPECT_EQ(GifDelayFor(255), 26);
    EXPECT_EQ(GifJoinArguments(25, "/s/a b.GIF", {"/s/tmp-frame-1.gif"}),
              (std::vector<std::string>{"--loop", "--delay=25", "-o", "/s/a b.GIF", "/s/tmp-frame-1.gif"}));
}

TEST_F(ScoreWindowTest, PagePicturesAreWrittenByNumberWithAnEvenSizeWhenAsked)
{
    const fs::path folder = Root() / "pictures";
    fs::create_directories(folder);
    std::vector<std::string> results, onlyCurrent;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        const double zoom = score.Zoom();
        GraphicExportSettings settings;
        settings.folder = folder.string() + "/";
        settings.format = 3;
        settings.namePattern = "probe #.png";
        settings.dpi = 75;
        settings.evenSize = true;
        settings.pageList = {0};
        score.ExportPageImages(settings, nullptr, &results);
        settings.allPages = false;
        settings.singlePage = 2;
        settings.namePattern = "current #.png";
        score.ExportPageImages(settings, nullptr, &onlyCurrent);
        EXPECT_EQ(score.Zoom(), zoom);
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_EQ(results, (std::vector<std::string>{folder.string() + "/probe 001.png"}));
    EXPECT_TRUE(onlyCurrent.empty());
    QImage picture(QString::fromStdString(results.front()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width() % 2, 0);
    EXPECT_EQ(picture.height() % 2, 0);
    EXPECT_GT(picture.height(), picture.width());
}

TEST_F(ScoreWindowTest, SnapshotsWithoutRectanglesSayNothingIsDefinedAndRecordingDoesNotStart)
{
    int frame = -1;
    std::string folder;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        score.SnapRects();
        score.ToggleSnaps();
        frame = score.RecordingFrame();
        // A snapshot folder outside the document's folder is not taken.
        doc._snapPath = "/etc/";
        folder = score.SnapshotFolder();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(frame, 0);
    const std::string none = "No snap-regions defined in this document.";
    ASSERT_EQ(_ui.boxes.size(), 2u);
    for (const std::string& box : _ui.boxes)
        EXPECT_NE(box.find(none), std::string::npos) << box;
    EXPECT_EQ(folder, (Root() / "Snapshots").string() + "/");
    EXPECT_EQ(_problems.Count(), 1u);
}

namespace {

class FakeStepEntry : public StepEntryTarget
{
public:
    std::vector<std::vector<int>> entered;
    int notes = 0;
    int AppendStepNote(Piece&, int, int, const std::vector<int>& keys, bool, void** note) override
    {
        entered.push_back(keys);
        *note = &notes;
        return 0;
    }
    bool RespellEnharmonic(Piece&, void*, int) override { return true; }
};

} // namespace

TEST_F(ScoreWindowTest, StepEntryTakesAChordWhenItsLastKeyIsReleased)
{
    FakeStepEntry entry;
    SetStepEntryTarget(&entry);
    std::vector<std::string> respell;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        // Step mode off: MIDI keys are dropped.
        score.OnMidiInput(0x90, 60, 90);
        score.OnMidiInput(0x80, 60, 0);
        score.SetStepMode(true);
        // 36 and 37 together respell the last note; there is none yet.
        score.OnMidiInput(0x90, 36, 80);
        score.OnMidiInput(0x90, 37, 80);
        score.OnMidiInput(0x80, 36, 0);
        score.OnMidiInput(0x90, 37, 0);
        respell = _problems.Messages();
        // A chord of three, one key pressed twice: entered once, at the last release.
        score.OnMidiInput(0x90, 60, 80);
        score.OnMidiInput(0x90, 64, 80);
        score.OnMidiInput(0x80, 60, 0);
        score.OnMidiInput(0x90, 60, 80);
        score.OnMidiInput(0x90, 67, 80);
        score.OnMidiInput(0x80, 60, 0);
        score.OnMidiInput(0x80, 64, 0);
        EXPECT_TRUE(entry.entered.empty());
        score.OnMidiInput(0x80, 67, 0);
        score.SetStepMode(false);
    });
    SetStepEntryTarget(nullptr);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(respell, (std::vector<std::string>{"No note yet available for enh. exchange"}));
    EXPECT_EQ(entry.entered, (std::vector<std::vector<int>>{{60, 64, 67}}));
}

TEST_F(ScoreWindowTest, TheProgramsStepEntryEntersTheChordIntoTheCursorStaffAsOneUndoStep)
{
    SetStepEntryTarget(nullptr);   // the program's own entry
    std::vector<int> keys;
    int eventsBefore = -1, eventsAfter = -1, eventsUndone = -1;
    std::string names;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        score.SetStepMode(true);
        // The undo puts a voice of its own in place: the voice is looked up each time.
        auto stepVoice = [&] { return doc.GetActivePiece()->GetStaff(score.StepCursorStaff())->GetActiveVoice(); };
        auto count = [&] {
            int n = 0;
            for (Event* e = stepVoice()->GetFirstEvent(); e; e = e->_next)
                ++n;
            return n;
        };
        eventsBefore = count();
        score.OnMidiInput(0x90, 60, 80);
        score.OnMidiInput(0x90, 64, 80);
        score.OnMidiInput(0x80, 60, 0);
        score.OnMidiInput(0x80, 64, 0);
        eventsAfter = count();
        if (auto* chord = dynamic_cast<SONote*>(stepVoice()->GetLastEvent()))
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                keys.push_back(chord->GetNote(i).GetMidiKey());
        names = TheUndoManager().GetUndoNames();
        doc.Undo();
        eventsUndone = count();
        score.SetStepMode(false);
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(eventsAfter, eventsBefore + 1);
    EXPECT_EQ(keys, (std::vector<int>{60, 64}));
    EXPECT_EQ(names.substr(0, names.find('|')), "Append note");
    EXPECT_EQ(eventsUndone, eventsBefore);
}

TEST_F(ScoreWindowTest, ShiftHeldAtTheReleaseTiesTheStepEntryToTheNoteBeforeIt)
{
    SetStepEntryTarget(nullptr);   // the program's own entry
    std::vector<int> ties;         // ties begun by the first entry: after the plain, then the Shift entry
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        score.SetStepMode(true);
        auto stepVoice = [&] { return doc.GetActivePiece()->GetStaff(score.StepCursorStaff())->GetActiveVoice(); };
        auto play = [&](bool shift) {
            _ui.shift = shift;
            score.OnMidiInput(0x90, 62, 80);
            score.OnMidiInput(0x80, 62, 0);
            _ui.shift = false;
        };
        play(false);
        auto* first = dynamic_cast<SONote*>(stepVoice()->GetLastEvent());
        play(false);
        ties.push_back(first ? first->_tieStarts : -1);
        doc.Undo();
        first = dynamic_cast<SONote*>(stepVoice()->GetLastEvent());
        play(true);
        ties.push_back(first ? first->_tieStarts : -1);
        score.SetStepMode(false);
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(ties, (std::vector<int>{0, 1}));
}

TEST_F(ScoreWindowTest, TheTableOfContentsIsOneUndoStepAndIsWrittenWithTheDocument)
{
    std::string before, after, undone;
    Run([&](MainController& window) {
        Doc& doc = window.GetDoc();
        CommandManagerList& list = CommandManagerList::Get();
        before = OxelOf(doc);
        // The command asks for its choices first: page order, no numbers.
        WhileOpen([] { ClickButton("OK"); });
        list.Execute(list.Find("AddTableOfContents"));
        after = OxelOf(doc);
        doc.Undo();
        undone = OxelOf(doc);
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("Probe"), std::string::npos);
    EXPECT_EQ(undone, before);
}

TEST_F(ScoreWindowTest, ResultCursorsAndScrollRequestsWhileTheMouseIsCaptured)
{
    const fs::path longScore = Root() / "long.oxel";
    AppFixture::WriteFile(longScore, Score(160));
    std::vector<int> cursors;
    CPoint free, captured, start;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        for (int id : {0, 32000, 32649}) {
            ToolResult result;
            result.cursorId = id;
            score.ProcessToolResult(result);
            cursors.push_back(GetWindowCursorId(window.ClientWindow().Handle()));
        }
        start = score.ScrollPosition();
        ToolResult scroll;
        scroll.scrollRequest = true;
        scroll.scrollBar = 150;
        // A tool dragging holds the capture: the view stays.
        window.ClientWindow().CaptureMouse();
        score.ProcessToolResult(scroll);
        captured = score.ScrollPosition();
        window.ClientWindow().ReleaseMouse();
        score.ProcessToolResult(scroll);
        free = score.ScrollPosition();
    }, longScore);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(cursors, (std::vector<int>{0, 32000, 32649}));
    EXPECT_EQ(captured, start);
    EXPECT_NE(free, start);
}

TEST_F(ScoreWindowTest, ARightPressNoToolTakesStartsTheViewMovingToolUntilTheRelease)
{
    std::string during, after;
    CPoint before, dragged;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        QWidget* widget = ScoreWidget(window);
        const QPoint onPage = PointOnPage(score, 0, CPoint(15000, 20000));
        before = score.ScrollPosition();
        QTest::mousePress(widget, Qt::RightButton, {}, onPage);
        during = score.ToolStackText();
        QMouseEvent move(QEvent::MouseMove, QPointF(onPage - QPoint(0, 40)), QPointF(widget->mapToGlobal(onPage)),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        dragged = score.ScrollPosition();
        QTest::mouseRelease(widget, Qt::RightButton, {}, onPage - QPoint(0, 40));
        after = score.ToolStackText();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(during, "Tool => Move3DTool  Stack=[Move3DTool, TNoteTool]");
    EXPECT_EQ(dragged.y, before.y + 40);
    EXPECT_EQ(after, "Tool => TNoteTool  Stack=[TNoteTool]");
}

TEST_F(ScoreWindowTest, SnapshotRectanglesAreWrittenAndRecordedAsFramesJoinedIntoAnAnimation)
{
    QtImageWriter writer;
    ScopedImageWriter useWriter(&writer);
    const fs::path folder = Root() / "Snapshots";
    int counted = 0, framesAfterStart = 0, framesAfterStop = -1;
    bool pagesWhileAsked = false, pieceViewAfter = false;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        auto element = std::make_unique<VShape>(&doc);
        element->SetShape(ShapeFactory::Create(kShapeSnap, nullptr));
        element->SetRect(CPoint(2000, 3000), CPoint(6000, 3000));
        element->SetPlacementMode(VListElement::kFixed);
        element->_pageFrom = 1;
        static_cast<SnapShape*>(element->GetShape())->file = "shot.png";
        doc.InsertVListElement(std::move(element));
        doc.Reformat();
        counted = score.SnapPages(true);
        // From piece view: the pages are back while the pictures are made,
        // and piece view afterwards.
        score.EnterPieceView();
        ChildController::SetSnapSaveDialog([&](int&, bool&, int&, int) {
            pagesWhileAsked = !score.IsPieceView();
            return true;
        });
        score.SnapRects();
        ChildController::SetSnapSaveDialog({});
        pieceViewAfter = score.IsPieceView();
        score.LeavePieceView(true);
        doc._snapInterval = 250;
        score.ToggleSnaps();
        framesAfterStart = score.RecordingFrame();
        score.RecordFrame();
        score.RecordFrame();
        score.ToggleSnaps();
        framesAfterStop = score.RecordingFrame();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(counted, 1);
    EXPECT_TRUE(pagesWhileAsked);
    EXPECT_TRUE(pieceViewAfter);
    // The picture takes the extension of the document's format.
    EXPECT_TRUE(fs::exists(folder / "shot.PNG"));
    ASSERT_FALSE(_ui.boxes.empty());
    EXPECT_NE(_ui.boxes.front().find("Generated files:"), std::string::npos) << _ui.boxes.front();
    EXPECT_EQ(framesAfterStart, 1);
    EXPECT_EQ(framesAfterStop, 0);
    EXPECT_TRUE(fs::exists(folder / "tmp-frame-1.GIF"));
    EXPECT_TRUE(fs::exists(folder / "tmp-frame-2.GIF"));
    std::ifstream script(folder / "createAnimatedGif.sh");
    std::string line;
    std::getline(script, line);
    EXPECT_EQ(line, "gifsicle '--loop' '--delay=25' '-o' '" + (folder / "shot.GIF").string() + "' '" +
                        (folder / "tmp-frame-1.GIF").string() + "' '" + (folder / "tmp-frame-2.GIF").string() + "'");
    // gifsicle runs on its own; where it is installed its animation appears.
    if (fs::exists("/usr/bin/gifsicle")) {
        for (int i = 0; i < 50 && !fs::exists(folder / "shot.GIF"); ++i)
            QTest::qWait(100);
        EXPECT_TRUE(fs::exists(folder / "shot.GIF"));
    }
}

TEST_F(ScoreWindowTest, StepModeClampsTheCursorIntoThePageAndGoToBlockShowsTheBlock)
{
    const fs::path longScore = Root() / "long.oxel";
    AppFixture::WriteFile(longScore, Score(400));
    int lastOnFirstPage = -1, cursor = -1, blockPage = -1, pageOfBar = -2;
    Run(
        [&](MainController& window) {
            DocController& score = window.ScoreWindow();
            Doc& doc = window.GetDoc();
            Piece* piece = doc.GetActivePiece();
            ASSERT_NE(piece, nullptr);
            CRect rect;
            for (int b = 0; b < piece->NumBars(); ++b)
                if (piece->GetBarRect(rect, b) == 0)
                    lastOnFirstPage = b;
            score.SetStepMode(true);
            for (int i = 0; i < 300; ++i)
                score.CmdRight();
            score.SetStepMode(false);
            doc.SetCurrentPage(0);
            score.SetStepMode(true);
            cursor = score.StepCursorBar();
            score.SetStepMode(false);
            piece->_selectedBlocks = {SelectedBlock{350, 0, 351, 0}};
            pageOfBar = piece->GetBarRect(rect, 350);
            CommandManagerList& list = CommandManagerList::Get();
            list.Execute(list.Find("GoToBlock"));
            blockPage = doc._currentPage;
            piece->_selectedBlocks.clear();
        },
        longScore);
    ASSERT_TRUE(_look.looked);
    ASSERT_GT(lastOnFirstPage, 0);
    EXPECT_EQ(cursor, lastOnFirstPage);
    ASSERT_GT(pageOfBar, 0);
    EXPECT_EQ(blockPage, pageOfBar);
}

TEST_F(ScoreWindowTest, UpdateLevelsWithoutAnActivePieceReformatOnlyTheWholeDocument)
{
    struct Count : DocObserver
    {
        int layouts = 0;
        void OnLayoutChanged() override { ++layouts; }
    } count;
    std::vector<int> layouts;
    Run([&](MainController& window) {
        Doc& doc = window.GetDoc();
        DocController& score = window.ScoreWindow();
        doc.AddObserver(&count);
        const int active = doc._activePiece.index;
        doc._activePiece.index = -1;
        for (int level : {0, 1, 2, 3}) {
            count.layouts = 0;
            ToolResult result;
            result.updateLevel = level;
            score.ProcessToolResult(result);
            layouts.push_back(count.layouts);
        }
        doc._activePiece.index = active;
        doc.RemoveObserver(&count);
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_EQ(layouts.size(), 4u);
    EXPECT_EQ(layouts[0], 0);
    EXPECT_EQ(layouts[1], 0);
    EXPECT_EQ(layouts[2], 0);
    EXPECT_GT(layouts[3], 0);
}

TEST_F(ScoreWindowTest, GoToShowsTheBarOrPageAskedForAndFallsBackToTheEnds)
{
    const fs::path longScore = Root() / "long.oxel";
    AppFixture::WriteFile(longScore, Score(400));
    std::vector<std::pair<int, int>> asks = {{0, 350}, {1, 1}, {1, 999}, {0, 1}};
    std::vector<int> pages;
    int pageOfBar = -1, lastPage = -1;
    CRect barRect, pageRect;
    ViewFocus focusAfterBar;
    size_t next = 0;
    DocController::SetGoToDialog([&](int& mode, int& number) {
        mode = asks[next].first;
        number = asks[next].second;
        ++next;
        return true;
    });
    Run(
        [&](MainController& window) {
            Doc& doc = window.GetDoc();
            pageOfBar = doc.GetActivePiece()->GetBarRect(barRect, doc.GetActivePiece()->GetBarList().FindBarByNumber(350, 0));
            pageRect = CRect(0, 0, doc._pageLayout.width, doc._pageLayout.height);
            lastPage = doc.NumPages() - 1;
            CommandManagerList& list = CommandManagerList::Get();
            for (size_t i = 0; i < asks.size(); ++i) {
                list.Execute(list.Find("Dlg_GoTo"));
                pages.push_back(doc._currentPage);
                if (i == 0)
                    focusAfterBar = doc._viewFocus;
            }
        },
        longScore);
    DocController::SetGoToDialog({});
    ASSERT_TRUE(_look.looked);
    ASSERT_GT(pageOfBar, 0);
    // Bar 350, page 1, a page number past the end (the last page), bar 1.
    EXPECT_EQ(pages, (std::vector<int>{pageOfBar, 0, lastPage, 0}));
    // The document keeps the area the view was asked to show, for the debug frames.
    EXPECT_EQ(focusAfterBar.page, pageOfBar);
    EXPECT_EQ(focusAfterBar.target, barRect);
    EXPECT_EQ(focusAfterBar.context, pageRect);
}

namespace {

struct TiffFacts
{
    uint32_t width = 0, height = 0, bits = 0, samples = 1, compression = 0;
    double dpi = 0;
};

// The first directory of a little-endian TIFF file: enough to check what was written.
TiffFacts ReadTiffFacts(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TiffFacts facts;
    if (b.size() < 8 || b.compare(0, 4, std::string("II*\0", 4)) != 0)
        return facts;
    const auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8)); };
    const auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    const size_t ifd = u32(4);
    const uint32_t count = u16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + 12 * i;
        const uint32_t tag = u16(e), type = u16(e + 2), n = u32(e + 4);
        const uint32_t value = type == 3 && n == 1 ? u16(e + 8) : u32(e + 8);
        switch (tag) {
        case 256: facts.width = value; break;
        case 257: facts.height = value; break;
        case 258: facts.bits = n == 1 ? value : u16(value); break;   // several samples: their sizes elsewhere
        case 259: facts.compression = value; break;
        case 277: facts.samples = value; break;
        case 282: facts.dpi = static_cast<double>(u32(value)) / u32(value + 4); break;
        default: break;
        }
    }
    return facts;
}

} // namespace

TEST_F(ScoreWindowTest, PagePicturesInEveryFormatHaveTheirResolutionSizeAndDepth)
{
    QtImageWriter writer;
    ScopedImageWriter useWriter(&writer);
    const fs::path folder = Root() / "formats";
    fs::create_directories(folder);
    std::vector<std::string> results, unknown;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        GraphicExportSettings settings;
        settings.folder = folder.string() + "/";
        settings.pageList = {0};
        for (int format = 0; format < kGraphicFormatCount; ++format) {
            for (int dpi : {75, 150}) {
                for (bool colour : {false, true}) {
                    settings.format = format;
                    settings.dpi = dpi;
                    settings.color = colour;
                    settings.namePattern = std::string("p") + std::to_string(dpi) + (colour ? "c" : "m") + "-#." +
                                           GraphicFormatName(format);
                    score.ExportPageImages(settings, nullptr, &results);
                }
            }
        }
        // Drawn twice as fine and halved: the size of the resolution asked for.
        settings.format = 3;
        settings.dpi = 75;
        settings.resample = 50;
        settings.namePattern = "half-#.PNG";
        score.ExportPageImages(settings, nullptr, &results);
        // An unknown format writes nothing and says so.
        settings.format = 7;
        settings.resample = 100;
        settings.namePattern = "unknown-#.XYZ";
        score.ExportPageImages(settings, nullptr, &unknown);
    });
    ASSERT_EQ(results.size(), 21u);
    for (const std::string& r : results)
        EXPECT_EQ(r.rfind("ERROR", 0), std::string::npos) << r;
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].rfind("ERROR: ", 0), 0u);
    EXPECT_FALSE(fs::exists(folder / "unknown-001.XYZ"));

    // A4 is 210 mm wide: 620 pixels at 75 dpi, 1240 at 150 (within the zoom steps' rounding).
    const struct { const char* name; int width, depth; } pictures[] = {
        {"p75m-001.GIF", 620, 8}, {"p150c-001.GIF", 1240, 8}, {"p75m-001.BMP", 620, 1}, {"p150c-001.BMP", 1240, 24},
        {"p75c-001.JPG", 620, 32}, {"p150m-001.JPG", 1240, 32}, {"p75m-001.PNG", 620, 1}, {"p150c-001.PNG", 1240, 24},
        {"half-001.PNG", 620, 24}};
    for (const auto& p : pictures) {
        QImage image(QString::fromStdString((folder / p.name).string()));
        ASSERT_FALSE(image.isNull()) << p.name;
        EXPECT_NEAR(image.width(), p.width, p.width / 50) << p.name;
        EXPECT_NEAR(image.height(), p.width * 297 / 210, p.width / 30) << p.name;
        int depth = image.depth() == 32 && !image.hasAlphaChannel() && p.depth == 24 ? 24 : image.depth();
        if (std::string(p.name).find(".GIF") != std::string::npos) {
            // Qt reads GIF into 32 bits: the file's own table size tells its depth.
            std::ifstream gif(folder / p.name, std::ios::binary);
            char screen[13] = {};
            gif.read(screen, 13);
            depth = (static_cast<uint8_t>(screen[10]) & 7) + 1;
        }
        EXPECT_EQ(depth, p.depth) << p.name;
        if (std::string(p.name).find(".GIF") == std::string::npos) {
            EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, std::string(p.name).find("150") != std::string::npos ? 150 : 75, 1)
                << p.name;
        }
    }
    const struct { const char* name; uint32_t width, bits, samples; double dpi; } tiffs[] = {
        {"p75m-001.TIF", 620, 1, 1, 75}, {"p150m-001.TIF", 1240, 1, 1, 150}, {"p75c-001.TIF", 620, 8, 3, 75},
        {"p150c-001.TIF", 1240, 8, 3, 150}};
    for (const auto& t : tiffs) {
        const TiffFacts facts = ReadTiffFacts(folder / t.name);
        EXPECT_NEAR(facts.width, t.width, t.width / 50) << t.name;
        EXPECT_EQ(facts.bits, t.bits) << t.name;
        EXPECT_EQ(facts.samples, t.samples) << t.name;
        EXPECT_DOUBLE_EQ(facts.dpi, t.dpi) << t.name;
    }
}

TEST_F(ScoreWindowTest, AThreePageDocumentBecomesAWebSite)
{
    QtImageWriter writer;
    ScopedImageWriter useWriter(&writer);
    const fs::path document = Root() / "Sonata.tvn";
    AppFixture::WriteFile(document, "saved document");
    const fs::path three = Root() / "three.oxel";
    AppFixture::WriteFile(three, Score(4) + "NewPage\n" + Score(4) + "NewPage\n" + Score(4));
    HtmlSiteResult result;
    int pages = 0;
    Run(
        [&](MainController& window) {
            Doc& doc = window.GetDoc();
            doc._path = document.string();
            doc._htmlExport.midiPlay = 1;
            doc._htmlExport.downloadMidi = true;
            doc._htmlExport.downloadTavrin = true;
            doc._htmlExport.downloadGrafic = true;
            doc.RebuildAllPieces();
            pages = doc.NumPages();
            result = window.ScoreWindow().ExportWebSite();
        },
        three);
    ASSERT_EQ(pages, 3);
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    const fs::path folder = Root() / "Sonata-HTML";
    for (const char* name : {"index.html", "stylesheet.css", "play.mid", "Sonata.tvn", "Sonata.zip", "page-1.html",
                             "page-2.html", "page-3.html"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    std::ifstream midi(folder / "play.mid", std::ios::binary);
    char head[4] = {};
    midi.read(head, 4);
    EXPECT_EQ(std::string(head, 4), "MThd");
    for (int n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "page-large-%03d.PNG", n);
        QImage large(QString::fromStdString((folder / name).string()));
        ASSERT_FALSE(large.isNull()) << name;
        EXPECT_NEAR(large.width(), 794, 16) << name;   // 210 mm at 96 dpi
        std::snprintf(name, sizeof name, "page-small-%03d.PNG", n);
        QImage small(QString::fromStdString((folder / name).string()));
        ASSERT_FALSE(small.isNull()) << name;
        EXPECT_NEAR(small.width(), 157, 8) << name;    // at 19 dpi
        std::snprintf(name, sizeof name, "Page-%03d.TIF", n);
        const TiffFacts tif = ReadTiffFacts(folder / name);
        EXPECT_EQ(tif.bits, 1u) << name;
        EXPECT_DOUBLE_EQ(tif.dpi, 600) << name;
    }
}

// A clicked action in the score reaches the main window through its queue and runs
// there as a named command; a name off the allow-list never arrives.
TEST_F(ScoreWindowTest, AClickedActionRunsItsCommandThroughTheMainWindowsQueue)
{
    double before = 0, queued = 0, after = 0;
    ASSERT_EQ(Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        before = score.Scale();
        Action("ZoomIn").Execute();
        Action("Program_Exit").Execute();
        queued = score.Scale();
        QApplication::processEvents();
        after = score.Scale();
    }), 0);
    EXPECT_EQ(queued, before);
    EXPECT_GT(after, before);
}

namespace {

// The systems with their bars, places and boxes, and the bars' places.
std::string SystemsText(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << s._firstBar << ".." << s._lastBar << " x " << s._x << " width " << s._width << " bounds "
            << s._boundsTop << ".." << s._boundsBottom << " next " << s._distanceToNext << "\n";
    }
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        out << "bar " << b << " x " << bar._xPos << " end " << bar._endX << "\n";
    }
    return out.str();
}

} // namespace

// The note tool tells the reformat which bar it changed, and only that bar's systems are laid
// out again: the score stands as a format from scratch would lay it out.
TEST_F(ScoreWindowTest, ANoteEnteredByTheNoteToolLaysTheScoreOutAsAFormatFromScratchDoes)
{
    std::string text = "Music\nVoice\n Time{4/4}";
    for (int i = 0; i < 48; ++i)
        text += i == 20 ? " |" : " 8c d e f 4g a' |";
    const fs::path file = Root() / "beamed.oxel";
    AppFixture::WriteFile(file, text + "\nEnd\nEnd\n");
    std::string afterClick, fromScratch;
    int before = -1, after = -1;
    Run(
        [&](MainController& window) {
            DocController& score = window.ScoreWindow();
            Doc& doc = window.GetDoc();
            Piece* piece = doc.GetActivePiece();
            ASSERT_NE(piece, nullptr);
            ASSERT_GT(piece->GetLayout().NumSystems(), 3);
            CRect bar;
            const int page = piece->GetBarRect(bar, 20, 0);
            ASSERT_GE(page, 0);
            const QPoint staff =
                PointOnPage(score, page, CPoint((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2));
            before = piece->GetVoice(0)->GetBarRecord(20)._count;
            QWidget* widget = ScoreWidget(window);
            QTest::mousePress(widget, Qt::LeftButton, {}, staff);
            QTest::mouseRelease(widget, Qt::LeftButton, {}, staff);
            after = piece->GetVoice(0)->GetBarRecord(20)._count;
            afterClick = SystemsText(*piece);
            piece->_format.reset();
            piece->Rebuild();
            doc.Reformat();
            fromScratch = SystemsText(*piece);
        },
        file);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(afterClick, fromScratch);
}

namespace {

// The systems and bars (SystemsText), and each event's place and its heads' accidentals.
std::string LaidOutText(Piece& piece)
{
    std::ostringstream out;
    out << SystemsText(piece);
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
            out << "event " << e->_ibar << " x " << e->_xPos;
            if (const auto* chord = dynamic_cast<const SONote*>(e))
                for (const Note& n : chord->_notes)
                    out << " acc " << int(n._acc) << " at " << n._accX;
            out << "\n";
        }
    return out.str();
}

} // namespace

// The accidental tool through the real window: a press left of a head in a score of several
// systems and its release put a sharp there; the window lays out only the systems of the
// chord's bar, told by the tool's step, and so do the Undo and Redo of it; after each the score
// stands as a format from scratch lays it out.
TEST_F(ScoreWindowTest, AnAccidentalByItsToolAndItsUndoAndRedoLayOutOnlyTheirBarsAsAFormatFromScratchDoes)
{
    std::string text = "Music\nVoice\n Time{4/4}";
    for (int i = 0; i < 48; ++i)
        text += " 8c d e f 4g a' |";
    const fs::path file = Root() / "accidentals.oxel";
    AppFixture::WriteFile(file, text + "\nEnd\nEnd\n");
    constexpr int kBar = 20;
    struct Stage
    {
        std::string name, laidOut, fromScratch;
        std::vector<std::string> layouts;
        int acc = -1;
    };
    std::vector<Stage> stages;
    bool found = false;
    int editBar = -1;
    Run(
        [&](MainController& window) {
            DocController& score = window.ScoreWindow();
            Doc& doc = window.GetDoc();
            Piece* piece = doc.GetActivePiece();
            ASSERT_NE(piece, nullptr);
            ASSERT_GT(piece->GetLayout().NumSystems(), 3);
            const SONote* first = dynamic_cast<SONote*>(piece->GetVoice(0)->GetBarRecord(kBar)._first);
            ASSERT_NE(first, nullptr);
            // A window point left of the first head of a bar's first chord where a press brings
            // the accidental adder, found as the window's own click search finds it; the chord
            // and its bar are the ones that search gives.
            SONote* chord = nullptr;
            CRect bar;
            const int page = piece->GetBarRect(bar, kBar, 0);
            ASSERT_GE(page, 0);
            const int headX = bar.left + first->_xPos + first->_xShift + first->_dxUser;
            QPoint at;
            for (int onPage = std::max(page - 1, 0); onPage <= page + 1 && !found; ++onPage) {
                const QPoint top = PointOnPage(score, onPage, CPoint(headX, bar.top - 1000));
                const QPoint bottom = PointOnPage(score, onPage, CPoint(headX, bar.bottom + 1000));
                for (int dx = -2; dx <= 16 && !found; ++dx)
                    for (int y = top.y(); y <= bottom.y() && !found; ++y) {
                        const QPoint p(top.x() - dx, y);
                        ClickInfo click(&doc, p.x(), p.y());
                        score.ClientToDoc(click);
                        click._pressed = true;
                        const SystemSpot spot = LocateSystem(doc, click, 0);
                        auto* near = FillStaffHit(click, spot) ? dynamic_cast<SONote*>(FindEventNear(spot, click))
                                                               : nullptr;
                        if (!near || near->GetNote(0)._acc != 0)
                            continue;
                        const EventToolRequest request = CreateTool(*near, ToEventClick(click, 0));
                        if (request.kind == EventToolRequest::kAccidentalAdder && request.head == 0) {
                            at = p;
                            chord = near;
                            editBar = near->_ibar;
                            found = true;
                        }
                    }
            }
            ASSERT_TRUE(found) << "no point left of the head brings the accidental adder";
            int place = 0;
            for (const Event* e = chord->GetVoice()->GetBarRecord(editBar)._first; e && e != chord; e = e->_next)
                ++place;
            Voice* voice = chord->GetVoice();
            ScopedToldLines told;
            QWidget* widget = ScoreWidget(window);
            const auto stage = [&](const std::string& name) {
                Stage s;
                s.name = name;
                s.layouts = told.Take();
                // Undo and Redo put the bar's events back as new objects: the chord is found
                // again by its place in its bar.
                const BarRecord& record = voice->GetBarRecord(editBar);
                const Event* e = record._first;
                for (int n = 0; e && n < place; ++n)
                    e = e->_next;
                const auto* now = dynamic_cast<const SONote*>(e);
                s.acc = now && now->_ibar == editBar ? now->GetNote(0)._acc : -1;
                s.laidOut = LaidOutText(*piece);
                piece->_format.reset();
                piece->Rebuild();
                doc.Reformat();
                s.fromScratch = LaidOutText(*piece);
                told.Take();
                stages.push_back(s);
            };
            told.Take();
            QTest::mousePress(widget, Qt::LeftButton, {}, at);
            QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
            stage("the click");
            window.Undo();
            stage("its undo");
            window.Redo();
            stage("its redo");
        },
        file);
    ASSERT_TRUE(_look.looked);
    ASSERT_TRUE(found);
    ASSERT_EQ(stages.size(), 3u);
    // Not the piece's first system, whose bars a whole layout would also begin with.
    EXPECT_GT(editBar, 0);
    const int sharpened[] = {2, 0, 2};
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = stages[i];
        SCOPED_TRACE(s.name);
        EXPECT_GE(s.acc, 0) << "the chord is gone";
        EXPECT_EQ(s.acc == 0, sharpened[i] == 0) << "the head's accidental is " << s.acc;
        EXPECT_EQ(s.laidOut, s.fromScratch);
        // Only the chord's bars were laid out, as told: never the whole piece.
        ASSERT_FALSE(s.layouts.empty()) << "nothing laid out";
        for (const std::string& layout : s.layouts) {
            int first = 0, last = -1;
            ASSERT_EQ(std::sscanf(layout.c_str(), "%d..%d", &first, &last), 2) << layout;
            EXPECT_LE(first, editBar) << layout;
            EXPECT_GE(last, editBar) << layout;
            EXPECT_LE(last - first, 2) << layout;
        }
    }
}

// A document whose options ask for the mouse pointer shows it in its snapshot
// pictures, where it stands over the page.
TEST_F(ScoreWindowTest, SnapshotsShowThePointerWhenTheDocumentAsksForIt)
{
    QtImageWriter writer;
    ScopedImageWriter useWriter(&writer);
    const fs::path picture = Root() / "Snapshots" / "shot.PNG";
    struct RestorePointer
    {
        QPoint before = QCursor::pos();
        ~RestorePointer() { QCursor::setPos(before); }
    } restorePointer;
    auto darkPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 64;
        return count;
    };
    QImage without, with, elsewhere;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        auto element = std::make_unique<VShape>(&doc);
        element->SetShape(ShapeFactory::Create(kShapeSnap, nullptr));
        element->SetRect(CPoint(2000, 3000), CPoint(6000, 3000));
        element->SetPlacementMode(VListElement::kFixed);
        element->_pageFrom = 1;
        static_cast<SnapShape*>(element->GetShape())->file = "shot.png";
        doc.InsertVListElement(std::move(element));
        doc.Reformat();
        InvalidateRect(window.ClientWindow().Handle(), nullptr, false);
        QCoreApplication::processEvents();
        // Over the snapshot's area of the page.
        QCursor::setPos(ScoreWidget(window)->mapToGlobal(PointOnPage(score, 0, CPoint(3000, 4000))));
        score.SnapPages(false);
        without = QImage(QString::fromStdString(picture.string()));
        SetDocOption(doc, "snapIncludeCursor", true);
        score.SnapPages(false);
        with = QImage(QString::fromStdString(picture.string()));
        // Off every page: no pointer.
        QCursor::setPos(ScoreWidget(window)->mapToGlobal(QPoint(-50, -50)));
        score.SnapPages(false);
        elsewhere = QImage(QString::fromStdString(picture.string()));
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_FALSE(without.isNull());
    ASSERT_EQ(with.size(), without.size());
    EXPECT_GT(darkPixels(with), darkPixels(without) + 20);
    EXPECT_EQ(darkPixels(elsewhere), darkPixels(without));
}

// Zooming in from the toolbar keeps the music at the window's centre where it
// was: three clicks on the button leave the centre's point in the centre.
TEST_F(ScoreWindowTest, ZoomingInFromTheToolbarKeepsTheCentreInView)
{
    const fs::path longScore = Root() / "long.oxel";
    AppFixture::WriteFile(longScore, Score(120));
    struct RestorePointer
    {
        QPoint before = QCursor::pos();
        ~RestorePointer() { QCursor::setPos(before); }
    } restorePointer;
    std::vector<QPoint> drift;
    double before = 0, after = 0;
    Run(
        [&](MainController& window) {
            DocController& score = window.ScoreWindow();
            const RECT client = GetClientRect(window.ClientWindow().Handle());
            const QPoint centre(client.right / 2, client.bottom / 2);
            // The point of the desk at the centre, in document units.
            const double deskX = (centre.x() - score.DocOffset().x) / score.Scale();
            const double deskY = (centre.y() - score.DocOffset().y) / score.Scale();
            QToolButton* button = nullptr;
            for (QToolButton* tool : WidgetOf(window.Handle())->findChildren<QToolButton*>())
                if (tool->property("commandId").toInt() == CommandManagerList::Get().Find("ZoomIn").ToCode())
                    button = tool;
            ASSERT_NE(button, nullptr);
            // The pointer is on the button, as the user's is.
            QCursor::setPos(button->mapToGlobal(button->rect().center()));
            before = score.Scale();
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                const QPoint shown(static_cast<int>(score.DocOffset().x + deskX * score.Scale()),
                                   static_cast<int>(score.DocOffset().y + deskY * score.Scale()));
                drift.push_back(shown - centre);
            }
            after = score.Scale();
        },
        longScore);
    ASSERT_TRUE(_look.looked);
    EXPECT_GT(after, before * 1.2);
    ASSERT_EQ(drift.size(), 3u);
    for (const QPoint& d : drift)
        EXPECT_LE(d.manhattanLength(), 4) << d.x() << "," << d.y();
}

namespace {

// The key tool's edit from `bar` to the next change of key: one step, the bars told, the
// active piece laid out again with its lines kept (in a score of one short voice the new key's
// width would move them, and every system would be laid out anyway); false when the key stayed.
bool ChangeKeyFrom(Doc& doc, int bar)
{
    Piece& piece = *doc.GetActivePiece();
    const int current = piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_key.Value();
    int changed = 0;
    {
        CommandHolder step;
        step.BeginKeyChange(&piece, bar, "Change key");
        changed = piece.ChangeKey(Key(current == 3 ? -3 : 3), 1, bar);
        piece.SetUpdateFlags(Piece::kPrepareBars | Piece::kJustify | Piece::kPages);
    }
    if (changed <= 0)
        return false;
    piece.ClearUpdateFlags(Piece::kLineBreaks);
    piece.NoteEditedBars(bar, bar + changed - 1, true);
    doc.ReformatActivePiece();
    return true;
}

}  // namespace

// A key change over a score of many pages lays out at once only the systems up to the pages
// the window shows (and the one after them); the rest waits for the message loop's next turn.
// A click, a command, an undo or the paint of a page further on right after the edit, before
// that turn, finds every system laid out.
TEST_F(ScoreWindowTest, AClickCommandUndoOrPaintRightAfterAKeyChangeFindsEverySystemLaidOut)
{
    const fs::path score = Root() / "long.oxel";
    AppFixture::WriteFile(score, Score(900));
    struct Reader
    {
        const char* name;
        std::function<void(MainController&)> read;
    };
    std::vector<std::string> failures;
    Run(
        [&](MainController& window) {
            DocController& view = window.ScoreWindow();
            Doc& doc = window.GetDoc();
            LogTool<1> tool(&doc);
            view.SetBaseTool(&tool);
            QWidget* widget = ScoreWidget(window);
            const std::vector<Reader> readers = {
                {"a click on the page shown",
                 [&](MainController&) {
                     const QPoint onPage = PointOnPage(view, 0, CPoint(5000, 5000));
                     QTest::mousePress(widget, Qt::LeftButton, {}, onPage);
                     QTest::mouseRelease(widget, Qt::LeftButton, {}, onPage);
                 }},
                {"a named command", [](MainController& w) { w.ExecuteCommand("GoToLastPage"); }},
                {"the undo",
                 [&](MainController& w) {
                     w.Undo();
                     UpdateWindow(view.ToolWindow());
                 }},
                {"the paint of the page after the one shown",
                 [&](MainController&) {
                     const CPoint origin = view.Book().GetPageOrigin(doc._shownLastPage + 1);
                     view.ScrollToAndRepaint(view.BookPosition().x + origin.x, view.BookPosition().y + origin.y);
                     UpdateWindow(view.ToolWindow());
                 }},
                {"the paint and the message loop's next turn",
                 [&](MainController&) {
                     UpdateWindow(view.ToolWindow());
                     ProcessPendingMessages();
                 }},
            };
            for (const Reader& reader : readers) {
                // The window shows the first page again and has drawn it.
                view.ScrollToAndRepaint(view.BookPosition().x, view.BookPosition().y);
                UpdateWindow(view.ToolWindow());
                ProcessPendingMessages();
                if (doc._shownFirstPage != 0 || doc.NumPages() < doc._shownLastPage + 3) {
                    failures.push_back(std::string(reader.name) + ": the window shows page "
                                       + std::to_string(doc._shownFirstPage) + " of " + std::to_string(doc.NumPages()));
                    continue;
                }
                if (!ChangeKeyFrom(doc, 1) || !doc.LayoutWaits()) {
                    failures.push_back(std::string(reader.name) + ": the key change left no system waiting");
                    continue;
                }
                reader.read(window);
                if (doc.LayoutWaits() && std::string(reader.name) != "the undo")
                    failures.push_back(std::string(reader.name) + ": systems still wait");
                ProcessPendingMessages();
                if (doc.LayoutWaits())
                    failures.push_back(std::string(reader.name) + ": systems wait after the next turn");
            }
            view.ClearBaseTool();
        },
        score);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(failures, std::vector<std::string>());
    // The click reached the tool on the first page.
    EXPECT_NE(std::find(ToolLog().begin(), ToolLog().end(), "LDown page 0"), ToolLog().end());
}

// The desk is filled around the pages, not under them: every pixel outside the paper's
// rectangles takes the desk's colour exactly once, and none inside them is touched, whatever
// the rectangles' number, overlaps and reach past the window.
TEST(DeskFill, FillsEveryPixelOutsideThePapersAndNoneInside)
{
    struct Case
    {
        const char* name;
        std::vector<CRect> papers;
    };
    const std::vector<Case> cases = {
        {"no page", {}},
        {"one page inside", {CRect(5, 4, 20, 25)}},
        {"one page over the whole window", {CRect(-3, -3, 50, 40)}},
        {"a page reaching past the left and bottom edges", {CRect(-10, 12, 15, 60)}},
        {"two pages side by side", {CRect(2, 3, 18, 27), CRect(20, 3, 36, 27)}},
        {"two pages touching", {CRect(2, 3, 19, 27), CRect(19, 5, 36, 20)}},
        {"overlapping pages at other heights", {CRect(2, 3, 25, 20), CRect(10, 10, 38, 29)}},
        {"a page wholly outside", {CRect(60, 60, 80, 80)}},
        {"an empty rectangle", {CRect(10, 10, 10, 20)}},
    };
    constexpr int kWidth = 40, kHeight = 30;
    const COLORREF sentinel = RGB(1, 2, 3), desk = RGB(200, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC dc(kWidth, kHeight, 32);
        dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), sentinel);
        FillDeskAround(dc, CRect(0, 0, kWidth, kHeight), c.papers, desk);
        const Bitmap32 pixels = dc.GrabPixels(CRect(0, 0, kWidth, kHeight));
        ASSERT_EQ(pixels.Width(), kWidth);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool covered = std::any_of(c.papers.begin(), c.papers.end(), [&](const CRect& r) {
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                });
                const COLORREF want = covered ? sentinel : desk;
                const uint32_t argb = 0xFF000000u | ((want & 0xFFu) << 16) | (want & 0xFF00u) | ((want >> 16) & 0xFFu);
                wrong += (pixels.Pixel(x, y) | 0xFF000000u) != argb;
            }
        EXPECT_EQ(wrong, 0);
    }
}
