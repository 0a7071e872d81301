// RangeControlsTest.cpp: the mixer's value controls through real widgets: a knob
// held with either button steps and accelerates, a slider jumps or grabs its
// thumb and maps linearly or logarithmically, a level meter decays; the connector
// hears only what the user changed.
#include "Lib/RangeControls.h"
#include "Lib/tests/TestPanel.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RangeTestConnector : Connector
{
    std::vector<int> applied;
    void Refresh() override {}
    void Apply(int value) override { applied.push_back(value); }
};

class RangeControlsTest : public TestPanelFixture
{
protected:
    RangeControlsTest() : TestPanelFixture(300, 200) {}
    void SetUp() override
    {
        TestPanelFixture::SetUp();
        Finish();
        GenericRangeController::SetTimersDrivenByCaller(true);
    }
    void TearDown() override
    {
        GenericRangeController::SetTimersDrivenByCaller(false);
        TestPanelFixture::TearDown();
    }
    // One firing of a timer, as the system would send it.
    static void Fire(HWND h, WPARAM id, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            SendMessage(h, WM_TIMER, id, 0);
    }
};

}  // namespace

TEST_F(RangeControlsTest, AKnobHeldWithTheRightButtonStepsUpToItsMaximum)
{
    KnobRangeControl knob(panel._window, GenericRangeController::kBlue);
    RangeTestConnector connector;
    KnobRangeController* c = knob.Controller();
    c->SetConnector(&connector);
    c->SetValue(125);
    QWidget* w = WidgetOf(knob.Handle());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), 34);
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(17, 17));
    EXPECT_EQ(c->ButtonState(), 1);
    EXPECT_TRUE(c->RepeatTimerRunning());
    EXPECT_TRUE(c->AccelerationTimerRunning());
    Fire(knob.Handle(), GenericRangeController::kRepeatTimer, 4);
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(17, 17));
    EXPECT_EQ(c->Value(), 127);
    EXPECT_EQ(connector.applied, (std::vector<int>{126, 127, 127, 127}));
    EXPECT_FALSE(c->RepeatTimerRunning());
    EXPECT_FALSE(c->AccelerationTimerRunning());
    EXPECT_EQ(c->ButtonState(), 0);
}

TEST_F(RangeControlsTest, AKnobTurnsDownOneAtATimeThenThreeAfterTheDelay)
{
    KnobRangeControl knob(panel._window, GenericRangeController::kRed);
    RangeTestConnector connector;
    KnobRangeController* c = knob.Controller();
    c->SetConnector(&connector);
    c->SetValue(100);
    QWidget* w = WidgetOf(knob.Handle());
    // A click shorter than one repeat changes nothing.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(17, 17));
    EXPECT_EQ(c->Value(), 100);
    EXPECT_TRUE(connector.applied.empty());
    // Held: 1 per tick for the first 100 ms (5 ticks), then 3 per tick.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(17, 17));
    Fire(knob.Handle(), GenericRangeController::kRepeatTimer, 5);
    EXPECT_EQ(c->Value(), 95);
    Fire(knob.Handle(), GenericRangeController::kAccelerationTimer);
    EXPECT_FALSE(c->AccelerationTimerRunning());
    EXPECT_EQ(c->Step(), 3);
    Fire(knob.Handle(), GenericRangeController::kRepeatTimer, 20);
    EXPECT_EQ(c->Value(), 35);
    // A second button while one is held starts nothing new.
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(17, 17));
    EXPECT_EQ(c->ButtonState(), 2);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(17, 17));
    Fire(knob.Handle(), GenericRangeController::kRepeatTimer);
    EXPECT_EQ(c->Value(), 35);
    // Set from outside: clamped, and the connector is not told.
    const size_t heard = connector.applied.size();
    c->SetValue(200);
    EXPECT_EQ(c->Value(), 127);
    EXPECT_EQ(connector.applied.size(), heard);
}

TEST_F(RangeControlsTest, ASliderJumpsToAPressOnItsTrackAndGrabsItsThumbNearby)
{
    RangeSlider slider(panel._window);
    RangeTestConnector connector;
    RangeSlideController* c = slider.Controller();
    c->SetConnector(&connector);
    QWidget* w = WidgetOf(slider.Handle());
    EXPECT_EQ(w->width(), 32);
    EXPECT_EQ(w->height(), 70);
    EXPECT_EQ(c->TrackLength(), 56);
    c->SetValue(64);
    EXPECT_EQ(c->Position(), 28);
    const int thumb = c->ThumbY();
    EXPECT_EQ(thumb, 35);
    // 30 pixels above the thumb: the thumb jumps there.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(16, thumb - 20));
    EXPECT_EQ(c->Position(), 48);
    EXPECT_EQ(c->Value(), 110);   // 128 x 48 / 56, rounded
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(16, thumb - 20));
    ASSERT_EQ(connector.applied.size(), 1u);
    EXPECT_EQ(connector.applied.back(), 110);
    // 5 pixels off the thumb: grabbed without a jump, then dragged 14 pixels down.
    const int now = c->ThumbY();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(16, now + 5));
    EXPECT_EQ(c->Value(), 110);
    EXPECT_TRUE(c->IsDragging());
    QTest::mouseMove(w, QPoint(16, now + 19));
    EXPECT_EQ(c->Position(), 34);
    EXPECT_EQ(c->Value(), 78);
    // Dragged far below the track: the bottom.
    QTest::mouseMove(w, QPoint(16, 300));
    EXPECT_EQ(c->Position(), 0);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(16, 300));
    EXPECT_FALSE(c->IsDragging());
    EXPECT_EQ(connector.applied, (std::vector<int>{110, 110, 78, c->Value()}));
    // A read-only slider ignores the mouse.
    c->SetReadOnly(true);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(16, 10));
    EXPECT_FALSE(c->IsDragging());
    EXPECT_EQ(connector.applied.size(), 4u);
}

TEST_F(RangeControlsTest, ALogarithmicSliderRunsFromAQuarterToFourTimes)
{
    RangeSlider slider(panel._window);
    RangeSlideController* c = slider.Controller();
    c->SetStyle(RangeSlideController::kVerticalLabelled);
    c->SetRange(10, 400);
    c->SetLogarithmic(true);
    c->SetTrackLength(100);
    EXPECT_EQ(c->ValueFromPosition(0), 25);
    EXPECT_EQ(c->ValueFromPosition(50), 100);
    EXPECT_EQ(c->ValueFromPosition(100), 400);
    EXPECT_EQ(c->PositionFromValue(100), 51);   // the first place above 100
    EXPECT_EQ(c->PositionFromValue(25), 1);
    EXPECT_EQ(c->PositionFromValue(1000), 100);
    // The vertical styles take a new length with their track.
    c->SetMargin(7);
    c->SetLength(100);
    EXPECT_EQ(c->TrackLength(), 82);
    EXPECT_EQ(WidgetOf(slider.Handle())->height(), 100);
    // A number field is 22 high.
    c->SetStyle(RangeSlideController::kNumberField);
    EXPECT_EQ(WidgetOf(slider.Handle())->height(), 22);
}

TEST_F(RangeControlsTest, ALevelMeterIsFullOnANoteAndDarkAfterTwentyTwoTicks)
{
    Midi::PeakIndicator meter;
    meter.Create(panel._window);
    Midi::PeakController* c = meter.Controller();
    EXPECT_EQ(WidgetOf(meter.Handle())->width(), 32);
    EXPECT_EQ(c->Level(), 0);
    c->Trigger();
    EXPECT_EQ(c->Level(), 22);
    EXPECT_TRUE(c->TimerRunning());
    Fire(meter.Handle(), Midi::PeakController::kDecayTimer, 21);
    EXPECT_EQ(c->Level(), 1);
    Fire(meter.Handle(), Midi::PeakController::kDecayTimer, 5);
    EXPECT_EQ(c->Level(), 0);
    EXPECT_TRUE(c->TimerRunning());   // runs on until reset
    c->Trigger();
    c->Reset();
    EXPECT_EQ(c->Level(), 0);
    EXPECT_FALSE(c->TimerRunning());
}

TEST_F(RangeControlsTest, APressOnALevelMeterActsOnItsParent)
{
    struct MeterParent : WinController
    {
        std::vector<std::string> heard;
        bool OnLButtonDown(int x, int y, unsigned) override
        {
            heard.push_back("down " + std::to_string(x) + "," + std::to_string(y));
            return true;
        }
        bool OnLButtonUp(int x, int y, unsigned) override
        {
            heard.push_back("up " + std::to_string(x) + "," + std::to_string(y));
            return true;
        }
    } parent;
    if (!WindowClassDef::IsRegistered("MeterParentClass"))
        WindowClassDef("MeterParentClass", nullptr).Register();
    ovChildMaker maker("MeterParentClass", panel._window, 0);
    maker.ModifyStyle(0, WS_VISIBLE);
    maker.SetSize(100, 60);
    ovWindow strip(maker.Create(&parent, ""));
    Midi::PeakIndicator meter;
    meter.Create(strip);
    QTest::mouseClick(WidgetOf(meter.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    EXPECT_EQ(parent.heard, (std::vector<std::string>{"down 5,7", "up 5,7"}));
    DestroyWindow(strip.Handle());
}

TEST_F(RangeControlsTest, TheControlsDraw)
{
    KnobRangeControl knob(panel._window, GenericRangeController::kGreen);
    knob.Controller()->SetValue(127);
    RangeSlider slider(panel._window);
    slider.Controller()->SetValue(127);
    Midi::PeakIndicator meter;
    meter.Create(panel._window);
    meter.Controller()->Trigger();
    const QImage k = WidgetOf(knob.Handle())->grab().toImage();
    const QImage s = WidgetOf(slider.Handle())->grab().toImage();
    const QImage m = WidgetOf(meter.Handle())->grab().toImage();
    // The pointer of a knob turned fully up lies right of the centre, dark red.
    int pointer = 0;
    for (int x = 18; x < 34; ++x)
        for (int y = 0; y < 34; ++y)
            if (k.pixelColor(x, y) == QColor(55, 0, 0))
                ++pointer;
    EXPECT_GT(pointer, 5);
    // The slider at its top shows its thumb near the top.
    EXPECT_EQ(s.pixelColor(16, 6), QColor(110, 110, 110));
    EXPECT_EQ(s.pixelColor(4, 60), QColor(170, 170, 170));
    // A full meter is lit (amber or its 80 % tone) from the bottom segment up to the top one.
    for (int y : {12, 20, 28})
        EXPECT_TRUE(m.pixelColor(16, y) == QColor(255, 220, 100) || m.pixelColor(16, y) == QColor(204, 176, 80)) << y;
    meter.Controller()->Reset();
    const QImage dark = WidgetOf(meter.Handle())->grab().toImage();
    EXPECT_LT(dark.pixelColor(16, 28).red(), 100);
    // For a person to look at: the three side by side.
    QImage all(120, 80, QImage::Format_RGB32);
    all.fill(QColor(240, 240, 240));
    {
        QPainter p(&all);
        p.drawImage(5, 5, k);
        p.drawImage(45, 5, s);
        p.drawImage(85, 5, m);
    }
    all.save(QString::fromStdString(::testing::TempDir() + "range-controls.png"));
}

TEST_F(RangeControlsTest, ARotaryOrNumberSliderIsGrabbedWhereverItIsPressed)
{
    struct Case
    {
        int style, width, height;
    };
    for (const Case& k : {Case{RangeSlideController::kRotary, 32, 32}, Case{RangeSlideController::kNumberField, 32, 22}}) {
        RangeSlider slider(panel._window);
        RangeTestConnector connector;
        RangeSlideController* c = slider.Controller();
        c->SetConnector(&connector);
        c->SetStyle(k.style);
        c->SetValue(64);
        QWidget* w = WidgetOf(slider.Handle());
        EXPECT_EQ(w->width(), k.width) << k.style;
        EXPECT_EQ(w->height(), k.height) << k.style;
        EXPECT_EQ(c->TrackLength(), 100);
        // A press far from the thumb takes it without a jump; 10 pixels up add 128 x 10 / 100.
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 20));
        EXPECT_EQ(c->Value(), 64) << k.style;
        QTest::mouseMove(w, QPoint(5, 10));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        EXPECT_EQ(c->Value(), 77) << k.style;
        EXPECT_EQ(connector.applied, (std::vector<int>{64, 77})) << k.style;
        // A marker is shown instead of the value and changes nothing else.
        c->SetMarker(180);
        EXPECT_EQ(c->Value(), 77);
        EXPECT_FALSE(w->grab().toImage().isNull());
    }
}
