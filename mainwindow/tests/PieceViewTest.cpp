// PieceViewTest.cpp: piece view through the real score window (entering it
// where the window shows a bar, moving along it by keys, its fixed start
// column, leaving it for the page view it came from), switching pieces in it,
// adding and deleting pieces and the title and paragraph texts as undo steps,
// and the go-to dialog's bar-error and piece modes.
#include "mainwindow/Program.h"

#include "Lib/WinHandles.h"
#include "Lib/WindowScrollBars.h"
#include "core/app/App.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "commands/tables/CommandManagerList.h"
#include "core/app/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SmoothScroll.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"
#include "text/TextEditSession.h"
#include "text/TextObject.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string PieceText(const char* title, int bars, const char* bar = " c d e f |")
{
    std::string text = std::string("Music\nSet title \"") + title + "\"\nVoice\n Time{4/4}";
    for (int i = 0; i < bars; ++i)
        text += bar;
    return text + "\nEnd\nEnd\n";
}

QWidget* ScoreWidgetOf(MainController& window)
{
    return WidgetOf(window.ClientWindow().Handle());
}

void Command(const char* name)
{
    CommandManagerList& list = CommandManagerList::Get();
    list.Execute(list.Find(name));
}

int State(const char* name)
{
    CommandManagerList& list = CommandManagerList::Get();
    return list.GetState(list.Find(name));
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class PieceViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
        _score = Root() / "pieces.oxel";
        AppFixture::WriteFile(_score, PieceText("First", 40) + PieceText("Second", 12));
        InstallProbeWindow(_look, 150);
        TheUndoManager().Clear();
    }
    void TearDown() override
    {
        DocController::SetGoToDialog({});
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    int Run(std::function<void(MainController&)> body)
    {
        _look.before = [this, body](MainController& window) {
            ScopedUi ui(&_ui);
            SetLanguage(kEnglish);
            body(window);
        };
        return RunProgram({_score.string()});
    }
    fs::path _score;
    MainWindowLook _look;
    AnsweringUi _ui;
};

} // namespace

TEST_F(PieceViewTest, EnteringStartsAtTheBarUnderTheCentreAndLeavingComesBackToThePageView)
{
    int entered = -1, middle = -1, activeAfter = -1, styleInView = -1;
    int viewPieceState = 0, viewPagesState = 0, viewPagesBack = 0;
    bool inView = false, backInPages = true;
    CPoint bookBefore, bookAfter;
    int styleBefore = -1, styleAfter = -2;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        Piece* piece = doc.GetActivePiece();
        // Bar 12 under the window's centre.
        CRect rect;
        const int page = piece->GetBarRect(rect, 12);
        const CPoint origin = score.Book().GetPageOrigin(page);
        const int x = score.DocOffset().x + origin.x + static_cast<int>((rect.left + rect.right) / 2 * score.Scale());
        const int y = score.DocOffset().y + origin.y + static_cast<int>((rect.top + rect.bottom) / 2 * score.Scale());
        QWidget* area = ScoreWidgetOf(window);
        score.ScrollBy(x - area->width() / 2, y - area->height() / 2);
        bookBefore = score.BookSize();
        styleBefore = score.Book().GetStyle();
        Command("ToggleView");
        Settle();
        inView = doc.IsPieceView();
        entered = score.FirstVisibleBar();
        styleInView = score.Book().GetStyle();
        viewPieceState = State("ViewPiece");
        viewPagesState = State("ViewPages");
        // Three bars on by the arrow key, as the user moves along.
        QWidget* widget = ScoreWidgetOf(window);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(widget, Qt::Key_Right);
        Settle();
        middle = score.MiddleVisibleBar();
        Command("ViewPages");
        Settle();
        backInPages = !doc.IsPieceView();
        activeAfter = piece->_rollViewBar;
        bookAfter = score.BookSize();
        styleAfter = score.Book().GetStyle();
        viewPagesBack = State("ViewPages");
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(inView);
    EXPECT_EQ(entered, 12);
    EXPECT_EQ(styleInView, 0);
    EXPECT_EQ(viewPieceState, 2);
    EXPECT_EQ(viewPagesState, 1);
    EXPECT_TRUE(backInPages);
    EXPECT_GT(middle, 12);
    EXPECT_EQ(activeAfter, middle);
    EXPECT_EQ(styleAfter, styleBefore);
    EXPECT_EQ(bookAfter.x, bookBefore.x);
    EXPECT_EQ(bookAfter.y, bookBefore.y);
    EXPECT_EQ(viewPagesBack, 2);
}

TEST_F(PieceViewTest, BarStepsMoveOneBarAndTheStartColumnStaysWhileScrolled)
{
    std::vector<int> firsts;
    QColor atStart, scrolledColumn;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Command("ViewPiece");
        Command("ScrollBarStart");
        Settle();
        firsts.push_back(score.FirstVisibleBar());
        // The bottom of the client area, above the horizontal scroll bar.
        const int bottom = GetClientRect(window.ClientWindow().Handle()).bottom - 3;
        QImage before = ScoreWidgetOf(window)->grab().toImage();
        atStart = before.pixelColor(3, bottom);
        Command("ScrollBarRight");
        firsts.push_back(score.FirstVisibleBar());
        Command("ScrollBarRight");
        firsts.push_back(score.FirstVisibleBar());
        Command("ScrollBarLeft");
        firsts.push_back(score.FirstVisibleBar());
        Settle();
        QImage after = ScoreWidgetOf(window)->grab().toImage();
        scrolledColumn = after.pixelColor(3, bottom);
        Command("ScrollBarEnd");
        firsts.push_back(score.FirstVisibleBar());
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_EQ(firsts.size(), 5u);
    EXPECT_EQ(firsts[0], 0);
    EXPECT_EQ(firsts[1], 1);
    EXPECT_EQ(firsts[2], 2);
    EXPECT_EQ(firsts[3], 1);
    EXPECT_GT(firsts[4], 30);
    // Unscrolled, the paper shows at the left edge; scrolled, the grey start column.
    EXPECT_NE(atStart, QColor(240, 240, 240));
    EXPECT_EQ(scrolledColumn, QColor(240, 240, 240));
}

TEST_F(PieceViewTest, SwitchingPiecesStaysInPieceViewAndGoToChoosesThePiece)
{
    std::vector<int> actives;
    std::vector<bool> views;
    DocController::SetGoToDialog([](int& mode, int& number) {
        mode = 4;
        number = 99;   // past the end: the last piece
        return true;
    });
    Run([&](MainController& window) {
        Doc& doc = window.GetDoc();
        doc.SetActivePieceIndex(0);
        Command("SwitchToNextPiece");   // from page view into piece view of the next piece
        actives.push_back(doc.GetActivePieceIndex());
        views.push_back(doc.IsPieceView());
        Command("SwitchToPrevPiece");
        actives.push_back(doc.GetActivePieceIndex());
        views.push_back(doc.IsPieceView());
        Command("Dlg_GoTo");
        actives.push_back(doc.GetActivePieceIndex());
        views.push_back(doc.IsPieceView());
        Command("ToggleView");
        Command("GoToPrevPiece");       // page view: the piece changes, the view stays
        actives.push_back(doc.GetActivePieceIndex());
        views.push_back(doc.IsPieceView());
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(actives, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(views, (std::vector<bool>{true, true, true, false}));
}

TEST_F(PieceViewTest, AddAndDeletePieceAreSingleUndoStepsAndNoMakesNoStep)
{
    struct Step
    {
        const char* command;
        bool pieceView;
        MessageAnswer answer;
        int piecesAfter;
        std::string undoNames;
    };
    const std::vector<Step> steps = {
        {"AddPiece", false, MessageAnswer::No, 3, "Add new piece"},
        {"AddPiece", true, MessageAnswer::No, 3, "Add new piece"},
        {"DeletePiece", false, MessageAnswer::No, 2, ""},
        {"DeletePiece", false, MessageAnswer::Yes, 1, "Delete piece"},
        {"DeletePiece", true, MessageAnswer::Yes, 1, "Delete piece"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.command) + (step.pieceView ? " in piece view" : ""));
        std::vector<int> counts;
        std::string names;
        bool viewAfter = false, viewAfterUndo = true;
        _ui.answer = step.answer;
        TheUndoManager().Clear();
        Run([&](MainController& window) {
            Doc& doc = window.GetDoc();
            if (step.pieceView)
                Command("ViewPiece");
            Command(step.command);
            counts.push_back(doc.NumPieces());
            names = TheUndoManager().GetUndoNames();
            viewAfter = doc.IsPieceView();
            TheUndoManager().Undo();
            Settle();
            counts.push_back(doc.NumPieces());
            viewAfterUndo = doc.IsPieceView();
            TheUndoManager().Redo();
            Settle();
            counts.push_back(doc.NumPieces());
        });
        ASSERT_TRUE(_look.looked);
        EXPECT_EQ(names, step.undoNames);
        if (step.undoNames.empty()) {
            EXPECT_EQ(counts, (std::vector<int>{2, 2, 2}));
            continue;
        }
        EXPECT_EQ(counts, (std::vector<int>{step.piecesAfter, 2, step.piecesAfter}));
        // Adding in piece view shows the new piece there; deleting ends in page view.
        EXPECT_EQ(viewAfter, step.pieceView && std::string(step.command) == "AddPiece");
        EXPECT_FALSE(viewAfterUndo && std::string(step.command) == "DeletePiece");
    }
}

TEST_F(PieceViewTest, ATitleTextTypedInPlaceIsOneStepAndAnEmptyOneLeavesNothing)
{
    std::string typed, afterUndo, afterRedo, names, emptyNames, tools;
    bool emptyGone = false, sessionEnded = false;
    std::vector<std::string> messages;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        Piece* piece = doc.GetActivePiece();
        QWidget* widget = ScoreWidgetOf(window);
        Command("AddSubtitle");
        tools = score.ToolStackText();
        QTest::keyClicks(widget, "Allegro");
        // Escape ends the editing.
        QTest::keyClick(widget, Qt::Key_Escape);
        Settle();
        sessionEnded = !TheTextEditSession().IsActive();
        typed = piece->GetPieceText(1) ? piece->GetPieceText(1)->GetPlainText() : "";
        names = TheUndoManager().GetUndoNames();
        TheUndoManager().Undo();
        piece = doc.GetActivePiece();
        afterUndo = piece->GetPieceText(1) ? piece->GetPieceText(1)->GetPlainText() : "(none)";
        TheUndoManager().Redo();
        piece = doc.GetActivePiece();
        afterRedo = piece->GetPieceText(1) ? piece->GetPieceText(1)->GetPlainText() : "(none)";
        // The composer line opened and left empty: no text, no step.
        TheUndoManager().Clear();
        Command("AddComposer");
        QTest::keyClick(widget, Qt::Key_Escape);
        Settle();
        emptyGone = doc.GetActivePiece()->GetPieceText(2) == nullptr;
        emptyNames = TheUndoManager().GetUndoNames();
        // Piece view only says that title texts show in page view.
        Command("ViewPiece");
        Command("AddTitle");
        messages = _ui.boxes;
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_NE(tools.find("TTextEditor"), std::string::npos) << tools;
    EXPECT_TRUE(sessionEnded);
    EXPECT_EQ(typed, "Allegro");
    EXPECT_EQ(names, "Titeltext zuf\xFCgen");
    EXPECT_EQ(afterUndo, "(none)");
    EXPECT_EQ(afterRedo, "Allegro");
    EXPECT_TRUE(emptyGone);
    EXPECT_EQ(emptyNames, "");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("Title-text is not displayed in scroll-view!"), std::string::npos);
}

TEST_F(PieceViewTest, AnAppendedParagraphIsOneStepWithItsText)
{
    int before = -1, after = -1, undone = -1, redone = -1;
    std::string names, text;
    Run([&](MainController& window) {
        Doc& doc = window.GetDoc();
        before = doc.NumVListElements();
        Command("AppendParagraph");
        QTest::keyClicks(ScoreWidgetOf(window), "Fine");
        QTest::keyClick(ScoreWidgetOf(window), Qt::Key_Escape);
        Settle();
        after = doc.NumVListElements();
        names = TheUndoManager().GetUndoNames();
        if (auto* last = dynamic_cast<TextObject*>(doc.GetVListElement(after - 1)))
            text = last->GetPlainText();
        TheUndoManager().Undo();
        undone = doc.NumVListElements();
        TheUndoManager().Redo();
        redone = doc.NumVListElements();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(text, "Fine");
    EXPECT_EQ(names, "Textabsatz zuf\xFCgen");
    EXPECT_EQ(undone, before);
    EXPECT_EQ(redone, before + 1);
}

TEST_F(PieceViewTest, GoToWronglyFilledBarsWalksThroughThemAndStartsAgain)
{
    // Bar 1 of the upper staff holds a quarter where the lower holds a whole
    // note; bar 3 of the lower staff a half note.
    AppFixture::WriteFile(_score, "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 4c | 1c | 1c |\nEnd\n"
                                  "Voice\n 1c | 1c | 1c | 2c |\nEnd\nEnd\n");
    DocController::SetGoToDialog([](int& mode, int&) {
        mode = 3;
        return true;
    });
    std::vector<size_t> listSizes;
    std::vector<std::pair<int, int>> found;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        std::vector<std::pair<int, int>> expected;
        window.GetDoc().GetActivePiece()->CollectBadlyFilledBars(expected);
        const size_t n = expected.size();
        for (size_t i = 0; i < n + 2; ++i) {
            Command("Dlg_GoTo");
            listSizes.push_back(score.WronglyFilledBars().size());
        }
        found = score.WronglyFilledBars();
        EXPECT_EQ(found, expected);
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0], (std::pair<int, int>{0, 1}));
    // Each OK shows the next wrong bar; the one after the last drops the list,
    // the next collects it anew.
    std::vector<size_t> expectedSizes(found.size(), found.size());
    expectedSizes.push_back(0);
    expectedSizes.push_back(found.size());
    EXPECT_EQ(listSizes, expectedSizes);
}

TEST_F(PieceViewTest, TheNavigationWindowStepsAlongThePieceAndSwitchesPiecesInPieceView)
{
    std::vector<int> firsts;
    int active = -1;
    bool stillInView = false, arrowsShown = false;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        window.ExecuteCommand("ToggleNavWinDisplay");
        Command("ViewPiece");
        Command("ScrollBarStart");
        NavigationController& nav = window.Navigation();
        nav.Refresh();
        arrowsShown = nav.IsArrowRowVisible();
        firsts.push_back(score.FirstVisibleBar());
        QTest::mouseClick(WidgetOf(nav.GetItem("rgt1")), Qt::LeftButton);
        firsts.push_back(score.FirstVisibleBar());
        QTest::mouseClick(WidgetOf(nav.GetItem("rgte")), Qt::LeftButton);
        firsts.push_back(score.FirstVisibleBar());
        QTest::mouseClick(WidgetOf(nav.GetItem("lfta")), Qt::LeftButton);
        firsts.push_back(score.FirstVisibleBar());
        QTest::mouseClick(WidgetOf(nav.GetItem("pluspiece")), Qt::LeftButton);
        active = window.GetDoc().GetActivePieceIndex();
        stillInView = window.GetDoc().IsPieceView();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(arrowsShown);
    ASSERT_EQ(firsts.size(), 4u);
    EXPECT_EQ(firsts[0], 0);
    EXPECT_EQ(firsts[1], 1);
    EXPECT_GT(firsts[2], 30);
    EXPECT_EQ(firsts[3], 0);
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(stillInView);
}

TEST_F(PieceViewTest, SavingInPieceViewWritesThePagesAndKeepsTheViewWhereItWas)
{
    const fs::path saved = Root() / "saved.tvn";
    int before = -1, after = -1, systemsInFile = -1, pageSystems = -1;
    bool inView = false;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Doc& doc = window.GetDoc();
        pageSystems = doc.GetActivePiece()->NumSystems();
        Command("ViewPiece");
        Command("ScrollBarStart");
        for (int i = 0; i < 5; ++i)
            Command("ScrollBarRight");
        before = score.FirstVisibleBar();
        doc._path = saved.string();
        doc._modified = true;
        window.ExecuteCommand("File_Save");
        inView = doc.IsPieceView();
        after = score.FirstVisibleBar();
        // The written file holds the page systems, not the one system of the view.
        window.ExecuteCommand("ToggleView");
        FileLoadInfo info(saved.string());
        Doc copy;
        LoadByFileType(copy, info);
        copy.Reformat();
        if (copy.GetActivePiece())
            systemsInFile = copy.GetActivePiece()->NumSystems();
    });
    ASSERT_TRUE(_look.looked);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_TRUE(inView);
    EXPECT_EQ(before, 5);
    EXPECT_EQ(after, before);
    EXPECT_GT(pageSystems, 1);
    EXPECT_EQ(systemsInFile, pageSystems);
}

// -- the window's scroll bars, passive painting, the frozen picture, the
// book styles in piece view and the smooth-scroll threads

namespace {

QScrollBar* BarOf(MainController& window, bool vertical)
{
    return ScoreWidgetOf(window)->findChild<QScrollBar*>(vertical ? "tavrinWindowVScroll" : "tavrinWindowHScroll");
}

// Where a part of the bar lies, as the bar's style draws it.
QRect PartOf(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void ClickPart(QScrollBar* bar, QStyle::SubControl part)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, PartOf(bar, part).center());
}

SCROLLINFO InfoOf(MainController& window, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(window.ClientWindow().Handle(), bar, info);
    return info;
}

// A clock that never waits: it notes each moment it is asked to wait for and
// wakes up `late` after it.
class NotingClock : public StepClock
{
public:
    TimePoint Now() override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _now;
    }
    void WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, TimePoint deadline, const bool&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        deadlines.push_back(deadline);
        _now = deadline + late;
    }
    std::vector<TimePoint> Deadlines()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return deadlines;
    }
    std::chrono::milliseconds late{0};

private:
    std::mutex _mutex;
    TimePoint _now{};
    std::vector<TimePoint> deadlines;
};

} // namespace

TEST_F(PieceViewTest, TheScrollBarsShowTheDeskAndMoveTheViewInBothViews)
{
    struct Seen
    {
        SCROLLINFO horz, vert;
        CPoint desk, scroll;
        int clientWidth = 0, clientHeight = 0, widgetWidth = 0;
        bool vertEnabled = true;
    };
    Seen pages, entered, piece;
    int lineRight = 0, pageRight = 0, lineDown = 0;
    std::vector<int> barsByArrows;
    int halfWindow = 0, thumbScroll = -1, thumbValue = -2, thumbBefore = -1;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        QScrollBar* horz = BarOf(window, false);
        QScrollBar* vert = BarOf(window, true);
        ASSERT_NE(horz, nullptr);
        ASSERT_NE(vert, nullptr);
        auto look = [&](Seen& seen) {
            Settle();
            seen.horz = InfoOf(window, SB_HORZ);
            seen.vert = InfoOf(window, SB_VERT);
            seen.desk = score.DeskSize();
            seen.scroll = score.ScrollPosition();
            const RECT client = GetClientRect(window.ClientWindow().Handle());
            seen.clientWidth = client.right;
            seen.clientHeight = client.bottom;
            seen.widgetWidth = ScoreWidgetOf(window)->width();
            seen.vertEnabled = vert->isEnabled();
        };
        // Page view: a line, a page and a line down by the bars.
        look(pages);
        int x = score.ScrollPosition().x;
        ClickPart(horz, QStyle::SC_ScrollBarAddLine);
        lineRight = score.ScrollPosition().x - x;
        x = score.ScrollPosition().x;
        ClickPart(horz, QStyle::SC_ScrollBarAddPage);
        pageRight = score.ScrollPosition().x - x;
        const int y = score.ScrollPosition().y;
        ClickPart(vert, QStyle::SC_ScrollBarAddLine);
        lineDown = score.ScrollPosition().y - y;

        // Piece view: the arrows step by bars, the trough by half windows,
        // the thumb wherever it is dragged.
        Command("ViewPiece");
        // Entering, and the formatting that follows, leave the bar where the view is.
        look(entered);
        Command("ScrollBarStart");
        look(piece);
        barsByArrows.push_back(score.FirstVisibleBar());
        ClickPart(horz, QStyle::SC_ScrollBarAddLine);
        barsByArrows.push_back(score.FirstVisibleBar());
        ClickPart(horz, QStyle::SC_ScrollBarAddLine);
        barsByArrows.push_back(score.FirstVisibleBar());
        ClickPart(horz, QStyle::SC_ScrollBarSubLine);
        barsByArrows.push_back(score.FirstVisibleBar());
        x = score.ScrollPosition().x;
        ClickPart(horz, QStyle::SC_ScrollBarAddPage);
        halfWindow = score.ScrollPosition().x - x;
        thumbBefore = score.ScrollPosition().x;
        const QPoint grip = PartOf(horz, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(horz, Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(horz, grip + QPoint(40, 0));
        QTest::mouseMove(horz, grip + QPoint(80, 0));
        QTest::mouseRelease(horz, Qt::LeftButton, Qt::NoModifier, grip + QPoint(80, 0));
        Settle();
        thumbScroll = score.ScrollPosition().x;
        thumbValue = horz->value();
    });
    ASSERT_TRUE(_look.looked);
    for (const Seen* seen : {&pages, &entered, &piece}) {
        SCOPED_TRACE(seen == &pages ? "page view" : seen == &entered ? "piece view entered" : "piece view");
        EXPECT_EQ(seen->horz.nMin, 0);
        EXPECT_EQ(seen->horz.nMax, seen->desk.x);
        EXPECT_EQ(static_cast<int>(seen->horz.nPage), seen->clientWidth);
        EXPECT_EQ(seen->horz.nPos, seen->scroll.x);
        EXPECT_EQ(seen->vert.nMax, seen->desk.y);
        EXPECT_EQ(static_cast<int>(seen->vert.nPage), seen->clientHeight);
        EXPECT_EQ(seen->vert.nPos, seen->scroll.y);
        // The vertical bar takes its width from the client area.
        EXPECT_LT(seen->clientWidth, seen->widgetWidth);
    }
    // A system lower than the window has nothing to scroll vertically: the
    // bar stays, disabled.
    EXPECT_TRUE(pages.vertEnabled);
    EXPECT_FALSE(piece.vertEnabled);
    EXPECT_EQ(lineRight, 25);
    EXPECT_EQ(pageRight, 200);
    EXPECT_EQ(lineDown, 25);
    EXPECT_EQ(barsByArrows, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(halfWindow, piece.clientWidth / 2);
    EXPECT_GT(thumbScroll, thumbBefore);
    EXPECT_EQ(thumbValue, thumbScroll);
}

TEST_F(PieceViewTest, PresentationModeTakesTheScrollBarsAwayAndGivesThemBack)
{
    int widthBefore = 0, widthIn = 0, widthAfter = 0;
    bool hiddenIn = false, shownAfter = false, noBarsIn = false, noBarsAfter = true;
    int posAfter = -1, scrollAfter = -2;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        const HWND h = window.ClientWindow().Handle();
        Settle();
        widthBefore = GetClientRect(h).right - ScoreWidgetOf(window)->width();
        window.ExecuteCommand("SetPresentationModeOn");
        Settle();
        widthIn = GetClientRect(h).right - ScoreWidgetOf(window)->width();
        hiddenIn = BarOf(window, false)->isHidden() && BarOf(window, true)->isHidden();
        noBarsIn = score.HasNoScrollBars();
        window.ExecuteCommand("SetPresentationModeOff");
        Command("ScrollRight");
        Settle();
        widthAfter = GetClientRect(h).right - ScoreWidgetOf(window)->width();
        shownAfter = !BarOf(window, false)->isHidden() && !BarOf(window, true)->isHidden();
        noBarsAfter = score.HasNoScrollBars();
        posAfter = InfoOf(window, SB_HORZ).nPos;
        scrollAfter = score.ScrollPosition().x;
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_LT(widthBefore, 0);
    EXPECT_EQ(widthIn, 0);
    EXPECT_TRUE(hiddenIn);
    EXPECT_TRUE(noBarsIn);
    EXPECT_EQ(widthAfter, widthBefore);
    EXPECT_TRUE(shownAfter);
    EXPECT_FALSE(noBarsAfter);
    EXPECT_EQ(posAfter, scrollAfter);
}

TEST_F(PieceViewTest, APassiveDocumentIsPaintedGreyAndThePaintTracesSaySo)
{
    std::string traced;
    QColor passive, live;
    Run([&](MainController& window) {
        // The program has read its own switches by now.
        DebugSwitches::_paint = 1;
        DebugSwitches::_painttime = 1;
        ScopedDebugOutput output([&traced](const char* text) { traced += text; });
        Doc& doc = window.GetDoc();
        QWidget* widget = ScoreWidgetOf(window);
        doc._busy = true;
        QImage grey = widget->grab().toImage();
        passive = grey.pixelColor(grey.width() / 2, grey.height() / 2);
        doc._busy = false;
        QImage drawn = widget->grab().toImage();
        live = drawn.pixelColor(3, 3);
    });
    DebugSwitches::_paint = 0;
    DebugSwitches::_painttime = 0;
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(passive, QColor(64, 64, 64));
    EXPECT_NE(live, QColor(64, 64, 64));
    EXPECT_NE(traced.find("Paint gray (passive)\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("Paint document\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("Zeit f\xFCr Paint: "), std::string::npos) << traced;
}

TEST_F(PieceViewTest, CtrlF2FreezesThePictureOfThePagesAndCtrlF3SwitchesToLiveDrawing)
{
    std::vector<int> states;
    QImage taken, frozenAfterScroll, liveAfterScroll, frozenAgain, dropped;
    Run([&](MainController& window) {
        ovGetApp()->_extendedFunctions = true;
        QWidget* widget = ScoreWidgetOf(window);
        auto key = [&](Qt::Key k) {
            _ui.ctrl = true;
            QTest::keyClick(widget, k);
            _ui.ctrl = false;
            states.push_back(ChildController::FrozenPictureState());
        };
        auto picture = [&] {
            QImage image = widget->grab().toImage();
            states.push_back(ChildController::FrozenPictureState());
            return image;
        };
        key(Qt::Key_F2);   // to take
        taken = picture(); // taken: shown from now on
        Command("ScrollRight");
        Command("ScrollLineDown");
        frozenAfterScroll = picture();
        key(Qt::Key_F3);   // live, kept
        liveAfterScroll = picture();
        key(Qt::Key_F3);   // shown again
        frozenAgain = picture();
        key(Qt::Key_F2);   // to drop
        dropped = picture();
        ovGetApp()->_extendedFunctions = false;
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 2, 3, 3, 2, 2, 4, 0}));
    // The picture carries the black corner; the live drawing does not.
    EXPECT_EQ(taken.pixelColor(5, 5), QColor(0, 0, 0));
    EXPECT_EQ(frozenAfterScroll.copy(0, 0, 200, 200), taken.copy(0, 0, 200, 200));
    EXPECT_NE(liveAfterScroll.pixelColor(5, 5), QColor(0, 0, 0));
    EXPECT_EQ(frozenAgain.copy(0, 0, 200, 200), taken.copy(0, 0, 200, 200));
    EXPECT_NE(dropped.pixelColor(5, 5), QColor(0, 0, 0));
}

TEST_F(PieceViewTest, BookStylesChosenInPieceViewArrangeThePagesItReturnsTo)
{
    struct Case
    {
        const char* command;
        int styleBefore;
        int styleAfter;
        bool spreadChanges;
    };
    const std::vector<Case> cases = {
        {"SwitchBookStyle", 0, 1, false},
        {"ToggleBookStyle2", 0, 1, false},
        {"ToggleBookStyle2", 1, 0, false},
        {"SetBookStyleSingle", 1, 0, false},
        {"SetBookStyleHorizontalRow", 0, 1, false},
        {"ToggleDoublepageStyle", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from style " + std::to_string(c.styleBefore));
        int first = -1, firstAfter = -2, inViewStyle = -1, pagesStyle = -1;
        bool spreadBefore = false, spreadAfter = false, stillInView = false;
        CPoint desk, deskAfter;
        Run([&](MainController& window) {
            DocController& score = window.ScoreWindow();
            score.Book().SetStyle(c.styleBefore);
            AppSettings::_bookViewStyle = c.styleBefore;
            score.Relayout();
            spreadBefore = score.Book()._spread;
            Command("ViewPiece");
            for (int i = 0; i < 3; ++i)
                Command("ScrollBarRight");
            first = score.FirstVisibleBar();
            desk = score.DeskSize();
            Command(c.command);
            Settle();
            stillInView = window.GetDoc().IsPieceView();
            firstAfter = score.FirstVisibleBar();
            deskAfter = score.DeskSize();
            inViewStyle = score.Book().GetStyle();
            Command("ViewPages");
            pagesStyle = score.Book().GetStyle();
            spreadAfter = score.Book()._spread;
        });
        ASSERT_TRUE(_look.looked);
        // Piece view itself is left as it was ...
        EXPECT_TRUE(stillInView);
        EXPECT_EQ(firstAfter, first);
        EXPECT_EQ(deskAfter.x, desk.x);
        EXPECT_EQ(deskAfter.y, desk.y);
        EXPECT_EQ(inViewStyle, 0);
        // ... and page view comes back arranged as asked.
        EXPECT_EQ(pagesStyle, c.styleAfter);
        EXPECT_EQ(spreadAfter != spreadBefore, c.spreadChanges);
        if (!c.spreadChanges) {
            EXPECT_EQ(AppSettings::_bookViewStyle, c.styleAfter);
        }
    }
}

TEST_F(PieceViewTest, WithThreadScrollABarStepMovesInSmallStepsAtFixedMomentsThroughTheQueue)
{
    auto clock = std::make_shared<NotingClock>();
    clock->late = std::chrono::milliseconds(4);
    ChildController::SetSmoothScrollClock(clock);
    AppSettings::_threadScroll = true;
    int distance = 0, moved = -1, movedBeforeQueue = -1;
    std::vector<int> firsts;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        Command("ViewPiece");
        Command("ScrollBarStart");
        firsts.push_back(score.FirstVisibleBar());
        distance = score.PieceViewBarStep(true);
        const int x = score.ScrollPosition().x;
        Command("ScrollBarRight");
        score.WaitForSmoothScrolls();
        // The threads have ended, but nothing of the view has moved yet:
        // their steps wait in the queue of the window's thread.
        movedBeforeQueue = score.ScrollPosition().x - x;
        Settle();
        moved = score.ScrollPosition().x - x;
        firsts.push_back(score.FirstVisibleBar());
        Command("ScrollBarLeft");
        score.WaitForSmoothScrolls();
        Settle();
        firsts.push_back(score.FirstVisibleBar());
    });
    AppSettings::_threadScroll = false;
    ChildController::SetSmoothScrollClock(nullptr);
    ASSERT_TRUE(_look.looked);
    ASSERT_GT(distance, 7);
    EXPECT_EQ(movedBeforeQueue, 0);
    EXPECT_EQ(moved, distance);
    EXPECT_EQ(firsts, (std::vector<int>{0, 1, 0}));
    // The waits of the first thread: one per 7-pixel step but the last, each
    // 6 ms after the one before from the start, however late the wake-ups.
    const std::vector<StepClock::TimePoint> deadlines = clock->Deadlines();
    const size_t waits = static_cast<size_t>((distance - 1) / 7);
    ASSERT_GE(deadlines.size(), waits);
    for (size_t k = 1; k < waits; ++k)
        EXPECT_EQ(deadlines[k] - deadlines[k - 1], std::chrono::milliseconds(6)) << k;
}

TEST_F(PieceViewTest, TheZoomAndScrollADocumentAsksForAreTheViewAfterTheStartUpLoad)
{
    AppFixture::WriteFile(_score, "Set zoom 2\nSet scroll {300,40}\n" + PieceText("First", 40));
    double zoom = 0, nearest = -1;
    CPoint scroll;
    int barPosition = -1;
    bool requestLeft = true;
    Run([&](MainController& window) {
        DocController& score = window.ScoreWindow();
        zoom = score.Zoom();
        ZoomManager steps = score.Zooms();
        nearest = steps.FindNearestStep(2.0, false);
        scroll = score.ScrollPosition();
        barPosition = InfoOf(window, SB_HORZ).nPos;
        requestLeft = ovGetApp()->_viewRequest.IsSet();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_DOUBLE_EQ(zoom, nearest);
    EXPECT_EQ(scroll.x, 300);
    EXPECT_EQ(scroll.y, 40);
    EXPECT_EQ(barPosition, 300);
    EXPECT_FALSE(requestLeft);
}

TEST_F(PieceViewTest, DrawingOnlyTheWindowsBarsShowsWhatDrawingAllBarsShows)
{
    const bool saved = AppSettings::_drawAllBars;
    struct Look
    {
        int first = -3, last = -3;
        bool same = false;
    };
    std::vector<Look> looks;
    Run([&](MainController& window) {
        Command("ViewPiece");
        Command("ScrollBarStart");
        Settle();
        Piece* piece = window.GetDoc().GetActivePiece();
        // At the start, a few bars on, and at the end of the piece.
        for (int steps : {0, 7, 9, -1}) {
            if (steps < 0)
                Command("ScrollBarEnd");
            for (int i = 0; i < steps; ++i)
                Command("ScrollBarRight");
            Settle();
            AppSettings::_drawAllBars = false;
            const QImage shown = ScoreWidgetOf(window)->grab().toImage();
            const SystemLine* system = piece->GetRollViewSystem();
            Look look;
            if (system->HasVisibleBars()) {
                look.first = system->GetFirstVisibleBar();
                look.last = system->GetLastVisibleBar();
            }
            AppSettings::_drawAllBars = true;
            const QImage all = ScoreWidgetOf(window)->grab().toImage();
            look.same = shown == all;
            looks.push_back(look);
        }
    });
    AppSettings::_drawAllBars = saved;
    ASSERT_TRUE(_look.looked);
    ASSERT_EQ(looks.size(), 4u);
    for (const Look& look : looks)
        EXPECT_TRUE(look.same);
    // The window was known to the system each time, and it moved along the piece.
    EXPECT_GE(looks[0].last, 1);
    EXPECT_GT(looks[1].first, looks[0].first);
    EXPECT_GT(looks[2].first, looks[1].first);
    EXPECT_LT(looks[2].last, 39);
    EXPECT_GT(looks[3].first, looks[2].first);
}
