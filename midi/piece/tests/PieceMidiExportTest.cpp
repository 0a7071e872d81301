// PieceMidiExportTest.cpp: pieces read from Oxel, exported as MIDI files and read back:
// exact ticks, keys and velocities of the notes, the conductor's tempos, the channels.
#include "document/tests/PieceOxelFixture.h"

#include "document/Drummap.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "time on|off key velocity" of one track of a song, in the track's order.
std::string TrackNotes(const MidiTrack& track)
{
    std::ostringstream out;
    int time = 0;
    for (const MidiEvent& e : track.Events()) {
        time = track.IsDeltaMode() ? time + e.time : e.time;
        const int type = e.status & 0xF0;
        if (type != 0x80 && type != 0x90)
            continue;
        if (!out.str().empty())
            out << ", ";
        out << time << (e.IsNoteOn() ? " on " : " off ") << int(e.data1);
        if (e.IsNoteOn())
            out << " " << int(e.data2);
    }
    return out.str();
}

// "time bpm" of every tempo change of the conductor track.
std::string Tempos(const MidiTrack& conductor)
{
    std::ostringstream out;
    int time = 0;
    for (const MidiEvent& e : conductor.Events()) {
        time = conductor.IsDeltaMode() ? time + e.time : e.time;
        if (e.status != kTempoChange)
            continue;
        const int us = (e.data1 << 16) | (e.data2 << 8) | e.data3;
        if (!out.str().empty())
            out << ", ";
        out << time << " " << (60000000 + us / 2) / us;
    }
    return out.str();
}

struct ExportCase
{
    const char* name;
    std::string oxel;
    std::function<void(PieceFromOxel&)> setup;
    int track;          // the song track whose notes are compared (1: the first after the conductor)
    std::string notes;
    int channel;
};

std::string OneVoice(const std::string& staff, const std::string& body, const std::string& sets = "")
{
    return "Music\n" + sets + staff + "Voice\n " + body + "\nEnd\nEnd\n";
}

void MakeDrumMapStaff(PieceFromOxel& g)
{
    g.Staff(0)._midi.channel = 9;
    g.Staff(0)._type = 2;
    g.Staff(0)._pDrummap = std::make_unique<Drummap>();
    g.Staff(0)._pDrummap->MakeGMStandard();
}

}  // namespace

TEST(PieceMidiExport, NotesComeBackFromTheFileWithExactTicksKeysAndVelocities)
{
    const ExportCase cases[] = {
        {"plain quarters", OneVoice("", "Time{4/4} 4c d e f |"), nullptr, 1,
         "0 on 72 100, 958 off 72, 960 on 74 100, 1918 off 74, 1920 on 76 100, 2878 off 76, 2880 on 77 100, 3838 off 77", 0},
        {"ties join notes across the bar line", OneVoice("", "Time{4/4} 2p 2c~ | 2c~ 2c |"), nullptr, 1,
         "1920 on 72 100, 7678 off 72", 0},
        {"a triplet of eighths shares a quarter", OneVoice("", "Time{2/4} 8Tuplet{3:2} c d e EndTuplet 4f |"), nullptr, 1,
         "0 on 72 100, 318 off 72, 320 on 74 100, 638 off 74, 640 on 76 100, 958 off 76, 960 on 77 100, 1918 off 77", 0},
        {"repeats and voltas are unrolled", OneVoice("", "Time{4/4} 1c |: 1d | Volta{\"1.\"} 1e EndVolta :| Volta{\"2.\"} 1f EndVolta |"),
         nullptr, 1,
         "0 on 72 100, 3838 off 72, 3840 on 74 100, 7678 off 74, 7680 on 76 100, 11518 off 76, "
         "11520 on 74 100, 15358 off 74, 15360 on 77 100, 19198 off 77", 0},
        {"a volta in the repeat's first bar plays once per pass",
         OneVoice("", "Time{4/4} |: Volta{\"1.\"} 1c EndVolta :| Volta{\"2.\"} 1d EndVolta |"), nullptr, 1,
         "0 on 72 100, 3838 off 72, 3840 on 74 100, 7678 off 74", 0},
        {"a grace note before the beat", OneVoice("", "Time{4/4} 4c Grace{8d} 4e 2p |"), nullptr, 1,
         "0 on 72 100, 840 on 74 100, 958 off 72, 958 off 74, 960 on 76 100, 1918 off 76", 0},
        {"dynamics set velocities", OneVoice("", "Time{4/4} Dyn{p} 2c Dyn{ff} 2d |"), nullptr, 1,
         "0 on 72 42, 1918 off 72, 1920 on 74 98, 3838 off 74", 0},
        {"a transposing staff sounds a whole tone lower", OneVoice("Staff{name=\"Cl\"}\n", "Time{4/4} 1d |"),
         [](PieceFromOxel& g) { g.Staff(0)._midi.shift = static_cast<unsigned char>(-2); }, 1,
         "0 on 72 100, 3838 off 72", 0},
        {"a drum-map staff plays the map's keys on channel 9", OneVoice("", "Time{4/4} 4c d e f |"),
         MakeDrumMapStaff, 1,
         "0 on 38 100, 958 off 38, 960 on 47 100, 1918 off 47, 1920 on 48 100, 2878 off 48, 2880 on 50 100, 3838 off 50", 9},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        PieceFromOxel g(c.oxel);
        ASSERT_NE(g.piece, nullptr);
        if (c.setup)
            c.setup(g);
        TempFolder folder;
        std::string error;
        ASSERT_TRUE(ExportPieceAsMidiFile(g.P(), folder / "out.mid", 1, 960, &error)) << error;
        MidiSong song;
        ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
        ASSERT_GT(song.NumTracks(), c.track);
        EXPECT_EQ(TrackNotes(*song.GetTrack(c.track)), c.notes);
        EXPECT_EQ(song.GetTrack(c.track)->GetChannel(), c.channel);
    }
}

TEST(PieceMidiExport, TempoChangesPlayInEveryPassOfARepeat)
{
    // 120 at the start, 60 from the second bar on; the first two bars repeated: the start
    // tempo comes back at the jump, the change sounds in both passes.
    PieceFromOxel g(OneVoice("", "Time{4/4} |: 1c | 1d :| 1e |", "Set tempo 120\nSet tempochanges 1.0:60\n"));
    ASSERT_NE(g.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(g.P(), folder / "out.mid", 1, 960, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
    EXPECT_EQ(song.GetTempo(), 500000);
    EXPECT_EQ(Tempos(*song.GetTrack(0)), "0 120, 3840 60, 7680 120, 11520 60");
    EXPECT_EQ(TrackNotes(*song.GetTrack(1)), "0 on 72 100, 3838 off 72, 3840 on 74 100, 7678 off 74, 7680 on 72 100, 11518 off 72, "
              "11520 on 74 100, 15358 off 74, 15360 on 76 100, 19198 off 76");
}

TEST(PieceMidiExport, FormatZeroAndAnotherResolutionKeepTheNotes)
{
    PieceFromOxel g("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{3/4} 4c d e |\nEnd\nVoice\n Time{3/4} 2.c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    ASSERT_EQ(g.P().NumStaves(), 2);
    g.P()._midiChannels = 2;
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(g.P(), folder / "zero.mid", 0, 480, &error)) << error;
    MidiFile file;
    ASSERT_TRUE(file.OpenRead(folder / "zero.mid", &error)) << error;
    EXPECT_EQ(file.GetFormat(), 0);
    EXPECT_EQ(file.GetDivision(), 480);
    MidiSong song;
    ASSERT_TRUE(file.ReadSong(song, &error)) << error;
    ASSERT_EQ(song.NumTracks(), 3);
    EXPECT_EQ(TrackNotes(*song.GetTrack(1)), "0 on 72 100, 958 off 72, 960 on 74 100, 1918 off 74, 1920 on 76 100, 2878 off 76");
    EXPECT_EQ(song.GetTrack(2)->GetChannel(), 1);
    EXPECT_EQ(TrackNotes(*song.GetTrack(2)), "0 on 72 100, 2878 off 72");
    // A format-0 file holds messages and tempos only: no names (the reader names the
    // tracks after their programs), no signatures.
    EXPECT_EQ(song.GetTrack(1)->GetName(), "Piano");
    EXPECT_FALSE(song.MeterFound());
}

TEST(PieceMidiExport, EachMeterChangeGivesItsTimeSignatureAndTheFirstBarsComesOnce)
{
    struct Case
    {
        const char* music;
        const char* signatures;   // "time num/exponent" of the conductor's time signatures
    };
    // A meter written before a bar line is the meter of the bar that line opens.
    const Case cases[] = {
        {"Time{4/4} 1c Time{3/4} | 2.d |", "0 4/2, 3840 3/2"},
        {"Time{6/8} 2.c | 2.d Time{2/2} | 1e |", "0 6/3, 5760 2/1"},
        {"Time{3/4} 2.c Time{3/4} | 2.d |", "0 3/2"},
        // After the bar line it belongs to the bar after the next one: here none, so one meter.
        {"Time{4/4} 1c | Time{3/4} 2.d |", "0 4/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        PieceFromOxel g(OneVoice("", c.music));
        ASSERT_NE(g.piece, nullptr);
        MidiSong song;
        std::string error;
        ASSERT_TRUE(BuildPieceSong(g.P(), song, false, &error)) << error;
        const MidiTrack& conductor = *song.GetTrack(0);
        std::ostringstream out;
        int time = 0;
        for (const MidiEvent& e : conductor.Events()) {
            time = conductor.IsDeltaMode() ? time + e.time : e.time;
            if (e.status == kTimeSignature)
                out << (out.str().empty() ? "" : ", ") << time << " " << int(e.data1) << "/" << int(e.data2);
        }
        EXPECT_EQ(out.str(), c.signatures);
    }
}

TEST(PieceMidiExport, ATempoChangeIsWrittenAtItsBarWhateverMarkersTheSongHolds)
{
    // Bar 5 (index 4) of 4/4 starts at 4 x 3840 ticks.
    PieceFromOxel g("Music\nSet tempo 100\nSet tempochanges 4.0:60\nVoice\n Time{4/4} 1c | 1d | 1e | 1f | 1g | 1a |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    for (const bool markers : {false, true})
        for (const int format : {0, 1}) {
            SCOPED_TRACE(std::string(markers ? "with" : "without") + " bar and beat markers, format " +
                         std::to_string(format));
            MidiSong song;
            std::string error;
            ASSERT_TRUE(BuildPieceSong(g.P(), song, markers, &error)) << error;
            TempFolder folder;
            ASSERT_TRUE(SaveSongAsMidiFile(song, folder / "tempo.mid", format, 960, &error)) << error;
            MidiSong back;
            ASSERT_TRUE(LoadMidiFileIntoSong(back, folder / "tempo.mid", &error)) << error;
            std::vector<std::pair<int, int>> tempos;   // time, beats per minute
            const MidiTrack& conductor = *back.GetTrack(0);
            int time = 0;
            for (const MidiEvent& e : conductor.Events()) {
                time = conductor.IsDeltaMode() ? time + e.time : e.time;
                if (e.status == kTempoChange)
                    tempos.emplace_back(time, 60000000 / ((e.data1 << 16) | (e.data2 << 8) | e.data3));
            }
            EXPECT_EQ(tempos, (std::vector<std::pair<int, int>>{{0, 100}, {4 * 3840, 60}}));
        }
}
