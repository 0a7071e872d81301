// ProcessWindowTest.cpp: the progress window's rows, states, Esc and button,
// a close request that keeps the controls, and reports from another thread.
#include "Lib/widgets/ProcessWindow.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

class ProcessWindow : public testing::Test
{
protected:
    ProcessWindow() { EnsureWidgetApp(); }
    ~ProcessWindow() override
    {
        if (h)
            DestroyWindow(h);
    }
    void Create(const std::string& title)
    {
        h = CreateProcessWindow(window, nullptr, title);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(h)));
    }
    QWidget* Act() const { return WidgetOf(window.GetItem("act")); }

    ProcessWinController window;
    HWND h = nullptr;
};

} // namespace

TEST_F(ProcessWindow, MessagesBecomeRowsAndTheLastFiveStayInView)
{
    window.AddLine("File:");
    window.AddLine("Bar:");
    Create("Read Oxel-file");
    EXPECT_EQ(WidgetOf(h)->size(), QSize(600, 400));
    window.SetLineText(0, "score.oxel");
    window.SetLineNumber(1, 17);
    EXPECT_EQ(window.LineText(0), "score.oxel");
    EXPECT_EQ(window.LineText(1), "17");

    window.AddMessage("one\ntwo\nthree");
    window.AddMessage("four\n");
    EXPECT_EQ(window.MessageRows(), (std::vector<std::string>{"one", "two", "three", "four", ""}));
    EXPECT_EQ(window.TopIndex(), 0);
    for (int i = 5; i < 20; ++i)
        window.AddMessage("row " + std::to_string(i));
    EXPECT_EQ(window.MessageList()->GetCount(), 20);
    EXPECT_EQ(window.TopIndex(), 15);
    // The list lies below the button and fills the rest of the window.
    const QRect list = WidgetOf(window.MessageList()->Handle())->geometry();
    EXPECT_GT(list.top(), Act()->geometry().bottom());
    EXPECT_GT(list.height(), 100);
}

TEST_F(ProcessWindow, EscAndTheButtonMoveTheStatesAndEndTheWait)
{
    Create("Export");
    EXPECT_EQ(window.LineCount(), 0);
    ASSERT_NE(Act(), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(Act())->text(), "Abbruch");

    QTest::keyClick(WidgetOf(h), Qt::Key_Escape);
    EXPECT_EQ(window.GetState(), ProcessWinController::kCancelAsked);
    window.SetState(ProcessWinController::kRunning);
    QTest::mouseClick(Act(), Qt::LeftButton);
    EXPECT_EQ(window.GetState(), ProcessWinController::kCancelAsked);
    QTest::keyClick(WidgetOf(h), Qt::Key_A);   // other keys change nothing
    EXPECT_EQ(window.GetState(), ProcessWinController::kCancelAsked);

    window.AddMessage("Error in bar 12");
    window.SetState(ProcessWinController::kWaiting);
    QTimer::singleShot(0, [&] { QTest::keyClick(WidgetOf(h), Qt::Key_Escape); });
    window.WaitForClose();
    EXPECT_EQ(window.GetState(), ProcessWinController::kDismissed);

    window.SetState(ProcessWinController::kWaiting);
    QTimer::singleShot(0, [&] { QTest::mouseClick(Act(), Qt::LeftButton); });
    window.WaitForClose();
    EXPECT_EQ(window.GetState(), ProcessWinController::kDismissed);
}

TEST_F(ProcessWindow, ACloseRequestKeepsTheWindowAndItsControls)
{
    window.AddLine("Piece:");
    Create("Import");
    window.SetState(ProcessWinController::kWaiting);
    EXPECT_FALSE(WidgetOf(h)->close());
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(WidgetOf(h)->isVisible());
    EXPECT_EQ(window.GetState(), ProcessWinController::kDismissed);
    // The controls are still there and still work.
    ASSERT_NE(window.MessageList(), nullptr);
    EXPECT_TRUE(IsWindow(window.MessageList()->Handle()));
    window.SetLineText(0, "after close");
    window.AddMessage("still listed");
    EXPECT_EQ(window.LineText(0), "after close");
    EXPECT_EQ(window.MessageRows().back(), "still listed");
}

TEST_F(ProcessWindow, WithoutLinesOnlyTheButtonAndTheList)
{
    window.SetWithButton(true);
    Create("Pages");
    EXPECT_EQ(window.Controls().size(), 2u);
}

TEST_F(ProcessWindow, AWorkerThreadReportsThroughOwnedMessages)
{
    window.AddLine("Page:");
    Create("Pages");
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            std::string text = "page " + std::to_string(i);
            window.PostLineText(0, text);
            window.PostMessageText(text);
            text.assign("overwritten");   // the posted copy is the message's own
        }
    });
    worker.join();
    EXPECT_EQ(window.MessageList()->GetCount(), 0);   // nothing touched the window yet
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(window.MessageList()->GetCount(), 50);
    EXPECT_EQ(window.MessageRows().front(), "page 0");
    EXPECT_EQ(window.LineText(0), "page 49");
}

TEST_F(ProcessWindow, AHandlersExceptionEndsTheWaitAndPassesOn)
{
    Create("Import");
    window.SetState(ProcessWinController::kWaiting);
    QTimer::singleShot(0, [] { CallGuarded([] { throw std::runtime_error("handler failed"); }); });
    EXPECT_THROW(window.WaitForClose(), std::runtime_error);
    EXPECT_EQ(window.GetState(), ProcessWinController::kWaiting);
    // A destroyed window ends the wait as well.
    QTimer::singleShot(0, [this] { DestroyWindow(h); h = nullptr; });
    window.WaitForClose();
    EXPECT_EQ(window.GetState(), ProcessWinController::kWaiting);
}

TEST(ProcessWindowTiming, CyclesAtThreeGigahertz)
{
    EXPECT_EQ(CyclesToMilliseconds(3'000'000), 1);
    EXPECT_EQ(CyclesToMilliseconds(2'999'999), 0);
    EXPECT_EQ(CyclesToMilliseconds(9'000'000'000'000LL), 3'000'000);
}
