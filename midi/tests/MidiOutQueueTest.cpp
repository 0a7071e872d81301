// MidiOutQueueTest.cpp: the output's timer-driven queue: the attached tracks merged in
// time order, played by a period timer the test ticks, refilled when a quarter is left,
// tempo changes followed unless the tempo is locked.
#include "midi/MidiDevices.h"

#include "midi/MidiGuiQueue.h"
#include "midi/MidiTrack.h"
#include "midi/PlayClock.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct QueueRig
{
    ScopedAppSettings settings;
    FakeMidiSystem fake;
    ScopedMidiSystem scope{&fake};
    MidiGuiQueue window;
    MidiOut out;
    MidiTimer timer{10};
    std::vector<std::string> posted;
    QueueRig()
    {
        fake.outputs = {"Synth A"};
        out.SetWindow(&window);
        window.SetHandler([this](uint32_t code, int64_t) {
            if (code == kSeqOutputReady) {
                posted.push_back("ready");
                out.OnOutputReady();
            }
        });
        out.SetDeviceName("Synth A");
        EXPECT_EQ(out.Open(), kMidiOpened);
        out.SetTimer(&timer);
    }
    ~QueueRig() { out.SetTimer(nullptr); }
    // Ticks the timer until `ms` went by; each message with the period it went out in (ms).
    std::vector<std::string> Run(int ms)
    {
        std::vector<std::string> heard;
        size_t seen = fake.Sent().size();
        for (int t = 10; t <= ms; t += 10) {
            timer.Tick();
            window.Pump();
            const std::vector<std::string> sent = fake.Sent();
            for (; seen < sent.size(); ++seen)
                heard.push_back(std::to_string(t) + "@" + sent[seen]);
        }
        return heard;
    }
};

MidiTrack NotesTrack(int channel, const std::vector<std::pair<int, int>>& notes)   // {tick, key}
{
    MidiTrack t;
    t.EnsureAbsolute();
    for (const auto& [tick, key] : notes) {
        t.AddEvent({tick, static_cast<uint8_t>(0x90 + channel), static_cast<uint8_t>(key), 90, 0});
        t.AddEvent({tick + 480, static_cast<uint8_t>(0x80 + channel), static_cast<uint8_t>(key), 0, 0});
    }
    t.Normalize();
    return t;
}

}  // namespace

TEST(MidiOutQueue, TheTimerPlaysTheMergedTracksAtTheirTicks)
{
    QueueRig rig;
    MidiTrack a = NotesTrack(0, {{0, 60}, {960, 62}});
    MidiTrack b = NotesTrack(1, {{0, 48}, {1920, 50}});
    rig.out.AttachTrack(&a);
    rig.out.AttachTrack(&b);
    rig.out.PrepareQueue();
    EXPECT_EQ(rig.out.QueuedCount(), 8);
    rig.timer.Restart();
    // 120 quarters a minute: 19.2 ticks each 10 ms; tick 960 is due in the period ending at 500 ms.
    const std::vector<std::string> heard = rig.Run(1500);
    const std::vector<std::string> want = {"10@0:144,60,90",  "10@0:145,48,90",  "250@0:128,60,0", "250@0:129,48,0",
                                           "500@0:144,62,90", "750@0:128,62,0", "1000@0:145,50,90",
                                           "1250@0:129,50,0"};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(rig.out.QueuedCount(), 0);
}

TEST(MidiOutQueue, ALongSongIsRefilledWhenAQuarterOfTheQueueIsLeft)
{
    QueueRig rig;
    std::vector<std::pair<int, int>> notes;
    for (int i = 0; i < 400; ++i)   // 800 messages, one note every 48 ticks
        notes.push_back({i * 48, 60 + i % 12});
    MidiTrack t = NotesTrack(3, notes);
    rig.out.AttachTrack(&t);
    rig.out.PrepareQueue();
    EXPECT_EQ(rig.out.QueuedCount(), kMidiQueueCapacity);   // full: the rest waits in the tracks
    rig.timer.Restart();
    const std::vector<std::string> heard = rig.Run(15000);
    ASSERT_EQ(heard.size(), 800u);
    EXPECT_GE(rig.out.RefillCount(), 1);
    EXPECT_FALSE(rig.posted.empty());
    // In order: the note-ons' keys go round the octave.
    int ons = 0;
    for (const std::string& h : heard)
        if (h.find("@0:147,") != std::string::npos) {
            EXPECT_NE(h.find("," + std::to_string(60 + ons % 12) + ","), std::string::npos) << h;
            ++ons;
        }
    EXPECT_EQ(ons, 400);
}

TEST(MidiOutQueue, QueuedTempoChangesAreFollowedUnlessTheTempoIsLocked)
{
    for (const bool locked : {false, true}) {
        QueueRig rig;
        MidiTrack conductor;
        conductor.EnsureAbsolute();
        conductor.AddEvent({960, kTempoChange, 0x0F, 0x42, 0x40});   // 60 quarters a minute
        conductor.Normalize();
        MidiTrack notes = NotesTrack(0, {{960, 60}});
        rig.out.AttachTrack(&conductor);
        rig.out.AttachTrack(&notes);
        rig.out.PrepareQueue();
        if (locked)
            rig.timer.LockTempo();
        rig.timer.Restart();
        const std::vector<std::string> heard = rig.Run(2000);
        ASSERT_EQ(heard.size(), 2u) << locked;
        // The note-off 480 ticks after the change: a quarter second at 120, half a second at 60.
        EXPECT_EQ(heard[1], locked ? "750@0:128,60,0" : "1000@0:128,60,0") << locked;
    }
}

TEST(MidiOutQueue, WithoutATimerEventsWithATimeGoOutAtOnce)
{
    QueueRig rig;
    rig.out.SetTimer(nullptr);
    EXPECT_TRUE(rig.out.Send({480, 0x90, 64, 90, 0}));
    EXPECT_EQ(rig.fake.Sent(), std::vector<std::string>{"0:144,64,90"});
    rig.out.SetTimer(&rig.timer);
    EXPECT_TRUE(rig.out.Send({480, 0x90, 65, 90, 0}));
    EXPECT_EQ(rig.fake.Sent().size(), 1u);   // waits for tick 480
    rig.timer.Restart();
    const std::vector<std::string> heard = rig.Run(300);
    EXPECT_EQ(heard, std::vector<std::string>{"250@0:144,65,90"});
}

TEST(MidiOutQueue, MessagesOfTheGuiThreadGoOutAtTheTimersNextPeriodWhileItPlays)
{
    QueueRig rig;
    rig.timer.Restart();
    rig.fake.ClearSent();
    EXPECT_TRUE(rig.out.SendSoon(0xB0 | (7u << 8) | (90u << 16)));
    EXPECT_TRUE(rig.fake.Sent().empty());   // not from this thread
    EXPECT_EQ(rig.Run(10), (std::vector<std::string>{"10@0:176,7,90"}));
    // The small ring refuses what it cannot hold instead of overwriting.
    int taken = 0;
    while (rig.out.SendSoon(0x90 | (60u << 8) | (1u << 16)) && taken < 1000)
        ++taken;
    EXPECT_EQ(taken, 256);
    EXPECT_EQ(rig.Run(10).size(), 256u);
    // Without a timer the message goes out at once.
    rig.out.SetTimer(nullptr);
    rig.fake.ClearSent();
    EXPECT_TRUE(rig.out.SendSoon(0xC0 | (5u << 8)));
    EXPECT_EQ(rig.fake.Sent(), (std::vector<std::string>{"0:192,5,0"}));
}
