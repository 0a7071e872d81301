// PieceViewTest.cpp: piece view through the real score window (entering it
// where the window shows a bar, moving along it by keys, its fixed start
// column, leaving it for the page view it came from), switching pieces in it,
// adding and deleting pieces and the title and paragraph texts as undo steps,
// and the go-to dialog's bar-error and piece modes.
#include "mainwindow/Program.h"

#include "Lib/WinHandles.h"
#include "commands/tables/CommandManagerList.h"
#include "commands/undo/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "document/Piece.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"
#include "text/TextEditSession.h"
#include "text/TextObject.h"

#include <QApplication>
#include <QImage>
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
        QImage before = ScoreWidgetOf(window)->grab().toImage();
        atStart = before.pixelColor(3, before.height() - 3);
        Command("ScrollBarRight");
        firsts.push_back(score.FirstVisibleBar());
        Command("ScrollBarRight");
        firsts.push_back(score.FirstVisibleBar());
        Command("ScrollBarLeft");
        firsts.push_back(score.FirstVisibleBar());
        Settle();
        QImage after = ScoreWidgetOf(window)->grab().toImage();
        scrolledColumn = after.pixelColor(3, after.height() - 3);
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
