// PiecePlaybackTest.cpp: a piece played by the program's player to a recording output:
// the setup messages, then every note in order; pause and stop end the sounding notes.
#include "document/tests/PieceOxelFixture.h"

#include "midi/piece/PiecePlayback.h"

#include "core/diag/Trace.h"
#include "midi/MidiDevices.h"
#include "midi/MidiListener.h"
#include "midi/piece/PieceMidiExport.h"
#include "midi/piece/PieceMixerSettings.h"
#include "midi/MixerConnectors.h"
#include "document/MasterStaff.h"
#include "midi/piece/PieceRecording.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct PlaybackRecordingPort : MidiOutputPort
{
    std::mutex lock;
    std::vector<uint32_t> sent;
    int allNotesOff = 0;
    void SendShort(uint32_t m) override
    {
        std::lock_guard<std::mutex> g(lock);
        sent.push_back(m & 0xFFFFFF);
    }
    void AllNotesOff() override { ++allNotesOff; }
};

}  // namespace

TEST(PiecePlayback, ThePiecePlaysItsSetupThenItsNotesInOrder)
{
    PieceFromOxel g("Music\nStaff{name=\"Fl\" sound=73}\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P()._playSettings.tempoFactor = 8.0f;   // the bar in a quarter of a second
    PlaybackRecordingPort port;
    PiecePlayback playback(&port);
    std::string error;
    ASSERT_TRUE(playback.Play(g.P(), 0, &error)) << error;
    for (int i = 0; i < 300 && playback.IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(playback.IsPlaying());
    // The staff's volume 90 under the piece's main volume 90: (90 x 90 + 64) / 127.
    std::vector<uint32_t> want = {0xC0 | (73u << 8), 0xB0 | (7u << 8) | (64u << 16), 0xB0 | (10u << 8) | (63u << 16)};
    for (int key : {72, 74, 76, 77}) {
        want.push_back(0x90 | (uint32_t(key) << 8) | (100u << 16));
        want.push_back(0x80 | (uint32_t(key) << 8) | (100u << 16));
    }
    std::lock_guard<std::mutex> g2(port.lock);
    EXPECT_EQ(port.sent, want);
}

TEST(PiecePlayback, PauseAndStopEndTheSoundingNotes)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    PlaybackRecordingPort port;
    PiecePlayback playback(&port);
    std::string error;
    ASSERT_TRUE(playback.Play(g.P(), 0, &error)) << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    playback.TogglePause();
    EXPECT_TRUE(playback.IsPaused());
    for (int i = 0; i < 100 && port.allNotesOff == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(port.allNotesOff, 1);
    playback.TogglePause();
    EXPECT_FALSE(playback.IsPaused());
    playback.Stop();
    EXPECT_FALSE(playback.IsPlaying());
    EXPECT_EQ(port.allNotesOff, 2);
}

// -- runs timed by a clock the test drives, one cycle each 10 ms, with the play
// thread's news handed to a listener as the GUI thread would.

namespace {

struct PlaybackDrivenTime : MidiTimeSource
{
    uint32_t now = 5000;
    uint32_t NowMs() override { return now; }
};

// "ms:status,data1,data2" with the time from the run's start.
struct TimedPlaybackPort : MidiOutputPort
{
    PlaybackDrivenTime* time = nullptr;
    uint32_t start = 5000;
    std::vector<std::string> sent;
    int allNotesOff = 0;
    void SendShort(uint32_t m) override
    {
        sent.push_back(std::to_string(time->now - start) + ":" + std::to_string(m & 0xFF) + "," +
                       std::to_string((m >> 8) & 0xFF) + "," + std::to_string((m >> 16) & 0xFF));
    }
    void AllNotesOff() override { ++allNotesOff; }
};

struct PlaybackHeard : MidiListener
{
    std::vector<std::string> positions;
    int stopped = 0;
    void OnPlayPosition(int bar, int slot) override { positions.push_back(std::to_string(bar) + "/" + std::to_string(slot)); }
    void OnMidiInput(int, int, int) override {}
    void OnFillSequencer(void*) override {}
    void OnRecordingDone(void*) override {}
    void OnPlayStopped() override { ++stopped; }
};

struct DrivenPlayback
{
    PlaybackDrivenTime time;
    TimedPlaybackPort port;
    PlaybackHeard heard;
    PiecePlayback playback{&port, &time};
    DrivenPlayback()
    {
        port.time = &time;
        playback.SetManualCycles(true);
        playback.SetListener(&heard);
    }
    // Cycles and pumps every 10 ms until playing ends or `ms` went by.
    void Run(int ms)
    {
        for (int t = 0; t < ms && playback.IsPlaying(); t += 10) {
            playback.Cycle();
            playback.Pump();
            time.now += 10;
        }
        playback.Pump();
    }
    // The messages from `from` on whose status is `status`.
    std::vector<std::string> Only(int status) const
    {
        std::vector<std::string> out;
        for (const std::string& s : port.sent) {
            const size_t colon = s.find(':');
            if (std::stoi(s.substr(colon + 1)) == status)
                out.push_back(s);
        }
        return out;
    }
};

// The absolute times of every track's events: what a run must leave as it was built.
std::vector<std::vector<int>> SongTimes(const MidiSong& song)
{
    std::vector<std::vector<int>> times;
    for (int i = 0; i < song.NumTracks(); ++i) {
        const MidiTrack& t = *song.GetTrack(i);
        std::vector<int> one;
        int at = 0;
        for (const MidiEvent& e : t.Events()) {
            at = t.IsDeltaMode() ? at + e.time : e.time;
            one.push_back(at);
        }
        times.push_back(one);
    }
    return times;
}

}  // namespace

TEST(PiecePlayback, TwoCountInBarsClickEightTimesBeforeTheFirstNoteAndTheSongIsRestored)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    DrivenPlayback rig;
    PiecePlayback::Run run;
    run.countInBars = 2;
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), run, &error)) << error;
    rig.Run(10000);
    EXPECT_FALSE(rig.playback.IsPlaying());
    // 120 quarters a minute: a click each 500 ms, the accent (80) on each bar's first beat.
    const std::vector<std::string> clicks = {"0:159,80,100",   "500:159,74,100",  "1000:159,74,100", "1500:159,74,100",
                                             "2000:159,80,100", "2500:159,74,100", "3000:159,74,100", "3500:159,74,100"};
    EXPECT_EQ(rig.Only(0x9F), clicks);
    EXPECT_EQ(rig.Only(0xCF), (std::vector<std::string>{"0:207,115,0"}));   // the click's program, once
    const std::vector<std::string> notes = rig.Only(0x90);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], "4000:144,72,100");   // two bars later
    EXPECT_EQ(rig.heard.positions, (std::vector<std::string>{"0/255"}));
    EXPECT_EQ(rig.heard.stopped, 1);
    // The run's count-in is taken back: a second build gives the same times.
    MidiSong built;
    ASSERT_TRUE(BuildPieceSong(g.P(), built, true, &error));
    EXPECT_EQ(SongTimes(rig.playback.Song()), SongTimes(built));
}

TEST(PiecePlayback, TheMetronomeClicksOnEveryBeatAndTheListenerFollowsTheBars)
{
    PieceFromOxel g("Music\nVoice\n Time{3/4} 2.c | 2.d | 2.e |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    DrivenPlayback rig;
    rig.playback.Metronome().Set(9, 0, 76, -1, 127, 60);
    PiecePlayback::Run run;
    run.metronome = true;
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), run, &error)) << error;
    std::vector<std::string> shown;
    for (int i = 0; i < 500 && rig.playback.IsPlaying(); ++i) {
        rig.playback.Cycle();
        rig.playback.Pump();
        if (shown.empty() || shown.back() != rig.playback.BeatDisplay())
            shown.push_back(rig.playback.BeatDisplay());
        rig.time.now += 10;
    }
    rig.playback.Pump();
    const std::vector<std::string> clicks = rig.Only(0x99);
    ASSERT_EQ(clicks.size(), 9u);
    EXPECT_EQ(clicks[0], "0:153,76,127");
    EXPECT_EQ(clicks[1], "500:153,76,60");
    EXPECT_EQ(clicks[3], "1500:153,76,127");
    EXPECT_TRUE(rig.Only(0xC9).empty());   // no program change on the drum channel
    EXPECT_EQ(rig.heard.positions, (std::vector<std::string>{"0/255", "1/255", "2/255"}));
    EXPECT_EQ(shown.front(), "1 / 1");
    EXPECT_EQ(shown.back(), "*");   // reset at the end
}

TEST(PiecePlayback, TheMixerHearsTheMeterAtTheStartEachBeatAndTheStop)
{
    PieceFromOxel g("Music\nVoice\n Time{6/8} 2.c | 2.d |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    DrivenPlayback rig;
    std::vector<std::string> news;
    rig.playback.SetMixerNews([&](int kind, int value) {
        if (kind == kTimeSignature)
            news.push_back("meter " + std::to_string(value >> 8) + "/" + std::to_string(value & 0xFF));
        else if (kind == kBeat)
            news.push_back(std::to_string(value & 0xFFFF) + ":" + std::to_string(value >> 16));
    });
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), 0, &error)) << error;
    rig.Run(20000);
    EXPECT_FALSE(rig.playback.IsPlaying());
    // Bars 1 and 2 as the display shows them; "0:0" is the stop, which shows "*".
    const std::vector<std::string> expected = {"meter 6/8", "1:1", "1:2", "1:3", "1:4", "1:5", "1:6",
                                               "2:1", "2:2", "2:3", "2:4", "2:5", "2:6", "0:0"};
    std::vector<std::string> kept;
    for (const std::string& n : news)
        if (kept.empty() || kept.back() != n)
            kept.push_back(n);
    EXPECT_EQ(kept, expected);
}

TEST(PiecePlayback, StopAtTheEndBarEndsAfterItAndALoopPlaysTheRangeAgain)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c | 1d | 1e | 1f |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    struct Case
    {
        bool loop;
        int ms;
        std::vector<int> keys;
    };
    for (const Case& c : {Case{false, 20000, {74, 76}}, Case{true, 8000, {74, 76, 74, 76}}}) {
        DrivenPlayback rig;
        PiecePlayback::Run run;
        run.startPosition = 3840;   // bar 2
        run.endBar = 2;
        run.stopAtEnd = true;
        run.loop = c.loop;
        std::string error;
        ASSERT_TRUE(rig.playback.Play(g.P(), run, &error)) << error;
        rig.Run(c.ms);
        std::vector<int> keys;
        for (const std::string& s : rig.Only(0x90))
            keys.push_back(std::stoi(s.substr(s.find(',') + 1)));
        EXPECT_EQ(keys, c.keys) << c.loop;
        EXPECT_EQ(rig.playback.IsPlaying(), c.loop);
        rig.playback.Stop();
        EXPECT_EQ(rig.heard.stopped, 1);
    }
}

// -- recording: the staff recorded into is silent, the input is timed in the
// run's ticks, and the recording is handed over without its count-in.

namespace {

struct RecordingHeard : PlaybackHeard
{
    std::vector<std::string> recorded;   // "tick:status,key" from the start bar
    int startBar = -1;
    int barsRemoved = -1;
    RecordedMidi done;
    MidiTrack track;   // a copy of what was handed over
    void OnRecordingDone(void* given) override
    {
        const auto* r = static_cast<const RecordedMidi*>(given);
        startBar = r->startBar;
        barsRemoved = r->barsRemoved;
        track = *r->track;
        done = {&track, r->startBar, r->barsRemoved};
        int at = 0;
        for (const MidiEvent& e : track.Events()) {
            at += e.time;
            recorded.push_back(std::to_string(at) + ":" + std::to_string(e.status) + "," + std::to_string(e.data1));
        }
    }
};

// Note-ons of every track but the conductor as "tick:key", in time order.
std::vector<std::string> SongNoteOns(MidiSong& song)
{
    song.MergeTracks();
    std::vector<std::string> out;
    for (const MidiEvent& e : song.PlayList().Events())
        if (e.IsNoteOn())
            out.push_back(std::to_string(e.time) + ":" + std::to_string(e.data1));
    return out;
}

// A recording on the fake system's default output and its keyboard "Keys", with the
// timer's periods driven by the test: each Step is 10 ms.
struct RecordingRig
{
    FakeMidiSystem fake;
    ScopedMidiSystem scope{&fake};
    MidiIn input;
    MidiOut out;
    PlaybackDrivenTime time;
    RecordingHeard heard;
    PiecePlayback playback{out, &time};
    std::vector<std::string> sent;   // "ms:status,data1,data2" from the recording's start
    size_t stamped = 0;
    RecordingRig()
    {
        fake.inputs = {"Keys"};
        input.SetDevice("Keys");
        out.SetDeviceName("");
        playback.SetManualCycles(true);
        playback.SetListener(&heard);
    }
    // What the output sent since the last look, at the time now.
    void Stamp()
    {
        const std::vector<std::string> all = fake.Sent();
        for (; stamped < all.size(); ++stamped)
            sent.push_back(std::to_string(time.now - 5000) + all[stamped].substr(all[stamped].find(':')));
    }
    // One period: the time goes on, the timer plays what is due.
    void Step()
    {
        time.now += 10;
        playback.Cycle();
        Stamp();
    }
    // The sent note-ons (velocity above 0) whose status is `status`.
    std::vector<std::string> NoteOns(int status) const
    {
        std::vector<std::string> out;
        for (const std::string& s : sent)
            if (std::stoi(s.substr(s.find(':') + 1)) == status && s.substr(s.rfind(',')) != ",0")
                out.push_back(s);
        return out;
    }
};

}  // namespace

TEST(PieceRecording, TheRecordStaffIsSilentAndTheInputIsTimedFromTheStartBarWithoutCountIn)
{
    PieceFromOxel g("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 4c d e f | 4c d e f |\nEnd\n"
                    "Voice\n Time{4/4} 1g | 1g |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    RecordingRig rig;
    PiecePlayback::Run run;
    run.countInBars = 1;
    run.startPosition = 3840;   // bar 1
    run.openEnd = true;
    std::string error;
    ASSERT_TRUE(rig.playback.Record(g.P(), run, 1, 0, false, rig.input, &error)) << error;
    ASSERT_TRUE(rig.playback.IsRecording());
    // Played after the count-in bar: a quarter c' on the bar's first beat, then d' on the second.
    const std::vector<std::pair<int, uint32_t>> played = {
        {2000, 0x90 | (60u << 8) | (90u << 16)}, {2500, 0x80 | (60u << 8)},
        {2500, 0x90 | (62u << 8) | (90u << 16)}, {3000, 0x80 | (62u << 8)}};
    size_t next = 0;
    for (int i = 0; i < 400; ++i) {
        rig.Step();
        while (next < played.size() && played[next].first <= static_cast<int>(rig.time.now - 5000)) {
            rig.fake.Play(0, played[next].second);
            ++next;
        }
        rig.input.OnMidiData(nullptr, false);
        rig.playback.Pump();
    }
    EXPECT_TRUE(rig.playback.IsRecording());   // the end of the accompaniment ends nothing
    rig.playback.Stop();
    EXPECT_FALSE(rig.playback.IsRecording());
    EXPECT_EQ(rig.heard.startBar, 1);
    // The recording closes at the stop (two bars after its start): a key still held would end there.
    EXPECT_EQ(rig.heard.recorded,
              (std::vector<std::string>{"0:144,60", "960:128,60", "960:144,62", "1920:128,62", "3840:6,0"}));
    EXPECT_EQ(rig.heard.stopped, 1);
    // Only the other staff sounded: its g, after the count-in bar.
    std::vector<std::string> notes = rig.NoteOns(144);
    for (const std::string& s : rig.NoteOns(145))
        notes.push_back(s);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].substr(notes[0].find(',') + 1, 2), "67");
    EXPECT_EQ(notes[0].substr(0, notes[0].find(':')), "2000");
}

TEST(PieceRecording, FromTheStartTheCountInBarsPlayedIntoBecomeBarsBeforeTheMusic)
{
    struct Case
    {
        const char* what;
        int playedMs;                      // when the key went down, from the first count-in click
        int barsRemoved;
        std::string recordedFirst;         // the first recorded message as handed over
        std::vector<std::string> notes;    // note-ons of the piece afterwards
    };
    // 4/4 at 120: a bar is 2000 ms; two bars of count-in.
    const Case cases[] = {
        // The record staff's c'' of the bar after the recording stays.
        {"played after the count-in", 4500, 0, "960:144,60", {"0:67", "960:60", "3840:72", "3840:67"}},
        // One bar before the music: everything else one bar later.
        {"played in the second count-in bar", 3000, 1, "1920:144,60",
         {"1920:60", "3840:72", "3840:67", "7680:72", "7680:67"}},
    };
    for (const Case& c : cases) {
        PieceFromOxel g("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 1c | 1c |\nEnd\n"
                        "Voice\n Time{4/4} 1g | 1g |\nEnd\nEnd\n");
        ASSERT_NE(g.piece, nullptr);
        g.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
        RecordingRig rig;
        PiecePlayback::Run run;
        run.countInBars = 2;
        run.openEnd = true;
        std::string error;
        ASSERT_TRUE(rig.playback.Record(g.P(), run, 0, 0, false, rig.input, &error)) << error;
        const std::vector<std::pair<int, uint32_t>> played = {{c.playedMs, 0x90 | (60u << 8) | (90u << 16)},
                                                              {c.playedMs + 500, 0x80 | (60u << 8)}};
        size_t next = 0;
        for (int i = 0; i < 700; ++i) {
            rig.Step();
            while (next < played.size() && played[next].first <= static_cast<int>(rig.time.now - 5000)) {
                rig.fake.Play(0, played[next].second);
                ++next;
            }
            rig.input.OnMidiData(nullptr, false);
            rig.playback.Pump();
        }
        rig.playback.Stop();
        EXPECT_EQ(rig.heard.barsRemoved, c.barsRemoved) << c.what;
        ASSERT_FALSE(rig.heard.recorded.empty()) << c.what;
        EXPECT_EQ(rig.heard.recorded.front(), c.recordedFirst) << c.what;
        ASSERT_TRUE(InsertRecordedMidi(g.P(), rig.heard.done, &error)) << c.what << error;
        MidiSong song;
        ASSERT_TRUE(BuildPieceSong(g.P(), song, false, &error)) << error;
        EXPECT_EQ(SongNoteOns(song), c.notes) << c.what;
    }
}

TEST(PieceRecording, ARecordingBecomesQuantisedNotesOfTheRecordStaffFromItsStartBar)
{
    PieceFromOxel g("Music\nStaff{name=\"A\"}\nVoice\n Time{4/4} 1c | 1c | 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
    MidiTrack played;
    played.EnsureAbsolute();
    // Slightly early and late, as hands play: c' d' e' in quarter, quarter, half.
    played.AddEvent({10, 0x90, 60, 90, 0});
    played.AddEvent({950, 0x80, 60, 0, 0});
    played.AddEvent({970, 0x90, 62, 90, 0});
    played.AddEvent({1900, 0x80, 62, 0, 0});
    played.AddEvent({1915, 0x90, 64, 90, 0});
    played.AddEvent({3800, 0x80, 64, 0, 0});
    played.Normalize();
    std::string error;
    ASSERT_TRUE(InsertRecordedMidi(g.P(), RecordedMidi{&played, 1}, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(BuildPieceSong(g.P(), song, false, &error)) << error;
    EXPECT_EQ(SongNoteOns(song), (std::vector<std::string>{"0:72", "3840:60", "4800:62", "5760:64", "7680:72"}));
    EXPECT_EQ(g.P().NumBars(), 3);
}

TEST(PieceRecording, ASplitRecordingGoesToTheStaffAndTheStaffBelow)
{
    PieceFromOxel g("Music\nStaff{name=\"R\"}\nStaff{name=\"L\"}\nVoice\n Time{2/4} 2c |\nEnd\nVoice\n Time{2/4} 2c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    RecordSettings& rs = g.P()._recordSettings;
    rs._split = true;
    rs._splitPitch = 60;
    rs._quantValue = NoteValue(NVQuarter, 0, 1, 1);
    MidiTrack played;
    played.EnsureAbsolute();
    played.AddEvent({0, 0x90, 60, 90, 0});
    played.AddEvent({0, 0x90, 48, 90, 0});
    played.AddEvent({1920, 0x80, 60, 0, 0});
    played.AddEvent({1920, 0x80, 48, 0, 0});
    played.Normalize();
    std::string error;
    ASSERT_TRUE(InsertRecordedMidi(g.P(), RecordedMidi{&played, 0}, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(BuildPieceSong(g.P(), song, false, &error)) << error;
    std::vector<int> upper, lower;
    for (Event* e = g.Staff(0)._voices.front()->GetFirstEvent(); e; e = e->_next)
        if (auto* c = dynamic_cast<SONote*>(e))
            upper.push_back(c->GetNoteCount());
    std::vector<std::string> notes = SongNoteOns(song);
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, (std::vector<std::string>{"0:48", "0:60"}));
    EXPECT_EQ(upper, (std::vector<int>{1}));
}

TEST(PiecePlayback, TheMixerHearsTheRunAndItsChangesReachThePortAndThePiece)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 4c d e f | 1g |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    DrivenPlayback rig;
    Piece* built = nullptr;
    std::vector<std::string> news;
    rig.playback.SetSongBuilt([&](Piece& p) { built = &p; });
    rig.playback.SetMixerNews([&](int kind, int value) {
        if (kind == kNoteRef)
            news.push_back("note " + std::to_string(value));
        else if (kind == kBeat && (news.empty() || news.back() != "beat"))
            news.push_back("beat");
    });
    SongMixer mixer(&rig.playback.MixerSong());
    mixer.SetOutput([&] { return rig.playback.MixerPort(); });
    mixer.SetRunningClock([&] { return rig.playback.RunningClock(); });
    mixer.SetSettingsTaken([&] { TakeSequencerSettings(g.P(), rig.playback.MixerSong()); });
    EXPECT_EQ(rig.playback.RunningClock(), nullptr);
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), 0, &error)) << error;
    EXPECT_EQ(built, &g.P());
    ASSERT_NE(rig.playback.RunningClock(), nullptr);
    rig.Run(1000);   // two quarters at 120
    // While it plays: the volume and the tempo factor change at once.
    rig.port.sent.clear();
    mixer.SetTrackVolume(1, 30);
    mixer.SetTempoFactor(2.0f);
    // The play thread sends it at its next cycle: only one thread sends while playing.
    EXPECT_TRUE(rig.port.sent.empty());
    rig.playback.Cycle();
    ASSERT_FALSE(rig.port.sent.empty());
    EXPECT_EQ(rig.port.sent.front().substr(rig.port.sent.front().find(':')), ":176,7,21");   // main volume 90: (90 x 30 + 64) / 127
    rig.Run(20000);
    EXPECT_FALSE(rig.playback.IsPlaying());
    // After the change (at 1000 ms, when e is due) a quarter lasts 250 ms: e, f, g.
    std::vector<int> onsets;
    for (const std::string& n : rig.Only(0x90))
        if (std::stoi(n.substr(n.rfind(',') + 1)) > 0)
            onsets.push_back(std::stoi(n.substr(0, n.find(':'))));
    ASSERT_EQ(onsets.size(), 3u);
    EXPECT_NEAR(onsets[1] - onsets[0], 250, 10);
    EXPECT_NEAR(onsets[2] - onsets[1], 250, 10);
    // Every note's track lit its meter; the beats came too.
    // A note names its track by the track's own index (counted before the conductor track came first).
    const std::string noteOfTrack = "note " + std::to_string(rig.playback.MixerSong().GetTrack(1)->GetIndex());
    EXPECT_EQ(std::count(news.begin(), news.end(), noteOfTrack), 5);
    EXPECT_NE(std::find(news.begin(), news.end(), "beat"), news.end());
    // The piece keeps what was changed: the staff's volume (its track is the staff's) and the factor.
    EXPECT_EQ(g.P().GetStaff(0)->_midi.volume, 30);
    EXPECT_FLOAT_EQ(g.P()._playSettings.tempoFactor, 2.0f);
    // Idle, a change goes to the output at once.
    rig.port.sent.clear();
    mixer.SetTrackPan(1, 10);
    ASSERT_EQ(rig.port.sent.size(), 1u);
    EXPECT_EQ(rig.port.sent[0].substr(rig.port.sent[0].find(':')), ":176,10,10");
}

TEST(PiecePlayback, TempoVolumeAndMetronomeChangeWhileTheRunPlays)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 4c d e f | 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    DrivenPlayback rig;
    // Nothing plays: nothing changes.
    bool on = false;
    EXPECT_EQ(rig.playback.ScaleTempo(2.0f), 0.0f);
    EXPECT_FALSE(rig.playback.SetMainVolume(100));
    EXPECT_FALSE(rig.playback.ToggleMetronome(on));
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), 0, &error)) << error;
    rig.Run(250);   // half of the first quarter
    EXPECT_FLOAT_EQ(rig.playback.ScaleTempo(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(rig.playback.Song().GetTempoFactor(), 2.0f);
    EXPECT_TRUE(rig.playback.SetMainVolume(127));
    EXPECT_FALSE(rig.playback.SetMainVolume(127));   // the run's volume already
    EXPECT_TRUE(rig.playback.ToggleMetronome(on));
    EXPECT_TRUE(on);
    rig.Run(20000);
    // The position goes on from where it was: the rest of the quarter in half the time.
    const std::vector<std::string> notes = rig.Only(0x90);
    ASSERT_EQ(notes.size(), 8u);
    EXPECT_EQ(notes[0].substr(0, notes[0].find(':')), "0");
    EXPECT_EQ(notes[1].substr(0, notes[1].find(':')), "370");
    EXPECT_EQ(notes[2].substr(0, notes[2].find(':')), "620");
    // The staff's volume 90 under the main volume 127, sent by the play thread's next cycle.
    const std::vector<std::string> volumes = rig.Only(0xB0);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back(), "250:176,7,90");
    // Clicks from the next beat on, the accent on each bar's first beat.
    const std::vector<std::string> clicks = rig.Only(0x9F);
    ASSERT_EQ(clicks.size(), 7u);
    EXPECT_EQ(clicks[0], "370:159,74,100");
    EXPECT_EQ(clicks[3], "1120:159,80,100");
}

// -- what was played before the recording's start

namespace {

// "time:on key" / "time:off key" of a track's notes in absolute times.
std::vector<std::string> RecordedNotes(MidiTrack track)
{
    track.EnsureAbsolute();
    std::vector<std::string> out;
    for (const MidiEvent& e : track.Events())
        if (e.IsNoteOn() || e.IsNoteOff())
            out.push_back(std::to_string(e.time) + (e.IsNoteOn() ? ":on " : ":off ") + std::to_string(e.data1));
    return out;
}

MidiTrack PlayedNotes(const std::vector<std::array<int, 3>>& notes)   // {on, off, key}
{
    MidiTrack t;
    t.EnsureAbsolute();
    for (const auto& n : notes) {
        t.AddEvent({n[0], 0x90, static_cast<uint8_t>(n[2]), 90, 0});
        t.AddEvent({n[1], 0x80, static_cast<uint8_t>(n[2]), 0, 0});
    }
    t.SortByTime();
    return t;
}

}  // namespace

TEST(PieceRecording, NotesBegunBeforeTheInsertionPointAreDroppedOrCut)
{
    struct Case
    {
        const char* what;
        std::vector<std::array<int, 3>> played;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"ends within a grid after the start: dropped", {{-500, 100, 60}, {0, 960, 62}}, {"0:on 62", "960:off 62"}},
        {"ends later: begins at the start", {{-500, 600, 60}, {960, 1920, 62}},
         {"0:on 60", "600:off 60", "960:on 62", "1920:off 62"}},
        {"two short ones dropped, then the long one cut", {{-900, -400, 60}, {-300, 200, 62}, {-100, 700, 64}},
         {"0:on 64", "700:off 64"}},
        {"all before the start", {{-900, -500, 60}, {-400, 400, 62}}, {}},
        {"nothing before the start: unchanged", {{10, 500, 60}}, {"10:on 60", "500:off 60"}},
    };
    for (const Case& c : cases) {
        MidiTrack t = PlayedNotes(c.played);
        TrimRecordingBeforeStart(t, 480);
        EXPECT_EQ(RecordedNotes(t), c.kept) << c.what;
    }
}

TEST(PieceRecording, FromThePiecesStartAnEmptyPieceBeginsWithTheFirstNote)
{
    PieceFromOxel empty("Music\nVoice\n Time{4/4}\nEnd\nEnd\n");
    ASSERT_NE(empty.piece, nullptr);
    PieceFromOxel full("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
    ASSERT_NE(full.piece, nullptr);
    // The first note a quarter late, a second one before the start (count-in) in the other case.
    MidiTrack late = PlayedNotes({{960, 1920, 60}});
    MidiTrack aligned = late;
    AlignRecordingStart(empty.P(), aligned, 480);
    EXPECT_EQ(RecordedNotes(aligned), (std::vector<std::string>{"0:on 60", "960:off 60"}));
    MidiTrack kept = late;
    AlignRecordingStart(full.P(), kept, 480);
    EXPECT_EQ(RecordedNotes(kept), (std::vector<std::string>{"960:on 60", "1920:off 60"}));
    MidiTrack early = PlayedNotes({{-200, 960, 60}});
    AlignRecordingStart(full.P(), early, 480);
    EXPECT_EQ(RecordedNotes(early), (std::vector<std::string>{"0:on 60", "960:off 60"}));
    // Through the insertion: a quarter rest before the late note in the piece with events.
    full.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
    std::string error;
    ASSERT_TRUE(InsertRecordedMidi(full.P(), RecordedMidi{&late, 0}, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(BuildPieceSong(full.P(), song, false, &error)) << error;
    EXPECT_EQ(SongNoteOns(song), (std::vector<std::string>{"960:60"}));
}

TEST(PieceRecording, ARecordingAllBeforeTheInsertionPointLeavesTheScoreAsItWas)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
    std::string error;
    MidiSong before;
    ASSERT_TRUE(BuildPieceSong(g.P(), before, false, &error)) << error;
    MidiTrack early = PlayedNotes({{-700, -300, 64}, {-200, 300, 65}});   // each ends within an eighth
    early.Normalize();
    ASSERT_TRUE(InsertRecordedMidi(g.P(), RecordedMidi{&early, 1}, &error)) << error;
    MidiSong after;
    ASSERT_TRUE(BuildPieceSong(g.P(), after, false, &error)) << error;
    EXPECT_EQ(SongNoteOns(after), SongNoteOns(before));
}

TEST(PieceRecording, ARecordingThatBeginsAfterThePiecesStartIsRefusedAndChangesNothing)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    MidiSong before;
    std::string error = "stale";
    ASSERT_TRUE(BuildPieceSong(g.P(), before, false, &error)) << error;
    MidiTrack played = PlayedNotes({{0, 960, 64}});
    played.Normalize();
    EXPECT_FALSE(InsertRecordedMidi(g.P(), RecordedMidi{&played, 0, -1}, &error));
    // Nothing more to say than the general message.
    EXPECT_EQ(error, "");
    EXPECT_STREQ(kRecordedMidiFailed, "Exception beim Verarbeiten der Midi-Daten");
    MidiSong after;
    ASSERT_TRUE(BuildPieceSong(g.P(), after, false, &error)) << error;
    EXPECT_EQ(SongNoteOns(after), SongNoteOns(before));
    EXPECT_EQ(g.P().NumBars(), 1);
}

TEST(PieceRecording, InputIsEchoedOnTheRecordChannelAtOnceAndStoredAsPlayed)
{
    PieceFromOxel g("Music\nStaff{name=\"A\" sound=40}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 1c |\nEnd\n"
                    "Voice\n Time{4/4} 1g |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    RecordingRig rig;
    PiecePlayback::Run run;
    run.openEnd = true;
    std::string error;
    ASSERT_TRUE(rig.playback.Record(g.P(), run, 0, 1, false, rig.input, &error)) << error;
    MidiSong built;
    ASSERT_TRUE(BuildPieceSong(g.P(), built, true, &error));
    const MidiTrack* staffTrack = g.Staff(1)._pMidiTrack ? g.Staff(1)._pMidiTrack : g.Staff(1)._voices.front()->_pMidiTrack;
    const int channel = staffTrack ? staffTrack->GetChannel() : -1;
    ASSERT_GE(channel, 0);
    ASSERT_NE(channel, 5);
    for (int i = 0; i < 30; ++i) {
        rig.Step();
        if (i == 10)
            rig.fake.Play(0, 0x95 | (60u << 8) | (90u << 16));   // played on channel 5
        rig.input.OnMidiData(nullptr, i >= 10);                  // the devices are open: echo
        rig.Stamp();
        rig.playback.Pump();
    }
    rig.playback.Stop();
    // Stored with the channel it came on; heard on the record staff's channel, sent by the
    // timer's next period (only the timer's thread sends while it plays).
    ASSERT_EQ(rig.heard.recorded.size(), 2u);   // the note, then the close at the stop
    EXPECT_EQ(rig.heard.recorded[0].substr(rig.heard.recorded[0].find(':')), ":149,60");
    EXPECT_EQ(rig.heard.recorded[1].substr(rig.heard.recorded[1].find(':')), ":6,0");
    const std::string echoed = "120:" + std::to_string(0x90 + channel) + ",60,90";
    EXPECT_NE(std::find(rig.sent.begin(), rig.sent.end(), echoed), rig.sent.end()) << echoed;
}

TEST(PieceRecording, PlayingBeforeThePiecesStartPutsRestsBeforeTheMusicOfEveryVoice)
{
    struct Case
    {
        const char* what;
        int early;                        // ticks the first note came before the start
        std::vector<std::string> notes;   // note-ons of the song afterwards
    };
    const Case cases[] = {
        // A quarter early: the other staff's g moves a quarter later, the recording's e begins the piece.
        {"a quarter early", 960, {"0:64", "960:67", "1920:65"}},
        // Less than half a grid early: nothing moves, the note begins at the start.
        {"a little early", 200, {"0:64", "0:67", "960:65"}},
    };
    for (const Case& c : cases) {
        PieceFromOxel g("Music\nStaff{name=\"R\"}\nStaff{name=\"O\"}\nVoice\n Time{4/4} 1c |\nEnd\n"
                        "Voice\n Time{4/4} 1g |\nEnd\nEnd\n");
        ASSERT_NE(g.piece, nullptr);
        g.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
        // e' played early, then f' a quarter after the piece's start.
        MidiTrack played = PlayedNotes({{-c.early, 960 - c.early, 64}, {960, 1920, 65}});
        played.Normalize();
        std::string error;
        ASSERT_TRUE(InsertRecordedMidi(g.P(), RecordedMidi{&played, 0}, &error)) << error;
        MidiSong song;
        ASSERT_TRUE(BuildPieceSong(g.P(), song, false, &error)) << error;
        EXPECT_EQ(SongNoteOns(song), c.notes) << c.what;
        // The other staff begins with a rest when its music moved.
        const Event* first = g.Staff(1)._voices.front()->GetFirstEvent();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(dynamic_cast<const SONote*>(first) == nullptr, c.early == 960) << c.what;
    }
}

TEST(PieceRecording, TheOtherStavesPlayFromTheTimedQueueInOrderAndOnTimeAcrossRefills)
{
    // 20 bars of eighths: more events than the output's queue holds at once.
    std::string eighths;
    for (int b = 0; b < 20; ++b)
        eighths += " 8c d c d c d c d |";
    PieceFromOxel g("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 1c |\nEnd\nVoice\n Time{4/4}" +
                    eighths + "\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    RecordingRig rig;
    PiecePlayback::Run run;
    run.countInBars = 1;
    run.openEnd = true;
    std::string error;
    ASSERT_TRUE(rig.playback.Record(g.P(), run, 0, 0, false, rig.input, &error)) << error;
    MidiSong built;
    ASSERT_TRUE(BuildPieceSong(g.P(), built, true, &error)) << error;
    std::vector<int> keys;   // staff B's keys in the order the piece gives them
    for (const std::string& n : SongNoteOns(built))
        keys.push_back(std::stoi(n.substr(n.find(':') + 1)));
    rig.Stamp();
    for (int i = 0; i < 4300; ++i) {
        rig.Step();
        rig.playback.Pump();
        rig.Stamp();
    }
    EXPECT_TRUE(rig.playback.IsRecording());
    rig.playback.Stop();
    EXPECT_GT(rig.out.RefillCount(), 0);
    // The count-in bar on the timer's beats, the accent first.
    EXPECT_EQ(rig.NoteOns(0x9F), (std::vector<std::string>{"0:159,80,100", "500:159,74,100", "1000:159,74,100",
                                                           "1500:159,74,100"}));
    // Every eighth of staff B after the count-in bar, 250 ms apart, in the piece's order.
    std::vector<std::string> notes;
    for (int status = 0x90; status < 0x9F; ++status)
        for (const std::string& n : rig.NoteOns(status))
            notes.push_back(n);
    std::sort(notes.begin(), notes.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    ASSERT_EQ(notes.size(), 160u);
    ASSERT_EQ(keys.size(), 161u);   // the record staff's c as well, first
    for (size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(std::stoi(notes[k]), 2000 + 250 * static_cast<int>(k)) << k;
        EXPECT_EQ(std::stoi(notes[k].substr(notes[k].find(',') + 1)), keys[k + 1]) << k;
    }
    // The output is the program's again: no timer, no tracks.
    EXPECT_EQ(rig.out.Timer(), nullptr);
    EXPECT_TRUE(rig.out.AttachedTracks().empty());
}

TEST(PieceRecording, TheInsertionTracesWhereTheRecordingBeginsAndItsTempo)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
    g.P()._recordSettings._tempoFactor = 0.75f;
    MidiTrack played = PlayedNotes({{480, 960, 60}});
    played.Normalize();
    std::string trace;
    std::string error;
    {
        ScopedDebugOutput capture([&](const char* text) { trace += text; });
        ASSERT_TRUE(InsertRecordedMidi(g.P(), RecordedMidi{&played, 1}, &error)) << error;
    }
    // The first note's tick, the recording's tempo factor and the beats per minute, each times 100.
    EXPECT_NE(trace.find("Aufnahme beginnt bei Miditick 480\n75\n12000\n"), std::string::npos) << trace;
}

TEST(PieceRecording, AKeyStillHeldAtTheStopEndsWhereTheRecordingClosed)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P()._recordSettings._quantValue = NoteValue(NVEighth, 0, 1, 1);
    MidiTrack played;
    played.EnsureAbsolute();
    played.AddEvent({0, 0x90, 62, 90, 0});
    played.AddEvent({1920, kAllNotesOff, 0, 0, 0});   // stopped with the key down
    played.Normalize();
    std::string error;
    ASSERT_TRUE(InsertRecordedMidi(g.P(), RecordedMidi{&played, 0}, &error)) << error;
    const Event* first = g.Staff(0)._voices.front()->GetFirstEvent();
    ASSERT_NE(dynamic_cast<const SONote*>(first), nullptr);
    EXPECT_EQ(first->GetDuration(), 1920);
    MidiSong song;
    ASSERT_TRUE(BuildPieceSong(g.P(), song, false, &error)) << error;
    EXPECT_EQ(SongNoteOns(song), (std::vector<std::string>{"0:62"}));
}

TEST(PieceRecording, TheBarAfterTheEndBarStopsTheRecordingWhenItComesThroughTheQueue)
{
    PieceFromOxel g("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 1c | 1c | 1c |\nEnd\n"
                    "Voice\n Time{4/4} 1g | 1g | 1g |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    RecordingRig rig;
    PiecePlayback::Run run;
    run.openEnd = true;
    run.endBar = 1;
    run.stopAtEnd = true;
    std::string error;
    ASSERT_TRUE(rig.playback.Record(g.P(), run, 0, 0, false, rig.input, &error)) << error;
    int stoppedAt = -1;
    for (int i = 0; i < 800 && stoppedAt < 0; ++i) {
        rig.Step();
        rig.playback.Pump();
        if (!rig.playback.IsRecording())
            stoppedAt = static_cast<int>(rig.time.now - 5000);
    }
    // Bar 2 begins after two bars of 2000 ms: the recording ends there and is handed over.
    EXPECT_EQ(stoppedAt, 4000);
    EXPECT_EQ(rig.heard.startBar, 0);
    EXPECT_EQ(rig.heard.stopped, 1);
    // B's g in bars 0 and 1 only: the queue holds at the start of bar 2 until the stop.
    EXPECT_EQ(rig.NoteOns(0x91).size() + rig.NoteOns(0x90).size(), 2u);
    rig.Stamp();
    ASSERT_FALSE(rig.sent.empty());
    EXPECT_EQ(rig.sent.back().substr(rig.sent.back().find(':')), ":191,123,0");   // all notes off, channel 16 last
}

// -- without the play thread (setting "playthread" off) the period timer plays the
// output's queue, for playing as for recording.

namespace {

// A run on the fake system's default output, timed by the timer's periods the test drives.
struct TimerPlaybackRig : RecordingRig
{
    ScopedAppSettings settings;
    TimerPlaybackRig() { AppSettings::_playthread = false; }
    // Periods and pumps for `ms` milliseconds, or until playing ends.
    void Run(int ms)
    {
        Stamp();
        for (int t = 0; t < ms && playback.IsPlaying(); t += 10) {
            Step();
            playback.Pump();
            Stamp();   // what the GUI thread sent on the timer's news
        }
    }
    // "ms:key" of each sounded note of the music (the click's channel 16 left out).
    std::vector<std::string> Notes() const
    {
        std::vector<std::string> out;
        for (int status = 0x90; status < 0x9F; ++status)
            for (const std::string& n : NoteOns(status))
                out.push_back(n.substr(0, n.find(':')) + ":" + n.substr(n.find(',') + 1, n.rfind(',') - n.find(',') - 1));
        std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        return out;
    }
};

}  // namespace

TEST(PiecePlayback, WithoutThePlayThreadTheTimerPlaysAndLoopsThroughTheQueue)
{
    struct Case
    {
        const char* what;
        const char* music;
        int startPosition;
        int endBar;
        bool loop;
        int ms;
        std::vector<std::string> notes;
        bool playingAfter;
    };
    const std::vector<Case> cases = {
        {"to the end", " 1c | 1d |", 0, -1, false, 8000, {"0:72", "2000:74"}, false},
        {"from bar 2 to the end bar, again and again", " 1c | 1d | 1e | 1f |", 3840, 2, true, 7990,
         {"0:74", "2000:76", "4000:74", "6000:76"}, true},
        {"the whole piece again after its end", " 2c d |", 0, -1, true, 4990, {"0:72", "1000:74", "2000:72", "3000:74", "4000:72"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PieceFromOxel g(std::string("Music\nVoice\n Time{4/4}") + c.music + "\nEnd\nEnd\n");
        ASSERT_NE(g.piece, nullptr);
        TimerPlaybackRig rig;
        PiecePlayback::Run run;
        run.startPosition = c.startPosition;
        run.endBar = c.endBar;
        run.stopAtEnd = c.endBar >= 0;
        run.loop = c.loop;
        std::string error;
        ASSERT_TRUE(rig.playback.Play(g.P(), run, &error)) << error;
        // Not the play thread: the output's queue on the clock's timer.
        EXPECT_NE(rig.out.Timer(), nullptr);
        rig.Run(c.ms);
        EXPECT_EQ(rig.Notes(), c.notes);
        EXPECT_EQ(rig.playback.IsPlaying(), c.playingAfter);
        rig.playback.Stop();
        EXPECT_EQ(rig.heard.stopped, 1);
        EXPECT_EQ(rig.out.Timer(), nullptr);
        EXPECT_TRUE(rig.out.AttachedTracks().empty());
        // The song's times are as built again.
        MidiSong built;
        ASSERT_TRUE(BuildPieceSong(g.P(), built, true, &error));
        EXPECT_EQ(SongTimes(rig.playback.Song()), SongTimes(built));
    }
}

TEST(PiecePlayback, AStartOrRecordingWhoseOutputCannotOpenSaysWhyAndLeavesNoSongMoved)
{
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "playing without the play thread");
        PieceFromOxel g("Music\nVoice\n Time{4/4} 4p 4c 2d | 1e |\nEnd\nEnd\n");
        ASSERT_NE(g.piece, nullptr);
        TimerPlaybackRig rig;
        rig.fake.failOutput[-1] = kMidiAllocated;
        PiecePlayback::Run run;
        run.countInBars = 2;
        std::string error;
        EXPECT_FALSE(recording ? rig.playback.Record(g.P(), run, 0, 0, false, rig.input, &error)
                               : rig.playback.Play(g.P(), run, &error));
        EXPECT_EQ(error, "fake failure");
        EXPECT_FALSE(rig.playback.IsPlaying());
        EXPECT_EQ(rig.out.Timer(), nullptr);
        EXPECT_TRUE(rig.out.AttachedTracks().empty());
        // Refused before the song was moved for a count-in, or moved back.
        if (rig.playback.Song().NumTracks() > 0) {
            MidiSong built;
            ASSERT_TRUE(BuildPieceSong(g.P(), built, true, &error));
            EXPECT_EQ(SongTimes(rig.playback.Song()), SongTimes(built));
        }
    }
}

TEST(PiecePlayback, WithoutThePlayThreadEachLoopPassHasItsCountIn)
{
    PieceFromOxel g("Music\nVoice\n Time{2/4} 2c | 2d | 2e |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    TimerPlaybackRig rig;
    PiecePlayback::Run run;
    run.countInBars = 1;
    run.endBar = 0;
    run.stopAtEnd = true;
    run.loop = true;
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), run, &error)) << error;
    rig.Run(3990);
    // A bar of count-in (two clicks, the accent first), the first bar, then both again.
    EXPECT_EQ(rig.NoteOns(0x9F), (std::vector<std::string>{"0:159,80,100", "500:159,74,100", "2000:159,80,100",
                                                           "2500:159,74,100"}));
    EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"1000:72", "3000:72"}));
}

TEST(PiecePlayback, WithoutThePlayThreadPauseHoldsThePositionAndTheTempoGoesOnSmoothly)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c | 1d | 1e |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    TimerPlaybackRig rig;
    std::string error;
    ASSERT_TRUE(rig.playback.Play(g.P(), 0, &error)) << error;
    rig.Run(1000);
    rig.playback.TogglePause();
    EXPECT_TRUE(rig.playback.IsPaused());
    rig.Stamp();
    // The note sounding at the pause ends at once.
    ASSERT_FALSE(rig.sent.empty());
    EXPECT_NE(std::find(rig.sent.begin(), rig.sent.end(), "1000:144,72,0"), rig.sent.end());
    rig.Run(1000);   // a second of pause: the position stands
    rig.playback.TogglePause();
    EXPECT_FALSE(rig.playback.IsPaused());
    rig.Run(1000);   // the first bar's second half: d comes at 3000 ms
    // Twice as fast from here: bar 3 begins a second later, not two.
    EXPECT_FLOAT_EQ(rig.playback.ScaleTempo(2.0f), 2.0f);
    rig.Run(3000);
    EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"0:72", "3000:74", "4000:76"}));
}
