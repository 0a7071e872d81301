// MidiSongTest.cpp: tracks (score events, setup events, time modes, shifts), note pairing and the play-list order.
#include "midi/MidiNotes.h"
#include "midi/MidiSong.h"
#include "midi/StaffMidiSettings.h"
#include "testing/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

MidiEvent On(int t, int key, int vel = 100, int ch = 0)
{
    return {t, static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(key), static_cast<uint8_t>(vel), 0};
}

MidiEvent Off(int t, int key, int ch = 0)
{
    return {t, static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(key), 0, 0};
}

}  // namespace

TEST(MidiTrack, ScoreEventsTakeTheChannelAndLinkNotesToTheScore)
{
    MidiTrack t;
    StaffMidiSettings s;
    s.channel = 3;
    t.SetStaffSettings(s);
    t.SetIndex(5);
    t.EnsureAbsolute();
    t.AddScoreEvent(On(100, 60, 90, 0));
    t.AddScoreEvent(Off(200, 60, 7));
    t.AddScoreEvent({300, 0xB0, 64, 127, 0});
    const std::vector<MidiEvent> want = {
        {100, 0x93, 60, 90, 0}, {100, kNoteRef, 0, 0, 5}, {100, kKeyMarker, 0, 60, 1},
        {200, 0x83, 60, 0, 0},  {200, kKeyMarker, 0, 60, 0}, {300, 0xB3, 64, 127, 0},
    };
    EXPECT_EQ(t.Events(), want);
    // In delta mode the markers follow at distance 0.
    MidiTrack d;
    d.AddScoreEvent(On(480, 62));
    EXPECT_EQ(d.GetEvent(1)->time, 0);
    EXPECT_EQ(d.GetEvent(9), nullptr);
}

TEST(MidiTrack, SetupEventsStandBeforeTheFirstEventAtItsDelta)
{
    MidiTrack t;
    StaffMidiSettings s;
    s.channel = 2;
    s.bank = 5;
    s.sound = 40;
    s.volume = 80;
    s.pan = 20;
    s.reverb = 30;
    t.SetStaffSettings(s);
    t.SetName("Violin");
    t.AddEvent(On(480, 60));
    t.PrependSetupEvents();
    const std::vector<MidiEvent> want = {
        {480, 0xB2, 91, 30, 0}, {0, 0xB2, 10, 20, 0}, {0, 0xB2, 7, 80, 0},   {0, 0xC2, 40, 0, 0},
        {0, 0xB2, 0, 0, 0},     {0, 0xB2, 32, 5, 0},  {0, kTrackName, 0, 0, 0}, {0, 0x90, 60, 100, 0},
    };
    EXPECT_EQ(t.Events(), want);
}

TEST(MidiTrack, DeltaAndAbsoluteTimesAreInverse)
{
    MidiTrack t;
    t.EnsureAbsolute();
    for (int time : {0, 10, 10, 500, 960})
        t.AddEvent(On(time, 60));
    t.ToDeltaTimes();
    std::vector<int> deltas;
    for (const MidiEvent& e : t.Events())
        deltas.push_back(e.time);
    EXPECT_EQ(deltas, (std::vector<int>{0, 10, 0, 490, 460}));
    EXPECT_EQ(t.LastTime(), 960);
    EXPECT_EQ(t.TimeAtIndex(3), 500);
    EXPECT_EQ(t.IndexAtTime(11), 3);
    EXPECT_EQ(t.IndexAtTime(5000), 5);
    t.ToAbsoluteTimes();
    std::vector<int> times;
    for (const MidiEvent& e : t.Events())
        times.push_back(e.time);
    EXPECT_EQ(times, (std::vector<int>{0, 10, 10, 500, 960}));
    MidiTrack empty;
    EXPECT_EQ(empty.LastTime(), -1);
    EXPECT_EQ(empty.IndexAtTime(0), 0);
    EXPECT_EQ(empty.FirstNoteTime(), -1);
}

TEST(MidiTrack, NormalizeSortsStablyByTime)
{
    MidiTrack t;
    t.EnsureAbsolute();
    t.AddEvent(Off(960, 60));
    t.AddEvent(On(0, 60));
    t.AddEvent(On(960, 62));
    t.AddEvent(Off(1920, 62));
    t.Normalize();
    EXPECT_TRUE(t.IsDeltaMode());
    EXPECT_EQ(t.Events()[1], Off(960, 60));   // equal times keep their order
    EXPECT_EQ(t.Events()[2], On(0, 62));
    EXPECT_EQ(t.FirstNoteTime(), 0);
}

TEST(MidiTrack, ShiftsMoveEventsAndNeverBelowZero)
{
    MidiTrack t;
    for (int d : {100, 200, 300})
        t.AddEvent(On(d, 60));   // absolute 100, 300, 600
    t.ShiftAll(-250);
    EXPECT_EQ(t.Events()[0].time, 0);
    EXPECT_EQ(t.Events()[1].time, 50);
    EXPECT_EQ(t.Events()[2].time, 300);
    t.ShiftEventAt(50, 7);
    EXPECT_EQ(t.Events()[1].time, 57);
    t.UndoShift();
    EXPECT_EQ(t.Events()[1].time, 50);
    EXPECT_EQ(t.AddToEventTime(9, 1), 3);
}

TEST(MidiTrack, TempoAndTextsAndInitialSettings)
{
    MidiTrack t;
    t.EnsureAbsolute();
    t.AddEvent({960, kTempoChange, 0x07, 0xA1, 0x20});   // 500000
    t.AddEvent({1920, kTempoChange, 0x03, 0xD0, 0x90});  // 250000
    t.AddText(0, "la ", 255);
    t.AddText(10, "lu", 3);
    EXPECT_EQ(t.TempoAt(0), 500000);
    EXPECT_EQ(t.TempoAt(1920), 250000);
    EXPECT_EQ(t.Texts(), (std::vector<std::string>{"la ", "lu"}));
    EXPECT_EQ(t.Events()[3], (MidiEvent{10, kText, 0, 1, 3}));
    MidiTrack s;
    s.AddEvent({0, 0xC0, 12, 0, 0});
    s.AddEvent({0, 0xB0, 7, 55, 0});
    s.AddEvent({0, 0xB0, 7, 66, 0});
    s.AddEvent({0, 0xB0, 10, 11, 0});
    s.ReadInitialSettings();
    EXPECT_EQ(s.GetStaffSettings().sound, 12);
    EXPECT_EQ(s.GetStaffSettings().volume, 55);
    EXPECT_EQ(s.GetStaffSettings().pan, 11);
    EXPECT_TRUE(s.SetVolume(70));
    EXPECT_FALSE(s.SetVolume(70));
}

TEST(MidiTrack, DefaultNameOnlyForUnnamedTracks)
{
    MidiTrack t;
    StaffMidiSettings s;
    s.channel = 9;
    s.sound = 40;
    t.SetStaffSettings(s);
    t.SetDefaultName();
    EXPECT_EQ(t.GetName(), "Drums");
    MidiTrack named;
    named.SetStaffSettings(s);
    named.SetName("Kit");
    named.SetDefaultName();
    EXPECT_EQ(named.GetName(), "Kit");
    // Other channels are named after their General MIDI program.
    const std::pair<int, const char*> programs[] = {{0, "Piano"}, {40, "Violin"}, {48, "String Ensemble 1"},
                                                    {127, "GunShot"}};
    for (const auto& [program, name] : programs) {
        MidiTrack melodic;
        s.channel = 4;
        s.sound = static_cast<unsigned char>(program);
        melodic.SetStaffSettings(s);
        melodic.SetDefaultName();
        EXPECT_EQ(melodic.GetName(), name) << program;
    }
}

TEST(MidiTrack, RemovingNotesAroundASplitKey)
{
    MidiTrack t;
    t.EnsureAbsolute();
    t.AddEvent(On(0, 59));
    t.AddEvent(On(0, 60));
    t.AddEvent({0, 0xB0, 7, 1, 0});
    t.RemoveNotesFrom(60, true);
    ASSERT_EQ(t.NumEvents(), 2);
    EXPECT_EQ(t.Events()[0].data1, 59);
    EXPECT_TRUE(t.IsDeltaMode());
}

TEST(MidiSong, PlayListOrderAtOneTick)
{
    MidiSong song;
    MidiTrack& a = song.AddTrack();
    MidiTrack& b = song.AddTrack();
    EXPECT_EQ(b.GetIndex(), 1);
    a.EnsureAbsolute();
    b.EnsureAbsolute();
    a.AddEvent(On(10, 60, 100, 1));
    a.AddEvent(On(10, 60, 100, 0));
    b.AddEvent(Off(10, 60));
    b.AddEvent({10, kTempoChange, 0, 0, 0});
    b.AddEvent({10, kBarMarker, 255, 0, 0});
    b.AddEvent(On(5, 61));
    song.MergeTracks();
    const std::vector<MidiEvent> want = {On(5, 61), {10, kBarMarker, 255, 0, 0}, {10, kTempoChange, 0, 0, 0},
                                         Off(10, 60), On(10, 60, 100, 0), On(10, 60, 100, 1)};
    EXPECT_EQ(song.PlayList().Events(), want);
}

TEST(MidiSong, SettingsAndClear)
{
    MidiSong song;
    EXPECT_TRUE(song.SetMainVolume(200));
    EXPECT_EQ(song.GetMainVolume(), 127);
    song.SetMainVolume(-5);
    EXPECT_EQ(song.GetMainVolume(), 0);
    song.SaveTempoFactorAndSet(2.0f);
    EXPECT_EQ(song.GetTempoFactor(), 2.0f);
    song.RestoreTempoFactor();
    EXPECT_EQ(song.GetTempoFactor(), 1.0f);
    MidiTrack& t = song.AddTrack();
    t.SetName("Flute");
    song.AddTrackName(t);
    song.InsertConductorTrack();
    EXPECT_TRUE(song.GetTrack(0)->IsConductor());
    EXPECT_EQ(song.NumTracks(), 2);
    song.SetTempo(300000);
    song.Clear();
    EXPECT_EQ(song.NumTracks(), 0);
    EXPECT_EQ(song.GetTempo(), 500000);
    EXPECT_TRUE(song.TrackNames().empty());
    EXPECT_EQ(song.GetMeter(), Meter(1, 4, 4, 4, 4, 4, 4));
    EXPECT_EQ(song.GetTrack(0), nullptr);
}

TEST(MidiNotes, PairingCases)
{
    struct Case
    {
        const char* name;
        std::vector<MidiEvent> events;
        std::vector<std::pair<int, int>> notes;   // start, duration
    };
    std::vector<MidiEvent> nine, nineOff;
    for (int i = 0; i < 9; ++i)
        nine.push_back(On(i, 60));
    nineOff = nine;
    for (int i = 0; i < 9; ++i)
        nineOff.push_back(Off(100 + i, 60));
    std::vector<std::pair<int, int>> eight;
    for (int i = 0; i < 8; ++i)
        eight.emplace_back(i, 100);
    const Case cases[] = {
        {"two ons, two offs: first off ends first note", {On(0, 60), On(10, 60), Off(20, 60), Off(30, 60)},
         {{0, 20}, {10, 20}}},
        {"ninth on of a key is dropped", nineOff, eight},
        {"on and off at one tick give nothing", {On(5, 60), Off(5, 60)}, {}},
        {"all notes off ends every key", {On(0, 127), On(1, 0), {50, kAllNotesOff, 0, 0, 0}}, {{0, 50}, {1, 49}}},
        {"velocity 0 ends a note", {On(0, 64), On(30, 64, 0)}, {{0, 30}}},
        {"unended notes are dropped", {On(0, 64)}, {}},
    };
    for (const Case& c : cases) {
        std::vector<MidiNote> notes;
        PairNotes(c.events, notes);
        std::vector<std::pair<int, int>> got;
        for (const MidiNote& n : notes)
            got.emplace_back(n.start, n.duration);
        EXPECT_EQ(got, c.notes) << c.name;
    }
}

TEST(MidiNotes, FifoAndStatistics)
{
    Fifo f;
    for (int i = 0; i < 8; ++i)
        f.Push(i);
    EXPECT_TRUE(f.Full());
    EXPECT_THROW(f.Push(8), std::runtime_error);
    EXPECT_EQ(f.Pop(), 0);
    EXPECT_EQ(f.Size(), 7);
    Fifo e;
    EXPECT_THROW(e.Pop(), std::runtime_error);

    const std::vector<MidiNote> notes = {{0, 10, 60, 100}, {480, 10, 64, 50}, {480, 10, 67, 50}, {720, 10, 72, 0}};
    std::map<int, int> gaps;
    AddOnsetGaps(notes, gaps);
    EXPECT_EQ(gaps, (std::map<int, int>{{240, 1}, {480, 2}}));
    std::vector<int> w(12);
    AddPitchClassWeights(notes, w, 3);
    EXPECT_EQ(w[0], (127 - 60) * 100 / 100 + 0);
    EXPECT_EQ(w[4], (127 - 64) * 50 / 100);

    MidiTrack t;
    t.EnsureAbsolute();
    t.AddEvent(On(0, 60));
    t.AddEvent(Off(100, 60));
    t.AddEvent(On(480, 62));
    t.AddEvent(Off(500, 62));
    std::map<int, int> h;
    t.CountNotes(h);
    EXPECT_EQ(t.GetNoteCount(), 2);
    EXPECT_EQ(h, (std::map<int, int>{{480, 1}}));
}

TEST(StaffMidiSettings, TheThirteenBytesRoundTripAndAMuteThatIsNoTruthValueIsADataError)
{
    StaffMidiSettings s;
    s.channel = 9;
    s.bank = 2;
    s.sound = 40;
    s.volume = 100;
    s.pan = 10;
    s.reverb = 30;
    s.chorus = 20;
    s.mute = true;
    s.shift = static_cast<unsigned char>(-2);
    s.extra = 3;
    const std::string bytes = Serialized(s);
    ASSERT_EQ(bytes.size(), 13u);
    // Channel, bank, program, volume, pan, reverb, chorus, shift, then the mute as four bytes, then the mode.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x09\x02\x28\x64\x0A\x1E\x14\xFE", 8));
    EXPECT_EQ(bytes[12], 3);
    const StaffMidiSettings back = Deserialized<StaffMidiSettings>(bytes);
    EXPECT_EQ(Serialized(back), bytes);
    std::string damaged = bytes;
    damaged[8] = 2;
    EXPECT_ANY_THROW(Deserialized<StaffMidiSettings>(damaged));
}

// A recording from the start: the song (conductor, one played track from `firstNote`)
// moved for `countIn` bars of 4/4, then the record track with what was played at `played`
// ticks of the run (none when negative).
namespace {

struct CountInRun
{
    MidiSong song;
    MidiTrack* accompaniment = nullptr;
    MidiTrack* record = nullptr;
    CountInRun(int countIn, int firstNote, int played)
    {
        song.InsertConductorTrack().AddEvent({0, kTempoChange, 0x07, 0xA1, 0x20});
        accompaniment = &song.AddTrack();
        accompaniment->AddEvent(On(firstNote, 67));
        accompaniment->AddEvent(Off(960, 67));
        record = &song.AddTrack();
        song.PrepareCountIn(countIn);
        if (played >= 0) {
            record->AddEvent(On(played, 60));
            record->AddEvent(Off(480, 60));
        }
    }
    static int First(MidiTrack& t)
    {
        t.EnsureAbsolute();
        return t.Events().front().time;
    }
};

}  // namespace

TEST(MidiSong, TheCountInGoesAsFarAsNothingWasPlayedInIt)
{
    struct Case
    {
        const char* what;
        int countIn, firstNote, played;
        int barsRemoved, recordFirst, accompanimentFirst;
    };
    const int bar = 3840;
    const Case cases[] = {
        {"played after two bars of count-in: both go", 2, 0, 2 * bar + 100, 0, 100, 0},
        {"played in the second bar: one stays", 2, 0, bar + 500, 1, 500, bar},
        {"played in the first bar: both stay", 2, 0, 3000, 2, 3000, 2 * bar},
        {"a little before the second bar counts as in it", 2, 0, bar - 100, 1, -100, bar},
        {"nothing played: the accompaniment begins the song again", 2, 0, -1, 0, -1, 0},
        {"without count-in nothing moves", 0, 0, 200, 0, 200, 0},
        // The run skipped the empty quarters before the first note; what was played keeps
        // its place against the music instead of standing before the piece's start.
        {"skipped quarters come back", 0, 2 * bar + 960, 100, 0, 2 * bar + 960 + 100, 2 * bar + 960},
    };
    for (const Case& c : cases) {
        CountInRun run(c.countIn, c.firstNote, c.played);
        run.song.RemoveCountIn();
        EXPECT_EQ(run.song.BarsRemoved(), c.barsRemoved) << c.what;
        if (c.played >= 0) {
            EXPECT_EQ(CountInRun::First(*run.record), c.recordFirst) << c.what;
        }
        EXPECT_EQ(CountInRun::First(*run.accompaniment), c.accompanimentFirst) << c.what;
    }
    // A song with nothing to play has its move taken back.
    MidiSong empty;
    empty.AddTrack();
    empty.PrepareCountIn(2);
    empty.RemoveCountIn();
    EXPECT_EQ(empty.GetShift(), 0);
    EXPECT_EQ(empty.BarsRemoved(), 0);
}
