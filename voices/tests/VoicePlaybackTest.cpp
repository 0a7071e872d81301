// VoicePlaybackTest.cpp: small pieces read from Oxel text, played into a MIDI track, compared message by message.
#include "document/tests/PieceOxelFixture.h"

#include "document/MasterBarList.h"
#include "midi/MidiSong.h"
#include "midi/MidiTrack.h"
#include "midi/SymbolPlayback.h"
#include "notation/TieGroup.h"
#include "notation/tests/NotationTestSupport.h"
#include "voices/SONote.h"
#include "voices/Note.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the formatting gives a piece before it is played: sounding keys by the accidentals
// in force, and the tie marks on the heads.
void PrepareForPlaying(Piece& piece)
{
    // The sounding keys as the accidentals in force give them.
    for (int i = 0; i < piece.NumStaves(); ++i)
        for (int bar = 0; bar < piece.NumBars(); ++bar)
            piece.GetStaff(i)->SetAlterationsByContext(bar);
    // Ties mark their heads as the formatting does.
    for (int i = 0; i < piece.NumStaves(); ++i)
        for (Voice* v : piece.GetStaff(i)->_voices)
            for (TieGroup* t : v->_tieGroups)
                t->Update();
}

// "time on|off key velocity", "time ctl number value", "time prg program", "time text 'x'"
// in time order (messages of one time in the order they were made).
std::string Played(Piece& piece, int staff = 0, int voice = 0)
{
    MidiTrack track;
    track.EnsureAbsolute();
    PrepareForPlaying(piece);
    const std::vector<PlayOrderEntry> order = piece.BuildPlayOrder();
    Voice* v = piece.GetStaff(staff)->_voices.at(static_cast<size_t>(voice));
    v->BuildPlaybackData(track, order, piece._playSettings, false);
    track.SortByTime();
    std::ostringstream out;
    for (const MidiEvent& e : track.Events()) {
        if (!out.str().empty())
            out << ", ";
        out << e.time;
        switch (e.status & 0xF0) {
        case 0x90: out << " on " << int(e.data1) << " " << int(e.data2); break;
        case 0x80: out << " off " << int(e.data1) << " " << int(e.data2); break;
        case 0xB0: out << " ctl " << int(e.data1) << " " << int(e.data2); break;
        case 0xC0: out << " prg " << int(e.data1); break;
        default:
            if (e.status == kText)
                out << " text '" << track.Texts()[static_cast<size_t>(e.data1 * 256 + e.data2)] << "'";
            else
                out << " kind " << int(e.status);
        }
    }
    return out.str();
}

std::string Piece1(const std::string& body)
{
    return "Music\nVoice\n " + body + "\nEnd\nEnd\n";
}

}  // namespace

TEST(VoicePlayback, PlainQuartersEndTwoTicksEarly)
{
    PieceFromOxel g(Piece1("Time{4/4} 4c d e f |"));
    ASSERT_NE(g.piece, nullptr);
    EXPECT_EQ(Played(g.P()), "0 on 72 100, 958 off 72 100, 960 on 74 100, 1918 off 74 100, "
                             "1920 on 76 100, 2878 off 76 100, 2880 on 77 100, 3838 off 77 100");
}

namespace {

// A trill on a half note at 120 ticks a step: 240, 120, 120, then the upper and main
// notes again while they fit; the last note ends with the chord.
const char* const kTrill = "0 on 72 100, 238 off 72 100, 240 on 74 100, 358 off 74 100, 360 on 72 100, 478 off 72 100, 480 on 74 100, 598 off 74 100, 600 on 72 100, 718 off 72 100, 720 on 74 100, 838 off 74 100, 840 on 72 100, 958 off 72 100, 960 on 74 100, 1078 off 74 100, 1080 on 72 100, 1198 off 72 100, 1200 on 74 100, 1318 off 74 100, 1320 on 72 100, 1438 off 72 100, 1440 on 74 100, 1558 off 74 100, 1560 on 72 100, 1678 off 72 100, 1680 on 74 100, 1798 off 74 100, 1800 on 72 100, 1918 off 72 100";

struct PlayCase
{
    const char* name;
    const char* body;                       // the voice's Oxel text
    std::function<void(PieceFromOxel&)> setup;
    std::string want;
};

}  // namespace

TEST(VoicePlayback, ExactTimesAndKeys)
{
    LoadShippedChordTable();
    auto setTempo = [](PieceFromOxel& g, int tempo) {
        g.P()._playSettings.tempo = tempo;
        g.P().DeleteTempoChanges();
    };
    const PlayCase cases[] = {
        {"staccato: half the length", "Time{4/4} i . 4c d 2e |", nullptr,
         "0 on 72 100, 478 off 72 100, 960 on 74 100, 1918 off 74 100, 1920 on 76 100, 3838 off 76 100"},
        {"swing: eighths of 640 and 320", "Time{4/4} Swing 1 8c d 2e 4f |",
         [](PieceFromOxel& g) { g.P()._playSettings.swingGrade = 4; },
         "0 on 72 100, 638 off 72 100, 640 on 74 100, 958 off 74 100, 960 on 76 100, 2878 off 76 100, "
         "2880 on 77 100, 3838 off 77 100"},
        {"swing off in a bar without it", "Time{4/4} 8c d 2e 4f |",
         [](PieceFromOxel& g) { g.P()._playSettings.swingGrade = 4; },
         "0 on 72 100, 478 off 72 100, 480 on 74 100, 958 off 74 100, 960 on 76 100, 2878 off 76 100, "
         "2880 on 77 100, 3838 off 77 100"},
        {"arpeggio upwards", "Time{4/4} Arpeggio 4<ceg> 4p 2p |", nullptr,
         "0 on 55 100, 80 on 64 100, 160 on 72 100, 958 off 55 100, 958 off 64 100, 958 off 72 100"},
        {"arpeggio downwards", "Time{4/4} Arpeggio{ arrow=-1} 4<ceg> 4p 2p |", nullptr,
         "0 on 72 100, 80 on 64 100, 160 on 55 100, 958 off 72 100, 958 off 64 100, 958 off 55 100"},
        {"arpeggio switched off", "Time{4/4} Arpeggio 4<ceg> 4p 2p |",
         [](PieceFromOxel& g) { g.P()._playSettings.arpeggio = false; },
         "0 on 55 100, 0 on 64 100, 0 on 72 100, 958 off 55 100, 958 off 64 100, 958 off 72 100"},
        {"repeated tremolo", "Time{4/4} RTremolo 8 4c 4p 2p |", nullptr,
         "0 on 72 100, 336 off 72 100, 480 on 72 100, 816 off 72 100"},
        {"alternating tremolo plays its partner once", "Time{4/4} 4c e 2p |",
         [](PieceFromOxel& g) {
             dynamic_cast<SONote*>(g.Staff(0)._voices[0]->GetFirstEvent())
                 ->SetAlternatingTremolo(NoteValue(NVEighth, 0, 1, 1));
         },
         "0 on 72 100, 336 off 72 100, 480 on 76 100, 816 off 76 100"},
        {"trill over a half note", "Time{4/4} i tr 2c 2p |", nullptr,
         "TRILL"},
        {"trill with its wavy line over a half note", "Time{4/4} i tr~ 2c 2p |", nullptr, "TRILL"},
        {"turn before the beat at a slow tempo", "Time{4/4} 4p i t2 4c 2p |",
         [&](PieceFromOxel& g) {
             setTempo(g, 1000000);
             g.P()._playSettings.modernTrill = true;
         },
         "840 on 72 100, 898 off 72 100, 900 on 74 100, 958 off 74 100, 960 on 72 100, 1918 off 72 100"},
        {"turn on the beat", "Time{4/4} 4p i t2 4c 2p |",
         [&](PieceFromOxel& g) {
             setTempo(g, 1000000);
             g.P()._playSettings.modernTrill = false;
         },
         "960 on 72 100, 1018 off 72 100, 1020 on 74 100, 1078 off 74 100, 1080 on 72 100, 1918 off 72 100"},
        {"ornaments switched off", "Time{4/4} i tr 2c 2p |",
         [](PieceFromOxel& g) { g.P()._playSettings.ornaments = false; }, "0 on 72 100, 1918 off 72 100"},
        {"tie: one note", "Time{4/4} 2c~ 2c |", nullptr, "0 on 72 100, 3838 off 72 100"},
        {"tie across the bar line", "Time{4/4} 2p 2c~ | 1c |", nullptr, "1920 on 72 100, 7678 off 72 100"},
        {"chord symbols, two on one half note", "Time{4/4} C{C} 2c C{F} C{G} 2c |",
         [](PieceFromOxel& g) { g.P()._playSettings.chordSymbols = true; },
         "0 on 72 100, 0 on 48 90, 0 on 52 90, 0 on 55 90, 1918 off 72 100, 1918 off 48 90, 1918 off 52 90, "
         "1918 off 55 90, 1920 on 72 100, 1920 on 53 90, 1920 on 57 90, 1920 on 60 90, 2878 off 53 90, "
         "2878 off 57 90, 2878 off 60 90, 2879 on 55 90, 2879 on 59 90, 2879 on 62 90, 3837 off 55 90, "
         "3837 off 59 90, 3837 off 62 90, 3838 off 72 100"},
        {"chord symbols repeated on events without one", "Time{4/4} C{C} 2c 2d |",
         [](PieceFromOxel& g) {
             g.P()._playSettings.chordSymbols = true;
             g.P()._playSettings.chordRepeat = 1;
         },
         "0 on 72 100, 0 on 48 90, 0 on 52 90, 0 on 55 90, 1918 off 72 100, 1918 off 48 90, 1918 off 52 90, "
         "1918 off 55 90, 1920 on 74 100, 1920 on 48 90, 1920 on 52 90, 1920 on 55 90, 3838 off 74 100, "
         "3838 off 48 90, 3838 off 52 90, 3838 off 55 90"},
        {"chord symbols switched off", "Time{4/4} C{C} 1c |",
         [](PieceFromOxel& g) { g.P()._playSettings.chordSymbols = false; }, "0 on 72 100, 3838 off 72 100"},
        {"chord symbols and grids both played: the repeat sounds once", "Time{4/4} C{C} 2c 2d |",
         [](PieceFromOxel& g) { g.P()._playSettings.chordRepeat = 1; },
         "0 on 72 100, 0 on 48 90, 0 on 52 90, 0 on 55 90, 1918 off 72 100, 1918 off 48 90, 1918 off 52 90, "
         "1918 off 55 90, 1920 on 74 100, 1920 on 48 90, 1920 on 52 90, 1920 on 55 90, 3838 off 74 100, "
         "3838 off 48 90, 3838 off 52 90, 3838 off 55 90"},
        {"dead note on a guitar sounds 8 ticks", "Time{4/4} Head CROSS 4c Head NORMAL 4d 2p |",
         [](PieceFromOxel& g) { g.Staff(0)._midi.sound = 30; },
         "0 on 72 100, 8 off 72 100, 960 on 74 100, 1918 off 74 100"},
        {"cross head on a piano is no dead note", "Time{4/4} Head CROSS 4c 4p 2p |", nullptr,
         "0 on 72 100, 958 off 72 100"},
        {"repeats unrolled", "Time{4/4} 1c |: 1d :| 1e |", nullptr,
         "0 on 72 100, 3838 off 72 100, 3840 on 74 100, 7678 off 74 100, 7680 on 74 100, 11518 off 74 100, "
         "11520 on 76 100, 15358 off 76 100"},
        {"repeats not played", "Time{4/4} 1c |: 1d :| 1e |",
         [](PieceFromOxel& g) { g.P()._playSettings.playRepeats = false; },
         "0 on 72 100, 3838 off 72 100, 3840 on 74 100, 7678 off 74 100, 7680 on 76 100, 11518 off 76 100"},
        {"dynamics last, accents do not", "Time{4/4} Dyn{p} 4c d Dyn{ff} e i > f |", nullptr,
         "0 on 72 42, 958 off 72 42, 960 on 74 42, 1918 off 74 42, 1920 on 76 98, 2878 off 76 98, "
         "2880 on 77 127, 3838 off 77 127"},
        {"dynamics switched off", "Time{4/4} Dyn{p} 4c i > d 2p |",
         [](PieceFromOxel& g) { g.P()._playSettings.dynamics = false; },
         "0 on 72 100, 958 off 72 100, 960 on 74 100, 1918 off 74 100"},
        {"bar repeat copies the bar before", "Time{4/4} 2c d | Repeatbar |", nullptr,
         "0 on 72 100, 1918 off 72 100, 1920 on 74 100, 3838 off 74 100, 3840 on 72 100, 5758 off 72 100, "
         "5760 on 74 100, 7678 off 74 100"},
        {"bar repeat at the start sounds nothing", "Time{4/4} Repeatbar | 1c |", nullptr,
         "3840 on 72 100, 7678 off 72 100"},
        {"program, bank and volume of an event", "Time{4/4} Midiprogram 5 Midibank 2 4c Midivolume 50 d 2e |",
         nullptr,
         "0 ctl 0 2, 1 prg 5, 2 on 72 100, 960 off 72 100, 960 on 74 50, 1918 off 74 50, 1920 on 76 50, "
         "3838 off 76 50"},
        {"transposition of -36 is raised to -24", "Time{4/4} 1c |",
         [](PieceFromOxel& g) { g.Staff(0)._midi.shift = 220; }, "0 on 48 100, 3838 off 48 100"},
        {"transposition of -35 stays", "Time{4/4} 1c |", [](PieceFromOxel& g) { g.Staff(0)._midi.shift = 221; },
         "0 on 37 100, 3838 off 37 100"},
        {"sustain pedal", "Time{4/4} S{Ped} 2c S{*} 2d |", nullptr,
         "0 ctl 64 127, 0 on 72 100, 1918 off 72 100, 1920 ctl 64 0, 1920 on 74 100, 3838 off 74 100"},
    };
    for (const PlayCase& c : cases) {
        PieceFromOxel g(Piece1(c.body));
        ASSERT_NE(g.piece, nullptr) << c.name;
        if (c.setup)
            c.setup(g);
        EXPECT_EQ(Played(g.P()), c.want == "TRILL" ? std::string(kTrill) : c.want) << c.name;
        EXPECT_TRUE(g.recording.boxes.empty()) << c.name;
    }
}

namespace {

std::string Staves(int n)
{
    std::string text = "Music\n";
    for (int i = 0; i < n; ++i)
        text += "Staff{name=\"S" + std::to_string(i) + "\"}\n";
    for (int i = 0; i < n; ++i)
        text += "Voice\n Time{4/4} 1c |\nEnd\n";
    return text + "End\n";
}

std::vector<int> TrackChannels(const MidiSong& song)
{
    std::vector<int> channels;
    for (int i = 1; i < song.NumTracks(); ++i)
        channels.push_back(song.GetTrack(i)->GetChannel());
    return channels;
}

}  // namespace

// A trill with its wavy line (as the MusicXML import makes it of a trill mark with a
// wavy line) is played as the trill sign alone is, also over the notes it is tied on to.
TEST(VoicePlayback, ATrillWithItsWavyLinePlaysAsTheTrill)
{
    struct Case
    {
        const char* wave;
        const char* sign;
    };
    for (const Case& c : {Case{"Time{4/4} i tr~ 2c 2p |", "Time{4/4} i tr 2c 2p |"},
                          Case{"Time{4/4} i tr~ 2c~ | 1c |", "Time{4/4} i tr 2c~ | 1c |"},
                          Case{"Time{4/4} i t&~ 1c |", "Time{4/4} i t& 1c |"}}) {
        PieceFromOxel wave(Piece1(c.wave));
        PieceFromOxel sign(Piece1(c.sign));
        ASSERT_NE(wave.piece, nullptr) << c.wave;
        ASSERT_NE(sign.piece, nullptr) << c.sign;
        const std::string played = Played(wave.P());
        EXPECT_EQ(played, Played(sign.P())) << c.wave;
        // Not the one held note that the wave alone would give.
        EXPECT_GT(std::count(played.begin(), played.end(), 'n'), 8) << played;
    }
}

TEST(PieceMidiTracks, ConductorTrackAndOneTrackPerStaff)
{
    PieceFromOxel g(Staves(2));
    ASSERT_NE(g.piece, nullptr);
    g.P()._midiChannels = 2;
    g.P().ClearUpdateFlags(32);
    PrepareForPlaying(g.P());
    MidiSong song;
    ASSERT_EQ(g.P().BuildMidiTracks(song, true, true), 0);
    EXPECT_TRUE(g.P()._midiTracksValid);
    ASSERT_EQ(song.NumTracks(), 3);
    EXPECT_TRUE(song.GetTrack(0)->IsConductor());
    EXPECT_EQ(TrackChannels(song), (std::vector<int>{0, 1}));
    EXPECT_EQ(song.GetTrack(2)->GetName(), "S1");
    EXPECT_EQ(g.Staff(1)._midi.channel, 1);

    MidiTrack& conductor = *song.GetTrack(0);
    conductor.EnsureAbsolute();
    const std::vector<MidiEvent> want = {
        {0, kTimeSignature, 4, 2, 0}, {0, kKeySignature, 0, 0, 0}, {0, kTempoChange, 0x07, 0xA1, 0x20},
        {0, kBarMarker, 255, 0, 0},   {0, kBeat, 1, 0, 1},         {960, kBeat, 2, 0, 1},
        {1920, kBeat, 3, 0, 1},       {2880, kBeat, 4, 0, 1},       {3840, kEndMarker, 0, 0, 0},
    };
    EXPECT_EQ(conductor.Events(), want);

    // Each staff's track holds its notes on its channel, in delta times.
    const MidiTrack& second = *song.GetTrack(2);
    EXPECT_TRUE(second.IsDeltaMode());
    ASSERT_GE(second.NumEvents(), 2);
    EXPECT_EQ(second.Events()[0].status, 0x91);
    EXPECT_EQ(second.LastTime(), 3838);
}

TEST(PieceMidiTracks, ChannelsByMode)
{
    struct Case
    {
        const char* name;
        int staves;
        int mode;
        std::function<void(PieceFromOxel&)> setup;
        std::vector<int> channels;
    };
    std::vector<int> sixteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {"per staff: channel 9 is left out, the sixteenth staff shares the last track", 16, 2, nullptr, sixteen},
        {"per program: the same program shares its channel", 3, 1,
         [](PieceFromOxel& g) {
             g.Staff(0)._midi.sound = 40;
             g.Staff(1)._midi.sound = 40;
             g.Staff(2)._midi.sound = 0;
         },
         {0, 0, 1}},
        {"a drum staff plays on channel 9 in every mode", 2, 2,
         [](PieceFromOxel& g) { g.Staff(0)._midi.channel = 9; }, {9, 0}},
        {"per voice", 2, 3, nullptr, {0, 1}},
    };
    for (const Case& c : cases) {
        PieceFromOxel g(Staves(c.staves));
        ASSERT_NE(g.piece, nullptr) << c.name;
        g.P()._midiChannels = static_cast<signed char>(c.mode);
        g.P().ClearUpdateFlags(32);
        if (c.setup)
            c.setup(g);
        MidiSong song;
        g.P().BuildMidiTracks(song, false, true);
        EXPECT_EQ(TrackChannels(song), c.channels) << c.name;
    }
}

TEST(PieceMidiTracks, WaitingForFormattingBuildsNothing)
{
    PieceFromOxel g(Staves(1));
    ASSERT_NE(g.piece, nullptr);
    g.P().SetUpdateFlags(32);
    MidiSong song;
    song.AddTrack();
    EXPECT_NE(g.P().BuildMidiTracks(song, true, true), 0);
    EXPECT_EQ(song.NumTracks(), 1);
    // Without markers the conductor holds the signatures and the tempo only.
    g.P().ClearUpdateFlags(32);
    EXPECT_EQ(g.P().BuildMidiTracks(song, false, true), 0);
    EXPECT_EQ(song.GetTrack(0)->NumEvents(), 3);
}

// On a single-line percussion staff the instruments' keys are what plays,
// untransposed: behind the display head of a chord on the line, and every head
// of a chord read or imported without one (an imported triangle was silent).
TEST(VoicePlayback, SingleLinePercussionPlaysItsSoundingHeads)
{
    PieceFromOxel g("Music\nStaff{type=singleline channel=10}\nVoice\n Time{4/4} 4< Note{81 vel=100}> 4p "
                    "2< Note{35 vel=90} Note{57 vel=80}> |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    ASSERT_TRUE(g.recording.boxes.empty()) << g.recording.boxes[0];
    const std::string played = Played(g.P());
    for (const char* on : {"0 on 81 ", "1920 on 35 ", "1920 on 57 "})
        EXPECT_NE(played.find(on), std::string::npos) << on << " in " << played;
}
