// PlayClockTest.cpp: the timer's tick arithmetic driven period by period, beat ticks,
// the end of play, tempo and factor, pause and restart, and the clock's two modes.
#include "midi/PlayClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct RecordingTimerListener : MidiTimerListener
{
    int beats = 0;
    int ends = 0;
    void OnBeatTick() override { ++beats; }
    void OnPlayEnd() override { ++ends; }
};

// A port with events queued at fixed ticks; what it plays is recorded with the position.
struct QueuedPort : MidiTimerPort
{
    std::vector<uint32_t> due;
    std::vector<uint32_t> played;   // the timer positions at which they were played
    std::vector<uint32_t> tempos;   // tempo entries, played through the timer
    uint32_t position = 0;
    int silenced = 0, flushed = 0;
    bool PlayDue(uint32_t now, MidiTimer& timer) override
    {
        if (due.empty())
            return false;
        while (!due.empty() && due.front() - position <= now - position) {
            position = due.front();
            played.push_back(now);
            due.erase(due.begin());
            if (!tempos.empty()) {
                timer.ApplyQueuedTempo(tempos.front());
                tempos.erase(tempos.begin());
            }
        }
        return true;
    }
    void SetPosition(uint32_t p) override { position = p; }
    void Silence() override { ++silenced; }
    void Flush() override { ++flushed; }
};

}  // namespace

TEST(MidiTimer, OneSecondAtTheStartTempoIsExactly1920Ticks)
{
    struct Case
    {
        float factor;
        uint32_t tempo;
        int periods;
        uint32_t ticks;
    } cases[] = {
        {1.0f, 500000, 100, 1920},   // 19 or 20 a period, never drifting
        {1.0f, 500000, 1000, 19200},
        {2.0f, 500000, 100, 3840},   // twice the factor, twice the speed
        {1.0f, 1000000, 100, 960},
        {1.0f, 400000, 300, 7200},
    };
    for (const Case& c : cases) {
        MidiTimer timer(10);
        ASSERT_TRUE(timer.SetTempo(c.tempo));
        ASSERT_TRUE(timer.SetTempoFactor(c.factor));
        timer.Restart();
        for (int i = 0; i < c.periods; ++i)
            timer.Tick();
        EXPECT_EQ(timer.GetPosition(), c.ticks) << c.factor << " " << c.tempo;
        EXPECT_EQ(timer.GetElapsed(), static_cast<uint32_t>(10 * c.periods));
    }
}

TEST(MidiTimer, ZeroTempoOrFactorIsRefusedAndAboveFullResolutionIgnored)
{
    MidiTimer timer(10);
    EXPECT_FALSE(timer.SetTempo(0));
    EXPECT_FALSE(timer.SetTempoFactor(0.0f));
    EXPECT_EQ(timer.GetTempo(), 500000u);
    EXPECT_FLOAT_EQ(timer.GetTempoFactor(), 1.0f);
    timer.SetResolution(1920);
    timer.Restart();
    for (int i = 0; i < 100; ++i)
        timer.Tick();
    EXPECT_EQ(timer.GetPosition(), 1920u);
}

TEST(MidiTimer, BeatTicksEveryBeatAndTheEndIsPostedOnce)
{
    RecordingTimerListener listener;
    MidiTimer timer(10, &listener);
    QueuedPort port;
    port.due = {0, 480, 960};
    timer.AttachPort(&port);
    timer.Restart();
    for (int i = 0; i < 200; ++i)   // two seconds: four beats of a quarter
        timer.Tick();
    EXPECT_EQ(listener.beats, 4);
    EXPECT_EQ(listener.ends, 1);
    ASSERT_EQ(port.played.size(), 3u);
    // Each event is played in the first period whose position has reached it.
    EXPECT_EQ(port.played[0], 19u);
    EXPECT_GE(port.played[1], 480u);
    EXPECT_LT(port.played[1], 500u);
    EXPECT_GE(port.played[2], 960u);
    EXPECT_LT(port.played[2], 980u);
    timer.DetachPort(&port);
}

TEST(MidiTimer, PauseHoldsThePositionAndSilencesStopFlushes)
{
    MidiTimer timer(10);
    QueuedPort port;
    port.due = {100000};
    timer.AttachPort(&port);
    timer.Restart();
    for (int i = 0; i < 10; ++i)
        timer.Tick();
    const uint32_t at = timer.GetPosition();
    timer.Pause(true);
    for (int i = 0; i < 10; ++i)
        timer.Tick();
    EXPECT_EQ(timer.GetPosition(), at);
    EXPECT_EQ(port.silenced, 1);
    EXPECT_TRUE(timer.GetFlags() & MidiTimer::kWasRunning);
    timer.Start();
    timer.Tick();
    EXPECT_GT(timer.GetPosition(), at);
    timer.Stop();
    EXPECT_EQ(port.flushed, 1);
    EXPECT_EQ(timer.GetFlags(), 0);
    timer.Restart();
    EXPECT_EQ(timer.GetPosition(), 0u);
    EXPECT_EQ(port.position, 0u);
}

TEST(MidiTimer, ALockedTempoIgnoresTheQueuesTempoChanges)
{
    for (bool locked : {false, true}) {
        MidiTimer timer(10);
        QueuedPort port;
        port.due = {0};
        port.tempos = {250000};
        timer.AttachPort(&port);
        if (locked)
            timer.LockTempo();
        timer.Restart();
        timer.Tick();
        EXPECT_EQ(timer.GetTempo(), locked ? 500000u : 250000u);
    }
}

TEST(PlayClock, ThreadModeKeepsTheTempoValuesAndMarksChanges)
{
    PlayClock clock(nullptr, true);
    ASSERT_TRUE(clock.Open(960, 10, false));
    EXPECT_TRUE(clock.IsThreadMode());
    EXPECT_EQ(clock.GetBaseTempo(), 120);
    EXPECT_DOUBLE_EQ(clock.TicksPerMillisecond(), 1.92);
    clock.SetTempoFactor(1.5f);
    EXPECT_TRUE(clock.TakeTempoChanged());
    EXPECT_FALSE(clock.TakeTempoChanged());
    EXPECT_EQ(clock.GetTempo(), 180);
    // 90 quarters a minute asked: the factor that turns 120 into 90.
    clock.SetTempoBpm(60000000 / 90);
    EXPECT_NEAR(clock.GetTempoFactor(), 0.75f, 1e-5);
    clock.Pause();
    EXPECT_TRUE(clock.TakeStateChanged());
    EXPECT_FALSE(clock.IsRunning());
    clock.Resume();
    EXPECT_TRUE(clock.IsRunning());
}

TEST(PlayClock, TimerModeWhileRecordingGivesTheTimersValues)
{
    PlayClock clock(nullptr, true);
    clock.SetRecording(true);
    ASSERT_TRUE(clock.Open(960, 10, false));
    EXPECT_FALSE(clock.IsThreadMode());
    EXPECT_EQ(clock.GetBaseTempo(), 500000);
    clock.SetTempoFactor(2.0f);
    EXPECT_EQ(clock.GetTempo(), 250000);
    clock.Restart();
    for (int i = 0; i < 100; ++i)
        clock.Timer()->Tick();
    EXPECT_EQ(clock.GetPosition(), 3840u);
}

TEST(PlayClock, TheTimerThreadAdvancesInRealTime)
{
    RecordingTimerListener listener;
    PlayClock clock(&listener, false);
    ASSERT_TRUE(clock.Open(960, 10, true));
    clock.Restart();
    // Waits for a position, not for a time: no timing is asserted here.
    for (int i = 0; i < 500 && clock.GetPosition() < 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(clock.GetPosition(), 200u);
    clock.Stop();
    clock.Close();
}
