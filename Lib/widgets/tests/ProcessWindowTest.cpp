// ProcessWindowTest.cpp: the progress window's rows, states, Esc and button,
// a close request that keeps the controls, and reports from another thread.
#include "Lib/widgets/ProcessWindow.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

TEST(ProcessWindow, MessagesBecomeRowsAndTheLastFiveStayInView)
{
    EnsureWidgetApp();
    ProcessWinController window;
    window.AddLine("File:");
    window.AddLine("Bar:");
    window.Create(nullptr, "Read Oxel-file");
    EXPECT_EQ(window.size(), QSize(600, 400));
    window.SetLineText(0, "score.oxel");
    window.SetLineNumber(1, 17);
    EXPECT_EQ(window.LineValue(0)->text(), "score.oxel");
    EXPECT_EQ(window.LineValue(1)->text(), "17");

    window.AddMessage("one\ntwo\nthree");
    window.AddMessage("four\n");
    EXPECT_EQ(window.MessageRows(), QStringList({"one", "two", "three", "four", ""}));
    EXPECT_EQ(window.TopIndex(), 0);
    for (int i = 5; i < 20; ++i)
        window.AddMessage("row " + std::to_string(i));
    EXPECT_EQ(window.MessageList()->count(), 20);
    EXPECT_EQ(window.TopIndex(), 15);
}

TEST(ProcessWindow, EscAndTheButtonMoveTheStatesAndEndTheWait)
{
    EnsureWidgetApp();
    ProcessWinController window;
    window.Create(nullptr, "Export");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.LineCount(), 0);
    ASSERT_NE(window.ActButton(), nullptr);
    EXPECT_EQ(window.ActButton()->text(), "Abbruch");

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.GetState(), ProcessWinController::kCancelAsked);
    window.SetState(ProcessWinController::kRunning);
    QTest::mouseClick(window.ActButton(), Qt::LeftButton);
    EXPECT_EQ(window.GetState(), ProcessWinController::kCancelAsked);
    QTest::keyClick(&window, Qt::Key_A);   // other keys change nothing
    EXPECT_EQ(window.GetState(), ProcessWinController::kCancelAsked);

    window.AddMessage("Error in bar 12");
    window.SetState(ProcessWinController::kWaiting);
    QTimer::singleShot(0, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    window.WaitForClose();
    EXPECT_EQ(window.GetState(), ProcessWinController::kDismissed);

    window.SetState(ProcessWinController::kWaiting);
    QTimer::singleShot(0, [&] { QTest::mouseClick(window.ActButton(), Qt::LeftButton); });
    window.WaitForClose();
    EXPECT_EQ(window.GetState(), ProcessWinController::kDismissed);
}

TEST(ProcessWindow, ACloseRequestKeepsTheWindowAndItsControls)
{
    EnsureWidgetApp();
    ProcessWinController window;
    window.AddLine("Piece:");
    window.Create(nullptr, "Import");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SetState(ProcessWinController::kWaiting);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.GetState(), ProcessWinController::kDismissed);
    // The controls are still there and still work.
    ASSERT_NE(window.MessageList(), nullptr);
    ASSERT_NE(window.LineValue(0), nullptr);
    window.SetLineText(0, "after close");
    window.AddMessage("still listed");
    EXPECT_EQ(window.LineValue(0)->text(), "after close");
    EXPECT_EQ(window.MessageRows().back(), "still listed");
}

TEST(ProcessWindow, AWorkerThreadReportsThroughOwnedMessages)
{
    EnsureWidgetApp();
    ProcessWinController window;
    window.AddLine("Page:");
    window.Create(nullptr, "Pages");
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            std::string text = "page " + std::to_string(i);
            window.PostLineText(0, text);
            window.PostMessageText(text);
            text.assign("overwritten");   // the posted copy is the message's own
        }
    });
    worker.join();
    EXPECT_EQ(window.MessageList()->count(), 0);   // nothing touched the window yet
    QApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.MessageList()->count(), 50);
    EXPECT_EQ(window.MessageRows().front(), "page 0");
    EXPECT_EQ(window.LineValue(0)->text(), "page 49");
}

TEST(ProcessWindow, CyclesAtThreeGigahertz)
{
    EXPECT_EQ(CyclesToMilliseconds(3'000'000), 1);
    EXPECT_EQ(CyclesToMilliseconds(2'999'999), 0);
    EXPECT_EQ(CyclesToMilliseconds(9'000'000'000'000LL), 3'000'000);
}
