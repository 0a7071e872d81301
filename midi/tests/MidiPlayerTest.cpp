// MidiPlayerTest.cpp: the play list sent to a recording output with a clock the test
// drives: order and times of the messages, tempo changes, loops, pause, stop and end.
#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct DrivenTime : MidiTimeSource
{
    std::atomic<uint32_t> now{1000};
    uint32_t NowMs() override { return now.load(); }
};

// Every message with the driven time it was sent at: "ms:status,data1".
struct RecordingPort : MidiOutputPort
{
    DrivenTime* time = nullptr;
    std::mutex lock;
    std::vector<std::string> sent;
    int allNotesOff = 0;
    void SendShort(uint32_t m) override
    {
        std::lock_guard<std::mutex> g(lock);
        sent.push_back(std::to_string(time ? time->NowMs() - 1000 : 0) + ":" + std::to_string(m & 0xFF) + "," +
                       std::to_string((m >> 8) & 0xFF));
    }
    void AllNotesOff() override { ++allNotesOff; }
};

struct RecordingPlayerListener : MidiPlayerListener
{
    std::vector<int> bars;
    std::vector<uint32_t> tempos;
    int beats = 0;
    int ends = 0;
    void OnPlayEvent(int kind, uint32_t data) override
    {
        if (kind == kBarMarker)
            bars.push_back(static_cast<int>(data & 0xFFFF));
        if (kind == kTempoChange)
            tempos.push_back(data);
    }
    void OnBeatTick() override { ++beats; }
    void OnPlayEnd() override { ++ends; }
};

// Two bars of 4/4 with a quarter note each and bar markers, in the play list.
void FillTwoBars(MidiSong& song, bool tempoChange = false)
{
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    conductor.AddEvent({0, kBarMarker, 255, 0, 0});
    conductor.AddEvent({3840, kBarMarker, 255, 0, 1});
    if (tempoChange)
        conductor.AddEvent({3840, kTempoChange, 0x0F, 0x42, 0x40});   // 60 quarters a minute
    conductor.Normalize();
    MidiTrack& t = song.AddTrack();
    t.EnsureAbsolute();
    t.AddEvent({0, 0x90, 60, 100, 0});
    t.AddEvent({958, 0x80, 60, 0, 0});
    t.AddEvent({3840, 0x90, 62, 100, 0});
    t.AddEvent({4798, 0x80, 62, 0, 0});
    t.Normalize();
    song.MergeTracks();
}

struct PlayerRig
{
    MidiSong song;
    PlayClock clock{nullptr, true};
    DrivenTime time;
    RecordingPort port;
    RecordingPlayerListener listener;
    std::unique_ptr<MidiPlayer> player;

    explicit PlayerRig(bool tempoChange = false)
    {
        FillTwoBars(song, tempoChange);
        clock.Open(960, 10, false);
        clock.SetTempo(500000);
        clock.SetBeatLength(960);
        clock.Restart();
        port.time = &time;
        player = std::make_unique<MidiPlayer>(song.PlayList(), clock, port, listener, time);
    }
    // Cycles every 10 ms for `ms` milliseconds.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            player->Cycle();
            time.now += 10;
        }
    }
};

}  // namespace

TEST(MidiPlayer, MessagesGoOutInOrderAtTheirTimes)
{
    PlayerRig rig;
    rig.player->Begin({});
    rig.Run(6000);
    // 960 ticks are half a second; each message in the first cycle at or after its time.
    const std::vector<std::string> want = {"0:144,60", "500:128,60", "2000:144,62", "2500:128,62"};
    EXPECT_EQ(rig.port.sent, want);
    EXPECT_EQ(rig.listener.bars, (std::vector<int>{0, 1}));
    EXPECT_EQ(rig.listener.ends, 1);
    EXPECT_GE(rig.listener.beats, 5);
    EXPECT_FALSE(rig.player->IsPlaying());
}

TEST(MidiPlayer, ATempoChangeSlowsWhatFollows)
{
    PlayerRig rig(true);
    rig.player->Begin({});
    rig.Run(8000);
    // From bar 2 on at 60 quarters a minute: the note-off 958 ticks later comes a second later.
    const std::vector<std::string> want = {"0:144,60", "500:128,60", "2000:144,62", "3000:128,62"};
    EXPECT_EQ(rig.port.sent, want);
    EXPECT_EQ(rig.listener.tempos, (std::vector<uint32_t>{1000000}));
}

TEST(MidiPlayer, PauseHoldsThePositionAndEndsTheSoundingNotes)
{
    PlayerRig rig;
    rig.player->Begin({});
    rig.Run(200);
    rig.clock.Pause();
    rig.Run(3000);   // paused for three seconds: nothing sent
    EXPECT_EQ(rig.port.sent, std::vector<std::string>{"0:144,60"});
    EXPECT_EQ(rig.port.allNotesOff, 1);
    rig.clock.Resume();
    rig.Run(6000);
    ASSERT_EQ(rig.port.sent.size(), 4u);
    // The position stopped at the last cycle before the pause (190 ms, 365 ticks): the
    // note-off due at 958 ticks comes 309 ms after the resume at 3200 ms.
    EXPECT_EQ(rig.port.sent[1], "3510:128,60");
}

TEST(MidiPlayer, ALoopAtTheEndBarStartsAgain)
{
    PlayerRig rig;
    MidiPlayOptions options;
    options.loop = true;
    options.endBar = 0;   // only the first bar, again and again
    rig.player->Begin(options);
    rig.Run(4500);
    // Bar 1's marker ends the pass: the first note comes again, bar 2's note never.
    const std::vector<std::string> want = {"0:144,60", "500:128,60", "2000:144,60", "2500:128,60", "4000:144,60"};
    EXPECT_EQ(rig.port.sent, want);
    EXPECT_TRUE(rig.player->IsPlaying());
    EXPECT_GE(rig.port.allNotesOff, 2);
}

TEST(MidiPlayer, StopAtTheEndBarAndStopByTheUser)
{
    PlayerRig rig;
    MidiPlayOptions options;
    options.stopAtEnd = true;
    options.endBar = 0;
    rig.player->Begin(options);
    rig.Run(4000);
    EXPECT_EQ(rig.port.sent, (std::vector<std::string>{"0:144,60", "500:128,60"}));
    EXPECT_EQ(rig.listener.ends, 1);
    EXPECT_FALSE(rig.player->IsPlaying());

    PlayerRig user;
    user.player->Begin({});
    user.Run(200);
    user.player->Stop();
    EXPECT_FALSE(user.player->Cycle());
    EXPECT_EQ(user.port.allNotesOff, 1);
}

TEST(MidiPlayer, StartingLaterSkipsWhatLiesBefore)
{
    PlayerRig rig;
    MidiPlayOptions options;
    options.startPosition = 3840;
    rig.player->Begin(options);
    rig.Run(2000);
    EXPECT_EQ(rig.port.sent, (std::vector<std::string>{"0:144,62", "500:128,62"}));
}

TEST(MidiPlayer, TheThreadPlaysEverythingInOrder)
{
    PlayerRig rig;
    struct SteadyTime : MidiTimeSource
    {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        uint32_t NowMs() override
        {
            return static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        }
    } steady;
    // Ten times the speed: the two bars take 0.4 s.
    rig.clock.SetTempoFactor(10.0f);
    rig.clock.TakeTempoChanged();
    rig.port.time = nullptr;
    MidiPlayer player(rig.song.PlayList(), rig.clock, rig.port, rig.listener, steady);
    player.Start({}, 2);
    for (int i = 0; i < 400 && player.IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    player.Stop();
    EXPECT_EQ(rig.port.sent, (std::vector<std::string>{"0:144,60", "0:128,60", "0:144,62", "0:128,62"}));
    EXPECT_EQ(rig.listener.ends, 1);
}

// The listener posts to the GUI thread, which may take locks and allocate: the cycle's
// messages go out first, also those due at the tick of a bar marker that comes before
// them in the list.
TEST(MidiPlayer, TheListenerHearsOfACycleAfterItsMessagesWentOut)
{
    struct CountingListener : RecordingPlayerListener
    {
        const RecordingPort* port = nullptr;
        std::vector<size_t> sentAtBar;
        size_t sentAtEnd = 0;
        void OnPlayEvent(int kind, uint32_t data) override
        {
            if (kind == kBarMarker)
                sentAtBar.push_back(port->sent.size());
            RecordingPlayerListener::OnPlayEvent(kind, data);
        }
        void OnPlayEnd() override
        {
            sentAtEnd = port->sent.size();
            RecordingPlayerListener::OnPlayEnd();
        }
    };
    PlayerRig rig;
    CountingListener listener;
    listener.port = &rig.port;
    MidiPlayer player(rig.song.PlayList(), rig.clock, rig.port, listener, rig.time);
    player.Begin({});
    for (int t = 0; t < 6000 && player.Cycle(); t += 10)
        rig.time.now += 10;
    // Each bar's marker is told after the note-on of its first beat was sent.
    EXPECT_EQ(listener.sentAtBar, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(listener.bars, (std::vector<int>{0, 1}));
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(listener.sentAtEnd, 4u);
    EXPECT_GE(listener.beats, 5);
}

// A new thread on a busy machine may wait for a processor before it raises itself; the
// song's time starts when it plays, so that the first notes are not late by that wait.
TEST(MidiPlayer, TheSongsTimeIsReadOnlyOnThePlayThread)
{
    struct ThreadNotingTime : MidiTimeSource
    {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        std::mutex lock;
        std::vector<std::thread::id> readers;
        uint32_t NowMs() override
        {
            {
                std::lock_guard<std::mutex> g(lock);
                readers.push_back(std::this_thread::get_id());
            }
            return static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        }
    } time;
    PlayerRig rig;
    rig.clock.SetTempoFactor(10.0f);
    rig.clock.TakeTempoChanged();
    rig.port.time = nullptr;
    MidiPlayer player(rig.song.PlayList(), rig.clock, rig.port, rig.listener, time);
    player.Start({}, 2);
    // Playing from the moment Start returns, at the start position.
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Position(), 0);
    for (int i = 0; i < 400 && player.IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    player.Stop();
    EXPECT_EQ(rig.port.sent.size(), 4u);
    std::lock_guard<std::mutex> g(time.lock);
    ASSERT_FALSE(time.readers.empty());
    for (const std::thread::id& reader : time.readers)
        EXPECT_NE(reader, std::this_thread::get_id());
}

// Stopped before the thread got to play, the run ends without a message.
TEST(MidiPlayer, AStopRightAfterTheStartEndsTheRun)
{
    PlayerRig rig;
    rig.port.time = nullptr;
    for (int i = 0; i < 20; ++i) {
        rig.player->Start({}, 2);
        rig.player->Stop();
        EXPECT_FALSE(rig.player->IsPlaying());
    }
    EXPECT_LE(rig.port.sent.size(), 20u);
}

TEST(MidiPlayer, TheEndComesAShortWaitAfterTheLastEventSoItsReleaseIsHeard)
{
    PlayerRig rig;
    rig.player->Begin({});
    rig.Run(2510);   // the last note-off went out at 2500 ms
    ASSERT_EQ(rig.port.sent.size(), 4u);
    rig.Run(290);
    EXPECT_TRUE(rig.player->IsPlaying());
    EXPECT_EQ(rig.listener.ends, 0);
    rig.Run(10);
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_EQ(rig.listener.ends, 1);
}

TEST(MidiPlayer, ALockedTempoIgnoresTheListsTempoChanges)
{
    PlayerRig rig(true);
    MidiPlayOptions options;
    options.lockTempo = true;
    rig.player->Begin(options);
    rig.Run(8000);
    // Bar 2 keeps 120 quarters a minute although the list slows to 60.
    const std::vector<std::string> want = {"0:144,60", "500:128,60", "2000:144,62", "2500:128,62"};
    EXPECT_EQ(rig.port.sent, want);
    EXPECT_TRUE(rig.listener.tempos.empty());
}

TEST(MidiPlayer, MessagesOfTheGuiThreadGoOutOnThePlayThreadsNextCycle)
{
    PlayerRig rig;
    // Nothing plays: sent at once.
    EXPECT_TRUE(rig.player->SendSoon(0xB0 | (7u << 8) | (50u << 16)));
    EXPECT_EQ(rig.port.sent, std::vector<std::string>{"0:176,7"});
    rig.player->Begin({});
    rig.Run(100);
    rig.time.now += 5;
    EXPECT_TRUE(rig.player->SendSoon(0xB1 | (7u << 8) | (60u << 16)));
    EXPECT_EQ(rig.port.sent.size(), 2u);   // not yet: the GUI thread never sends while playing
    rig.Run(10);
    EXPECT_EQ(rig.port.sent.back(), "105:177,7");
    // A full queue refuses rather than overwrite.
    int taken = 0;
    while (rig.player->SendSoon(0xB2) && taken < 1000)
        ++taken;
    EXPECT_EQ(taken, 256);
}

TEST(MidiPlayer, TheThreadWakesWhenTheNextEventIsDueButNoLaterThanItsSleep)
{
    PlayerRig rig;
    rig.player->Begin({});
    rig.player->Cycle();   // the first note at once; the note-off is due at 958 ticks (499 ms)
    const uint32_t start = rig.time.now;
    struct Case
    {
        uint32_t after;   // ms after the start
        uint32_t most;    // the setting "playsleep"
        uint32_t wait;
    };
    for (const Case& c : {Case{0, 10, 10}, Case{0, 1000, 499}, Case{495, 10, 4}, Case{499, 10, 0}}) {
        EXPECT_EQ(rig.player->MsUntilDue(start + c.after, c.most), c.wait) << c.after << " " << c.most;
    }
    // Paused, only the sleep: the position stands.
    rig.clock.Pause();
    rig.time.now += 10;
    rig.player->Cycle();
    EXPECT_EQ(rig.player->MsUntilDue(rig.time.now, 25), 25u);
}

TEST(MidiPlayer, ACountInClickIsDueBeforeTheFirstNote)
{
    PlayerRig rig;
    rig.song.ShiftAllTracks(3840);   // the first note waits a bar for the count-in
    rig.song.MergeTracks();
    MidiPlayOptions options;
    options.countInBars = 1;
    options.songShift = 3840;
    rig.player->Begin(options);
    rig.player->Cycle();
    // The next click after a beat (960 ticks, 500 ms), although the note is a bar away.
    EXPECT_EQ(rig.player->MsUntilDue(rig.time.now, 1000), 500u);
}

TEST(MidiPlayer, ThePrioritySettingBecomesANiceValueOrTheRealTimePolicy)
{
    struct Case
    {
        int setting;
        int nice;
        bool realTime;
        bool firstInFirstOut;
    };
    // Highest (the default) and time-critical ask for real time, with a nice value to fall back on.
    for (const Case& c : {Case{0, 0, false, false}, Case{1, -5, false, false}, Case{2, -10, true, false},
                          Case{15, -15, true, true}, Case{-1, 5, false, false}, Case{-2, 10, false, false},
                          Case{-7, 10, false, false}, Case{7, -10, true, false}}) {
        const PlayThreadPriority p = PlayThreadPriorityFor(c.setting);
        EXPECT_EQ(p.nice, c.nice) << c.setting;
        EXPECT_EQ(p.realTime, c.realTime) << c.setting;
        EXPECT_EQ(p.firstInFirstOut, c.firstInFirstOut) << c.setting;
        EXPECT_EQ(p.realTimeLevel > 0, c.realTime) << c.setting;
    }
    // Time-critical runs ahead of highest.
    EXPECT_GT(PlayThreadPriorityFor(15).realTimeLevel, PlayThreadPriorityFor(2).realTimeLevel);
    // A lower priority is always allowed and is the thread's own; a higher one may be
    // refused, and the thread then simply plays at its normal priority.
    int niceSeen = 0;
    bool lowered = false;
    std::thread([&] {
        lowered = ApplyPlayThreadPriority(PlayThreadPriorityFor(-1));
        errno = 0;
        niceSeen = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        ApplyPlayThreadPriority(PlayThreadPriorityFor(15));
    }).join();
    // A process already at the lowest priority (run under `nice -n 19`) has nothing to lower.
    const int base = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(lowered, base < 19);
    EXPECT_EQ(niceSeen, std::min(base + 5, 19));
}

// The default setting on the thread that plays: real time where the system grants it
// (the thread's policy says so), else a lower nice value where that is granted, else
// the thread plays on at its normal priority and the player says so.
TEST(MidiPlayer, TheDefaultPriorityIsRealTimeWhereGranted)
{
    bool applied = false;
    int policy = -1;
    sched_param param{};
    int niceSeen = 0;
    std::thread([&] {
        applied = ApplyPlayThreadPriority(PlayThreadPriorityFor(2));
        pthread_getschedparam(pthread_self(), &policy, &param);
        niceSeen = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    }).join();
    if (policy == SCHED_RR) {
        EXPECT_TRUE(applied);
        EXPECT_EQ(param.sched_priority, PlayThreadPriorityFor(2).realTimeLevel);
    } else {
        EXPECT_EQ(policy, SCHED_OTHER);
        EXPECT_EQ(applied, niceSeen < getpriority(PRIO_PROCESS, 0));
    }
}
