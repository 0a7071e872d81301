// MidiSequencerTest.cpp: a song played through the chosen fake output, live input
// echoed while the devices are open, and device changes reaching the sequencer.
#include "midi/MidiSequencer.h"

#include "midi/MidiListener.h"
#include "core/diag/ProblemList.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

struct StopHeard : MidiListener
{
    int stopped = 0;
    std::vector<int> bars;
    std::vector<std::string> input;
    void OnPlayPosition(int bar, int) override { bars.push_back(bar); }
    void OnMidiInput(int status, int key, int) override { input.push_back(std::to_string(status) + "," + std::to_string(key)); }
    // The sequencer asks for its song as it starts to play.
    std::function<void()> fill;
    int fills = 0;
    void OnFillSequencer(void*) override
    {
        ++fills;
        if (fill)
            fill();
    }
    void OnRecordingDone(void*) override {}
    void OnPlayStopped() override { ++stopped; }
};

// Two short notes, 10 ticks apart, after a program change.
void FillShortSong(MidiSong& song)
{
    song.Clear();
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    conductor.AddEvent({0, kBarMarker, 255, 0, 0});
    conductor.Normalize();
    MidiTrack& t = song.AddTrack();
    StaffMidiSettings s;
    s.channel = 2;
    s.sound = 40;
    t.SetStaffSettings(s);
    t.EnsureAbsolute();
    t.AddEvent({0, 0x92, 60, 90, 0});
    t.AddEvent({10, 0x92, 60, 0, 0});
    t.AddEvent({10, 0x92, 62, 90, 0});
    t.AddEvent({20, 0x92, 62, 0, 0});
    t.Normalize();
}

bool PumpUntil(MidiSequencer& seq, const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        seq.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    seq.Pump();
    return done();
}

}  // namespace

TEST(MidiSequencer, PlaysTheSongThroughTheChosenOutputAndSaysWhenItEnds)
{
    ScopedAppSettings settings;
    ScopedLanguage english(kEnglish);
    FakeMidiSystem fake;
    fake.outputs = {"Synth A"};
    ScopedMidiSystem scope(&fake);
    AppSettings::_outDevice = "Synth A";
    MidiSequencer seq;
    EXPECT_EQ(seq.Out().device, (MidiDevice{"Synth A", 0, 1}));
    StopHeard listener;
    seq.SetListener(&listener);
    listener.fill = [&] { FillShortSong(seq.Song()); };
    std::string error;
    ASSERT_TRUE(seq.Play(0, &error)) << error;
    EXPECT_EQ(listener.fills, 1);
    ASSERT_TRUE(PumpUntil(seq, [&] { return listener.stopped == 1; }));
    EXPECT_FALSE(seq.IsPlaying());
    const std::vector<std::string> sent = fake.Sent();
    const std::vector<std::string> expected = {"0:194,40,0",  "0:178,7,71",  "0:178,10,63", "0:178,91,0",
                                               "0:146,60,90", "0:146,60,0", "0:146,62,90", "0:146,62,0"};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(listener.bars, std::vector<int>{0});
}

TEST(MidiSequencer, PlayWithoutAnOutputSaysSo)
{
    ScopedAppSettings settings;
    ScopedLanguage english(kEnglish);
    FakeMidiSystem fake;
    fake.defaultName.clear();
    fake.preferred = MidiDevice::kNoId;
    ScopedMidiSystem scope(&fake);
    MidiSequencer seq;
    FillShortSong(seq.Song());
    StopHeard listener;
    seq.SetListener(&listener);
    // The reason goes to the problem messages, in the user's language; nothing is asked of the owner.
    const struct
    {
        int language;
        const char* text;
    } cases[] = {{kEnglish, "Midi-Output not available."}, {kGerman, "Midiausgabe nicht m\xF6glich."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedLanguage language(c.language);
        ProblemList problems;
        ScopedProblemList hook(&problems);
        std::string error;
        EXPECT_FALSE(seq.Play(0, &error));
        EXPECT_EQ(error, c.text);
        EXPECT_EQ(problems.Messages(), std::vector<std::string>{c.text});
        EXPECT_EQ(listener.fills, 0);
    }
    seq.SetListener(nullptr);
    std::string error;

    fake.defaultName = "Tavrin software synthesiser";
    fake.failOutput[-1] = kMidiAllocated;
    seq.Out().SetDeviceName("Tavrin software synthesiser");
    // A count-in would move the song: a start that fails leaves it where it was, with
    // nothing attached to the output.
    seq.SetCountInBars(2);
    const std::vector<MidiEvent> before = seq.Song().GetTrack(1)->Events();
    EXPECT_FALSE(seq.Play(0, &error));
    EXPECT_EQ(error, "fake failure");
    EXPECT_EQ(seq.Song().GetTrack(1)->Events(), before);
    EXPECT_EQ(seq.Song().GetShift(), 0);
    EXPECT_TRUE(seq.Out().AttachedTracks().empty());
    EXPECT_FALSE(seq.IsPlaying());
}

TEST(MidiSequencer, OpenDevicesEchoesLiveInputAndDeviceChangesAreRepaired)
{
    ScopedAppSettings settings;
    ScopedLanguage english(kEnglish);
    FakeMidiSystem fake;
    fake.outputs = {"Synth A"};
    fake.inputs = {"Keyboard"};
    ScopedMidiSystem scope(&fake);
    AppSettings::_outDevice = "Synth A";
    AppSettings::_inDevice = "Keyboard";
    MidiSequencer seq;
    StopHeard listener;
    seq.SetListener(&listener);
    ASSERT_TRUE(seq.OpenDevices());
    EXPECT_TRUE(seq.EchoMode());
    fake.Play(0, 0x90 | (64u << 8) | (70u << 16));
    seq.Pump();
    EXPECT_EQ(listener.input, std::vector<std::string>{"144,64"});
    EXPECT_EQ(fake.Sent(), std::vector<std::string>{"0:144,64,70"});

    fake.inputs.clear();
    fake.AnnounceChange();
    seq.Pump();
    EXPECT_FALSE(seq.In().IsOpen());
    EXPECT_EQ(seq.In().device.state, MidiDevice::kMissing);
    fake.inputs = {"Keyboard"};
    fake.AnnounceChange();
    seq.Pump();
    EXPECT_TRUE(seq.In().IsStarted());

    seq.CloseDevices();
    EXPECT_FALSE(seq.EchoMode());
    EXPECT_EQ(fake.openOutputs, 0);
    EXPECT_EQ(fake.openInputs, 0);
}

namespace {

struct SequencerDrivenTime : MidiTimeSource
{
    uint32_t now = 1000;
    uint32_t NowMs() override { return now; }
};

// A 4/4 song with one note: a quarter at `first` ticks.
void FillOneNoteSong(MidiSong& song, int first)
{
    song.Clear();
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    conductor.AddEvent({0, kTimeSignature, 4, 2, 0});
    conductor.Normalize();
    MidiTrack& t = song.AddTrack();
    t.EnsureAbsolute();
    t.AddEvent({first, 0x90, 60, 90, 0});
    t.AddEvent({first + 900, 0x80, 60, 0, 0});
    t.Normalize();
}

// The milliseconds from the start at which the note-on on channel 1 went out, and the clicks before it.
struct CountInResult
{
    int noteAtMs = -1;
    int clicksBefore = 0;
    int accentsBefore = 0;
};

CountInResult PlayWithCountIn(MidiSequencer& seq, FakeMidiSystem& fake, SequencerDrivenTime& time, int bars)
{
    CountInResult r;
    seq.SetCountInBars(bars);
    std::string error;
    EXPECT_TRUE(seq.Play(0, &error)) << error;
    const uint32_t start = time.now;
    for (int i = 0; i < 1000 && seq.IsPlaying() && r.noteAtMs < 0; ++i) {
        seq.Cycle();
        for (const std::string& s : fake.Sent()) {
            if (s == "0:144,60,90" && r.noteAtMs < 0)
                r.noteAtMs = static_cast<int>(time.now - start);
        }
        time.now += 10;
    }
    for (const std::string& s : fake.Sent()) {
        if (s == "0:144,60,90")
            break;
        if (s.rfind("0:159,", 0) == 0) {
            ++r.clicksBefore;
            if (s == "0:159,80,100")
                ++r.accentsBefore;
        }
    }
    seq.Stop();
    fake.sent.clear();
    return r;
}

// A sequencer on the fake output "Synth A" whose runs the test cycles with its own clock.
struct DrivenSequencerRig
{
    ScopedAppSettings settings;
    FakeMidiSystem fake;
    ScopedMidiSystem scope{&fake};
    SequencerDrivenTime time;
    std::unique_ptr<MidiSequencer> seq;
    DrivenSequencerRig()
    {
        fake.outputs = {"Synth A"};
        AppSettings::_outDevice = "Synth A";
        seq = std::make_unique<MidiSequencer>();
        seq->SetTimeSource(&time);
    }
};

}  // namespace

TEST(MidiSequencer, AMidiFileIsPlayedAfterItsCountInAndWithoutItsLeadingRest)
{
    DrivenSequencerRig rig;
    MidiSequencer& seq = *rig.seq;
    FakeMidiSystem& fake = rig.fake;
    SequencerDrivenTime& time = rig.time;
    seq.Metronome() = MetronomeSettings();

    // Two bars of count-in at 120 quarters a minute: eight clicks, two accented, then the note.
    FillOneNoteSong(seq.Song(), 0);
    const std::vector<int> before = {seq.Song().GetTrack(1)->Events().front().time};
    CountInResult r = PlayWithCountIn(seq, fake, time, 2);
    EXPECT_EQ(r.clicksBefore, 8);
    EXPECT_EQ(r.accentsBefore, 2);
    EXPECT_EQ(r.noteAtMs, 4000);
    EXPECT_EQ(seq.Song().GetTrack(1)->Events().front().time, before.front());   // moved back

    // No count-in: the two empty bars and the empty quarter before the note are skipped.
    FillOneNoteSong(seq.Song(), 2 * 3840 + 960);
    r = PlayWithCountIn(seq, fake, time, 0);
    EXPECT_EQ(r.clicksBefore, 0);
    EXPECT_EQ(r.noteAtMs, 0);
    EXPECT_EQ(seq.Song().GetTrack(1)->Events().front().time, 2 * 3840 + 960);
}

TEST(MidiSequencer, ABrokenMidiFileIsRefusedWithItsReasonAndPlayingWhatIsLeftEndsCleanly)
{
    DrivenSequencerRig rig;
    MidiSequencer& seq = *rig.seq;
    SequencerDrivenTime& time = rig.time;
    seq.SetCountInBars(1);
    const std::filesystem::path broken = std::filesystem::temp_directory_path() / "tavrin-broken-sequencer.mid";
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no header", "garbage that is no MIDI file"},
        {"a track that ends inside an event", std::string("MThd\0\0\0\6\0\1\0\1\1\xE0MTrk\0\0\0\x08\0\x90\x3C", 22)},
        {"a header without tracks", std::string("MThd\0\0\0\6\0\1\0\0\1\xE0", 14)},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(broken, std::ios::binary);
            out << c.bytes;
        }
        std::string error;
        const bool loaded = seq.LoadMidiFile(broken, &error);
        if (!loaded) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
        // Whatever the song holds now plays (after its count-in) and ends without a crash.
        if (seq.Play(0, &error)) {
            for (int i = 0; i < 1000 && seq.IsPlaying(); ++i) {
                seq.Cycle();
                time.now += 10;
            }
            EXPECT_FALSE(seq.IsPlaying()) << c.what;
        }
        seq.Stop();
    }
    std::filesystem::remove(broken);
}

TEST(MidiSequencer, PauseHoldsTheSongAndTheTempoChangesGoOnFromThePosition)
{
    DrivenSequencerRig rig;
    MidiSequencer& seq = *rig.seq;
    // Two quarters a bar apart at 120 quarters a minute: the second at 2000 ms.
    FillOneNoteSong(seq.Song(), 0);
    MidiTrack& t = *seq.Song().GetTrack(1);
    t.EnsureAbsolute();
    t.AddEvent({3840, 0x90, 62, 90, 0});
    t.AddEvent({4740, 0x80, 62, 0, 0});
    t.Normalize();
    std::string error;
    ASSERT_TRUE(seq.Play(0, &error)) << error;
    const uint32_t start = rig.time.now;
    int secondAt = -1;
    auto run = [&](int ms) {
        for (int i = 0; i < ms; i += 10) {
            seq.Cycle();
            for (const std::string& s : rig.fake.Sent())
                if (s == "0:144,62,90" && secondAt < 0)
                    secondAt = static_cast<int>(rig.time.now - start);
            rig.time.now += 10;
        }
    };
    run(500);
    seq.TogglePause();
    EXPECT_TRUE(seq.IsPaused());
    run(1000);   // a second of pause
    seq.TogglePause();
    EXPECT_FALSE(seq.IsPaused());
    run(100);    // 960 ticks before the pause, 173 after it by the cycle at 1590 ms
    seq.ScaleTempo(2.0f);
    EXPECT_FLOAT_EQ(seq.TempoFactor(), 2.0f);
    EXPECT_FLOAT_EQ(seq.Song().GetTempoFactor(), 2.0f);
    run(1000);
    // The rest, 3840 - 1133 ticks, at twice the speed (3.84 a millisecond) from the last
    // cycle's position: 705 ms after 1590 ms, at the first cycle from then on.
    EXPECT_EQ(secondAt, 2300);
    seq.Stop();
    EXPECT_FALSE(seq.IsPaused());
}

TEST(MidiSequencer, TheTempoIsSetAsAFactorOfTheSongsOwnTempo)
{
    DrivenSequencerRig rig;
    MidiSequencer& seq = *rig.seq;
    FillOneNoteSong(seq.Song(), 0);
    seq.Song().SetTempoFactor(1.0f);
    // Idle: against the conductor's tempo (120 quarters a minute) where playing last stopped.
    seq.SetTempo(250000);
    EXPECT_FLOAT_EQ(seq.TempoFactor(), 2.0f);
    seq.TempoDown();
    EXPECT_NEAR(seq.TempoFactor(), 2.0f / 1.1f, 1e-5);
    seq.TempoUp();
    EXPECT_NEAR(seq.TempoFactor(), 2.0f, 1e-5);
    // Playing: against the tempo that plays now; the song keeps the factor for the next run.
    std::string error;
    ASSERT_TRUE(seq.Play(0, &error)) << error;
    seq.SetTempo(1000000);
    EXPECT_FLOAT_EQ(seq.TempoFactor(), 0.5f);
    seq.Stop();
    EXPECT_FLOAT_EQ(seq.Song().GetTempoFactor(), 0.5f);
    // A tempo of 0 means nothing and changes nothing.
    seq.SetTempo(0);
    EXPECT_FLOAT_EQ(seq.TempoFactor(), 0.5f);
}
