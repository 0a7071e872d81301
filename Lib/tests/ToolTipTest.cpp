// Tests of the tooltips' waits with a timer fired by hand: a rest on a tool
// waits 800 ms before the tip shows, the tip stays 4000 ms, leaving the tool
// ends the wait, and rectangles of one window have tips of their own.
#include "Lib/ToolTip.h"
#include "Lib/tests/TestPanel.h"

#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The waits tooltips asked for, fired by the test.
class HandTimers : public ToolTipTimers
{
public:
    struct Wait
    {
        int milliseconds = 0;
        std::function<void()> fire;
    };
    class Timer : public ToolTipTimer
    {
    public:
        explicit Timer(HandTimers* owner) : _owner(owner) {}
        void Start(int milliseconds, std::function<void()> fire) override
        {
            _owner->pending = Wait{milliseconds, std::move(fire)};
            _owner->asked.push_back(milliseconds);
        }
        void Stop() override { _owner->pending = Wait{}; }

    private:
        HandTimers* _owner;
    };
    std::unique_ptr<ToolTipTimer> Make() override { return std::make_unique<Timer>(this); }

    // Fires the pending wait; false when there is none.
    bool Fire()
    {
        if (!pending.fire)
            return false;
        auto fire = std::move(pending.fire);
        pending = Wait{};
        fire();
        return true;
    }

    Wait pending;
    std::vector<int> asked;
};

class ToolTipTest : public TestPanelFixture
{
protected:
    ToolTipTest() : TestPanelFixture(300, 80) {}
    HandTimers timers;
    ScopedToolTipTimers scoped{&timers};
};

} // namespace

TEST_F(ToolTipTest, ARestOnAToolShowsItsTipAfterTheDelayForTheDisplayTime)
{
    panel.EnableTooltips(panel._window);
    ovButton* button = panel.AddButton("ok", "OK", {80, 0, 30, 0});
    panel.SetLastTooltip("Confirm the changes");
    panel.AddButton("other", "Other", {80, 0, 30, 0});
    Finish();
    ovToolTip* tip = panel.ToolTip();
    ASSERT_NE(tip, nullptr);
    tip->Activate(true);
    EXPECT_EQ(tip->InitialDelay(), 800);
    EXPECT_EQ(tip->DisplayTime(), 4000);
    QWidget* w = WidgetOf(button->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    QTest::mouseMove(w, QPoint(10, 10));
    QTest::mouseMove(w, QPoint(12, 11));   // still on the tool: the same wait
    EXPECT_EQ(timers.asked, (std::vector<int>{800}));
    EXPECT_EQ(tip->ShownText(), "");
    ASSERT_TRUE(timers.Fire());
    EXPECT_EQ(tip->ShownText(), "Confirm the changes");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Confirm the changes");
    EXPECT_EQ(timers.asked, (std::vector<int>{800, 4000}));
    ASSERT_TRUE(timers.Fire());
    EXPECT_EQ(tip->ShownText(), "");
    EXPECT_FALSE(timers.Fire());
    QTest::mouseMove(w, QPoint(14, 12));   // timed out: not again until the mouse left
    EXPECT_FALSE(timers.Fire());
}

TEST_F(ToolTipTest, LeavingOrClickingEndsTheWaitAndSwitchedOffShowsNothing)
{
    panel.EnableTooltips(panel._window);
    ovButton* button = panel.AddButton("ok", "OK", {80, 0, 30, 0});
    panel.SetLastTooltip("Confirm");
    Finish();
    QWidget* w = WidgetOf(button->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Before Activate the tooltip keeps the system's own delays.
    EXPECT_EQ(panel.ToolTip()->InitialDelay(), 500);

    QTest::mouseMove(w, QPoint(10, 10));
    EXPECT_EQ(timers.pending.milliseconds, 500);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    EXPECT_FALSE(timers.Fire());

    QTest::mouseMove(w, QPoint(11, 10));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
    EXPECT_FALSE(timers.Fire());

    panel.ToolTip()->Activate(false);
    QApplication::sendEvent(w, &leave);
    QTest::mouseMove(w, QPoint(12, 10));
    EXPECT_FALSE(timers.Fire());
    EXPECT_EQ(panel.ToolTip()->ShownText(), "");
}

TEST_F(ToolTipTest, RectanglesOfOneWindowHaveTheirOwnTips)
{
    Finish();
    ovToolTip tips;
    const HWND h = panel._window.Handle();
    ASSERT_TRUE(tips.Create(nullptr, h, true));
    tips.AddToolRect(h, RECT{0, 0, 100, 20}, "Switch to page", 1);
    tips.AddToolRect(h, RECT{100, 0, 200, 20}, "Switch active piece", 2);
    tips.Activate(true);
    QWidget* w = WidgetOf(h);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseMove(w, QPoint(50, 10));
    ASSERT_TRUE(timers.Fire());
    EXPECT_EQ(tips.ShownText(), "Switch to page");
    QTest::mouseMove(w, QPoint(150, 10));   // another tool: the first tip goes, a new wait starts
    EXPECT_EQ(tips.ShownText(), "");
    EXPECT_EQ(timers.pending.milliseconds, 800);
    ASSERT_TRUE(timers.Fire());
    EXPECT_EQ(tips.ShownText(), "Switch active piece");
    QTest::mouseMove(w, QPoint(250, 50));   // no tool
    EXPECT_EQ(tips.ShownText(), "");
    EXPECT_FALSE(timers.Fire());
}
