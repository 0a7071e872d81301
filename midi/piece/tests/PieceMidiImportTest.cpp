// PieceMidiImportTest.cpp: MIDI files made into pieces: a piece exported and imported
// again plays the same notes; meters, keys and tempos come back; the MIDI files of
// the corpus import without a crash into pieces that hold their notes.
#include "document/tests/PieceOxelFixture.h"

#include "core/app/App.h"

#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/oxel/document/DocWriter.h"
#include "layout/shapes/ExtraRects.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"
#include "midi/piece/PieceMidiImport.h"
#include "notation/EventLyrics.h"
#include "text/MBarText.h"
#include "voices/Event.h"
#include "voices/Voice.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// "time on key" of the note-ons of one track.
std::string ImportedNotes(const MidiTrack& track)
{
    std::ostringstream out;
    int time = 0;
    for (const MidiEvent& e : track.Events()) {
        time = track.IsDeltaMode() ? time + e.time : e.time;
        if (!e.IsNoteOn())
            continue;
        if (!out.str().empty())
            out << ", ";
        out << time << " " << int(e.data1);
    }
    return out.str();
}

std::string ExportedNotes(Piece& piece, int track, std::string* tempos = nullptr)
{
    TempFolder folder;
    std::string error;
    EXPECT_TRUE(ExportPieceAsMidiFile(piece, folder / "x.mid", 1, 960, &error)) << error;
    MidiSong song;
    EXPECT_TRUE(LoadMidiFileIntoSong(song, folder / "x.mid", &error)) << error;
    if (tempos)
        *tempos = std::to_string((60000000 + song.GetTempo() / 2) / song.GetTempo());
    return song.NumTracks() > track ? ImportedNotes(*song.GetTrack(track)) : std::string("no track");
}

struct RoundTrip
{
    const char* name;
    std::string oxel;
};

}  // namespace

TEST(PieceMidiImport, AnExportedPieceComesBackWithTheSameNotes)
{
    const RoundTrip cases[] = {
        {"quarters and a half", "Music\nVoice\n Time{4/4} 4c d e f | 2g 4a h | 1c |\nEnd\nEnd\n"},
        {"rests and ties", "Music\nVoice\n Time{4/4} 4c p 2d~ | 4d 4p 2e |\nEnd\nEnd\n"},
        {"3/4 with dotted values", "Music\nVoice\n Time{3/4} 4.c 8d 4e | 2.f |\nEnd\nEnd\n"},
        {"accidentals in a bar", "Music\nVoice\n Time{4/4} 4#c c d bd | 4e #f g 4p |\nEnd\nEnd\n"},
        {"chords", "Music\nVoice\n Time{4/4} 2<ceg> <dfa> | 1<ceg> |\nEnd\nEnd\n"},
        {"a key with sharps", "Music\nVoice\n Key2 Time{4/4} 4d e f g | a h c d |\nEnd\nEnd\n"},
        {"a meter change", "Music\nVoice\n Time{4/4} 1c Time{3/4} | 2.d | 4e f g |\nEnd\nEnd\n"},
        {"a key change", "Music\nVoice\n Time{3/4} 4c e g Key-3 | 4e a h | 2.c |\nEnd\nEnd\n"},
        {"two staves", "Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 4c d e f |\nEnd\nVoice\n $F Time{4/4} 1c |\nEnd\nEnd\n"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        PieceFromOxel source(c.oxel);
        ASSERT_NE(source.piece, nullptr);
        TempFolder folder;
        std::string error;
        ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "out.mid", 1, 960, &error)) << error;
        MidiSong song;
        ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
        PrepareSongForImport(song);
        MidiImportOptions options;
        std::string oxel;
        ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
        PieceFromOxel imported(oxel);
        ASSERT_NE(imported.piece, nullptr) << oxel;
        EXPECT_EQ(imported.P().NumStaves(), source.P().NumStaves()) << oxel;
        for (int t = 1; t <= source.P().NumStaves(); ++t)
            EXPECT_EQ(ExportedNotes(imported.P(), t), ExportedNotes(source.P(), t)) << oxel;
        // The same bars, with their meters and keys where the source has them.
        ASSERT_EQ(imported.P().NumBars(), source.P().NumBars()) << oxel;
        for (int b = 0; b < source.P().NumBars(); ++b) {
            EXPECT_EQ(imported.P().GetMeter(b).ToString(), source.P().GetMeter(b).ToString()) << b << "\n" << oxel;
            EXPECT_EQ(imported.P().GetKey(b).Value(), source.P().GetKey(b).Value()) << b << "\n" << oxel;
        }
    }
}

TEST(PieceMidiImport, TempoNamesAndChannelsComeWithTheStaves)
{
    PieceFromOxel source("Music\nSet tempo 90\nStaff{name=\"Flute\"}\nVoice\n Time{2/4} 4c d | e f |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    source.Staff(0)._midi.channel = 3;
    source.Staff(0)._midi.sound = 73;
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "out.mid", 1, 960, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
    PrepareSongForImport(song);
    MidiImportOptions options;
    std::string oxel;
    ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
    PieceFromOxel imported(oxel);
    ASSERT_NE(imported.piece, nullptr) << oxel;
    EXPECT_EQ(imported.Staff(0)._name, "Flute");
    EXPECT_EQ(imported.Staff(0)._midi.channel, song.GetTrack(1)->GetChannel());
    EXPECT_EQ(imported.Staff(0)._midi.sound, 73);
    std::string tempo;
    ExportedNotes(imported.P(), 1, &tempo);
    EXPECT_EQ(tempo, "90");
    EXPECT_NE(oxel.find("Time{2/4}"), std::string::npos) << oxel;
}

namespace {

// The texts of the bar's system texts, " | " between them.
std::string ImportedBarTexts(Piece& piece, int bar)
{
    std::string out;
    for (const MasterbarAddition* a : piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_additions)
        if (const auto* text = dynamic_cast<const MBarText*>(a))
            out += (out.empty() ? "" : " | ") + text->GetMarkupText();
    return out;
}

}  // namespace

TEST(PieceMidiImport, TempoMarksAsAskedTheUnnamedTracksNamesAsSubtitleAndAFinalBarline)
{
    PieceFromOxel source("Music\nSet tempo 90\nSet tempochanges 2.0:60,3.480:72\nVoice\n Time{2/4} 4c d | e f | g a | h c | 2d |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "out.mid", 1, 960, &error)) << error;
    const struct
    {
        const char* name;
        bool metronomeMarks;
        std::vector<std::string> trackNames;
        std::vector<std::string> barTexts;   // bars 0 to 3
        const char* subtitle;                // null: none
    } cases[] = {
        {"marks at the start and at a bar's start, not inside a bar", true, {"Song", "(c) 2026"},
         {"\\note{4} = 90", "", "\\note{4} = 60", ""}, "Song\\\\(c) 2026\\\\"},
        {"no marks asked for", false, {}, {"", "", "", ""}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
        PrepareSongForImport(song);
        for (const std::string& name : c.trackNames)
            song.AddTrackName(name);
        MidiImportOptions options;
        options.metronomeMarks = c.metronomeMarks;
        std::string oxel;
        ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
        PieceFromOxel imported(oxel);
        ASSERT_NE(imported.piece, nullptr) << oxel;
        for (int bar = 0; bar < 4; ++bar)
            EXPECT_EQ(ImportedBarTexts(imported.P(), bar), c.barTexts[static_cast<size_t>(bar)]) << bar << "\n" << oxel;
        // The tempos play as before, marks or not.
        std::string tempo;
        ExportedNotes(imported.P(), 1, &tempo);
        EXPECT_EQ(tempo, "90");
        EXPECT_EQ(imported.P().GetTempoAtBar(2), 1000000);
        EXPECT_EQ(imported.P().GetBarList().GetEndBar()->_barlineType, 3) << oxel;
        const TextObject* subtitle = imported.P()._header.text[1];
        if (c.subtitle) {
            ASSERT_NE(subtitle, nullptr) << oxel;
            EXPECT_EQ(subtitle->GetMarkupText(), c.subtitle);
        } else {
            EXPECT_TRUE(!subtitle || subtitle->GetMarkupText().empty()) << oxel;
        }
    }
}

TEST(PieceMidiImport, MetersAndKeysOfTheConductorTrackBecomeBarsWithDoubleBarlinesWhereTheyChange)
{
    // One quarter note on every beat of the bars a case's conductor describes.
    struct Signature
    {
        int time;
        uint8_t status, data1, data2;
    };
    const struct
    {
        const char* name;
        std::vector<Signature> conductor;   // after 4/4 and no accidentals at the start
        int quarters;
        std::vector<std::string> meters;    // per bar
        std::vector<int> keys;              // per bar
        std::vector<int> barlines;          // per bar: the barline type after it
    } cases[] = {
        {"of two meters at one time the later counts",
         {{3840, kTimeSignature, 3, 2}, {3840, kTimeSignature, 2, 2}}, 6, {"4/4", "2/4"}, {0, 0}, {1, 3}},
        {"a meter of wholes above 4 becomes 4/4; an unchanged meter draws no double barline",
         {{3840, kTimeSignature, 6, 0}}, 8, {"4/4", "4/4"}, {0, 0}, {0, 3}},
        {"a key said again changes nothing; a new key has a double barline before it",
         {{3840, kKeySignature, 0, 0}, {7680, kKeySignature, 2, 0}}, 12, {"4/4", "4/4", "4/4"}, {0, 0, 2}, {0, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        MidiTrack& conductor = song.InsertConductorTrack();
        conductor.EnsureAbsolute();
        conductor.AddEvent({0, kTimeSignature, 4, 2, 0});
        conductor.AddEvent({0, kKeySignature, 0, 0, 0});
        for (const Signature& e : c.conductor)
            conductor.AddEvent({e.time, e.status, e.data1, e.data2, 0});
        conductor.Normalize();
        Meter common;
        common.SetSimple(4, 4);
        song.SetMeter(common);
        song.SetMeterFound(true);
        MidiTrack& track = song.AddTrack();
        track.EnsureAbsolute();
        for (int q = 0; q < c.quarters; ++q) {
            track.AddEvent({q * 960, 0x90, 60, 90, 0});
            track.AddEvent({q * 960 + 900, 0x80, 60, 0, 0});
        }
        track.Normalize();
        MidiImportOptions options;
        std::string oxel, error;
        ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
        PieceFromOxel imported(oxel);
        ASSERT_NE(imported.piece, nullptr) << oxel;
        std::vector<std::string> meters;
        std::vector<int> keys, barlines;
        for (int b = 0; b < imported.P().NumBars(); ++b) {
            meters.push_back(imported.P().GetMeter(b).ToString());
            keys.push_back(imported.P().GetKey(b).Value());
            barlines.push_back(b + 1 < imported.P().NumBars()
                                   ? imported.P().GetBarList().GetBar(static_cast<unsigned>(b + 1))->_barlineType
                                   : imported.P().GetBarList().GetEndBar()->_barlineType);
        }
        EXPECT_EQ(meters, c.meters) << oxel;
        EXPECT_EQ(keys, c.keys) << oxel;
        EXPECT_EQ(barlines, c.barlines) << oxel;
    }
}

TEST(PieceMidiImport, EachStaffGetsTheClefItsRangeReadsBestIn)
{
    const struct
    {
        const char* name;
        std::vector<int> keys;   // one quarter each
        int clef;
        int firstSounding;       // the first note sounds again as written
    } cases[] = {
        {"around middle c: treble", {60, 64, 67, 72}, 1, 60},
        {"nothing above b below the bass staff: bass an octave lower", {28, 35, 40, 47}, 11, 28},
        {"one step higher than that: bass", {28, 35, 40, 48}, 2, 28},
        {"below middle c: bass", {48, 52, 55, 59}, 2, 48},
        {"up to e with a low note: bass", {50, 55, 64, 56}, 2, 50},
        {"high mean over a low start: treble", {55, 67, 72, 76}, 1, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        MidiTrack& conductor = song.InsertConductorTrack();
        conductor.EnsureAbsolute();
        conductor.AddEvent({0, kTimeSignature, 4, 2, 0});
        conductor.Normalize();
        MidiTrack& track = song.AddTrack();
        track.EnsureAbsolute();
        for (size_t q = 0; q < c.keys.size(); ++q) {
            const int time = static_cast<int>(q) * 960;
            track.AddEvent({time, 0x90, static_cast<uint8_t>(c.keys[q]), 90, 0});
            track.AddEvent({time + 900, 0x80, static_cast<uint8_t>(c.keys[q]), 0, 0});
        }
        track.Normalize();
        MidiImportOptions options;
        std::string oxel, error;
        ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
        PieceFromOxel imported(oxel);
        ASSERT_NE(imported.piece, nullptr) << oxel;
        EXPECT_EQ(imported.Staff(0)._startClef.Kind(), c.clef) << oxel;
        const std::string notes = ExportedNotes(imported.P(), 1);
        EXPECT_EQ(notes.substr(0, notes.find(',')), "0 " + std::to_string(c.firstSounding)) << oxel;
    }
}

TEST(PieceMidiImport, TheFilesLyricsBecomeTheSyllablesOfTheirNotes)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<int, std::string>> lyrics;   // time, text (channel 0)
        std::vector<std::string> syllables;                // of the four notes, as markup, lines joined by "/"
    } cases[] = {
        {"words end with a blank: a syllable without one joins the next",
         {{0, "Hel"}, {960, "lo "}, {1920, "big "}, {2880, "world "}}, {"Hel-", "lo", "big", "world"}},
        {"no blanks anywhere: each text is a word of its own, signs of the list kept as text; two on one note",
         {{10, "{a}"}, {950, "b-c"}, {2500, "d"}, {2900, "e"}}, {"\\{a\\}", "b\\-c", "", "d/e"}},
    };
    // Each case as the song holds it, and written to a file and read back.
    for (size_t i = 0; i < 2 * std::size(cases); ++i) {
        const auto& c = cases[i / 2];
        const bool throughAFile = i % 2 == 1;
        SCOPED_TRACE(std::string(c.name) + (throughAFile ? ", written to a file and read back" : ""));
        MidiSong song;
        MidiTrack& conductor = song.InsertConductorTrack();
        conductor.EnsureAbsolute();
        conductor.AddEvent({0, kTimeSignature, 4, 2, 0});
        conductor.Normalize();
        MidiTrack& track = song.AddTrack();
        track.EnsureAbsolute();
        for (int q = 0; q < 4; ++q) {
            track.AddEvent({q * 960, 0x90, static_cast<uint8_t>(60 + q), 90, 0});
            track.AddEvent({q * 960 + 900, 0x80, static_cast<uint8_t>(60 + q), 0, 0});
        }
        for (const auto& [time, text] : c.lyrics)
            track.AddText(time, text, 0);
        // A lyric of another channel is not this track's (a file keeps no channel for it).
        if (!throughAFile)
            track.AddText(960, "other", 5);
        track.Normalize();
        if (throughAFile) {
            TempFolder folder;
            std::string error;
            ASSERT_TRUE(SaveSongAsMidiFile(song, folder / "lyrics.mid", 1, 960, &error)) << error;
            song.Clear();
            ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "lyrics.mid", &error)) << error;
            PrepareSongForImport(song);
        }
        MidiImportOptions options;
        std::string oxel, error;
        ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
        PieceFromOxel imported(oxel);
        ASSERT_NE(imported.piece, nullptr) << oxel;
        // The syllables of the notes (rests have none).
        std::vector<std::string> syllables;
        for (const Event* e = imported.Staff(0)._voices.front()->GetFirstEvent(); e; e = e->_next) {
            if (e->IsRest())
                continue;
            std::string lines;
            for (int i = 0; e->_pLyrics && i < e->_pLyrics->GetCount(); ++i)
                lines += (i > 0 ? "/" : "") + e->_pLyrics->LineToText(i);
            syllables.push_back(lines);
        }
        EXPECT_EQ(syllables, c.syllables) << oxel;
    }
}

TEST(PieceMidiImport, ABarLimitAndSkippedTracksAreHonoured)
{
    PieceFromOxel source("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e |\nEnd\nVoice\n Time{4/4} 1c | 1d | 1e |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "out.mid", 1, 960, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
    PrepareSongForImport(song);
    MidiImportOptions options;
    options.barCount = 2;
    options.tracks.resize(static_cast<size_t>(song.NumTracks()));
    options.tracks[2].skip = true;
    std::string oxel;
    ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
    PieceFromOxel imported(oxel);
    ASSERT_NE(imported.piece, nullptr) << oxel;
    EXPECT_EQ(imported.P().NumStaves(), 1);
    EXPECT_EQ(imported.P().NumBars(), 2) << oxel;
}

TEST(PieceMidiImport, ASplitTrackBecomesAnUpperAndALowerStaff)
{
    PieceFromOxel source("Music\nVoice\n Time{4/4} 4c \\c /c \\c |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "out.mid", 1, 960, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "out.mid", &error)) << error;
    PrepareSongForImport(song);
    const std::string all = ImportedNotes(*song.GetTrack(1));
    MidiImportOptions options;
    options.splitTrack = 1;
    options.splitKey = 72;
    std::string oxel;
    ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
    PieceFromOxel imported(oxel);
    ASSERT_NE(imported.piece, nullptr) << oxel;
    ASSERT_EQ(imported.P().NumStaves(), 2) << oxel;
    const std::string upper = ExportedNotes(imported.P(), 1), lower = ExportedNotes(imported.P(), 2);
    EXPECT_EQ(upper.find(" 60"), std::string::npos) << upper;
    EXPECT_NE(lower.find(" 60"), std::string::npos) << lower;
    EXPECT_NE(upper.find(" 72"), std::string::npos) << upper << " / all: " << all;
}

TEST(PieceMidiImport, APianoRollPictureGetsTheNotesOfItsBarAndStaff)
{
    // Two staves; the roll asks for the second bar of the second staff.
    PieceFromOxel source("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 2d 2e | 1f |\nEnd\n"
                         "Voice\n Time{4/4} 1c | 4g 4a 2g | 1c |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "roll.mid", 1, 960, &error)) << error;
    MidiSong song;
    ASSERT_TRUE(LoadMidiFileIntoSong(song, folder / "roll.mid", &error)) << error;
    PrepareSongForImport(song);
    PianoRollGraphic roll;
    MidiImportOptions options;
    options.pianoRoll = true;
    options.rollBar = 1;
    options.rollStaff = 1;
    options.pianoRollGraphic = &roll;
    std::string oxel;
    ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
    // g, a, g of the second bar: rows over the keys g and a, times from the bar's first note.
    std::string seen;
    for (const PianoRollGraphic::Note& n : roll._notes)
        seen += std::to_string(n.start) + ":" + std::to_string(n.length) + ":" + std::to_string(n.unused) + " ";
    ASSERT_EQ(roll._notes.size(), 3u) << seen;
    std::vector<int> starts, lengths, keys, rows;
    for (const PianoRollGraphic::Note& n : roll._notes) {
        starts.push_back(n.start);
        lengths.push_back(n.length);
        keys.push_back(n.unused);
        rows.push_back(n.pitch);
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 960, 1920}));
    EXPECT_EQ(keys[0], keys[2]);
    EXPECT_EQ(keys[1], keys[0] + 2);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 0}));
    EXPECT_GT(lengths[0], 0);
    EXPECT_EQ(roll._top, 1);
    EXPECT_EQ(roll._length, 3840);

    // Without the switch, or for a staff the import never makes, the picture stays empty.
    PianoRollGraphic untouched;
    options.pianoRollGraphic = &untouched;
    options.rollStaff = 5;
    ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
    EXPECT_TRUE(untouched._notes.empty());
    options.rollStaff = 0;
    options.pianoRoll = false;
    ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
    EXPECT_TRUE(untouched._notes.empty());
}

namespace {

// The piece's layout settings as a template lends them, but for the indent the layout works
// out from the staves' names.
std::string LayoutSettings(Piece& piece)
{
    std::ostringstream out;
    WritePieceLayoutSettings(piece, out);
    std::istringstream in(out.str());
    std::string kept, line;
    while (std::getline(in, line))
        if (line.find("Set indent ") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// The templates folder of the program, pointed at a folder of the test for its lifetime.
struct TemplatesIn
{
    std::string documents = ovGetApp()->_documentsFolder;
    bool portable = ovGetApp()->_portable;
    explicit TemplatesIn(const std::filesystem::path& folder)
    {
        ovGetApp()->_portable = false;
        ovGetApp()->_documentsFolder = folder.string() + "/";
    }
    ~TemplatesIn()
    {
        ovGetApp()->_documentsFolder = documents;
        ovGetApp()->_portable = portable;
    }
};

}  // namespace

TEST(PieceMidiImport, TheFileLoaderReadsAMidiFileIntoANewPieceNamedAfterTheFile)
{
    PieceFromOxel source("Music\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    PieceFromOxel other("Music\nVoice\n Time{3/4} 4g a h |\nEnd\nEnd\n");
    ASSERT_NE(other.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "song.mid", 1, 960, &error)) << error;
    ASSERT_TRUE(ExportPieceAsMidiFile(other.P(), folder / "Second Song.mid", 1, 960, &error)) << error;
    const MidiFileImporter before = TheMidiFileImporter();
    InstallMidiImport(nullptr);
    Doc doc;
    FileLoadInfo info((folder / "song.mid").string());
    EXPECT_NO_THROW(LoadByFileType(doc, info));
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(ExportedNotes(*doc.GetPiece(0), 1), ExportedNotes(source.P(), 1));
    EXPECT_EQ(doc._name, (folder / "song.mid").string());
    EXPECT_EQ(doc.GetPiece(0)->GetTitleText(), "song");

    // Appended, the file is a new piece after the others, and the one made active; the piece
    // before keeps its music and its title.
    FileLoadInfo append((folder / "Second Song.mid").string());
    append._appendMode = true;
    EXPECT_NO_THROW(LoadByFileType(doc, append));
    SetMidiFileImporter(before);
    ASSERT_EQ(doc.NumPieces(), 2);
    EXPECT_EQ(doc.GetActivePieceIndex(), 1);
    EXPECT_EQ(ExportedNotes(*doc.GetPiece(0), 1), ExportedNotes(source.P(), 1));
    EXPECT_EQ(ExportedNotes(*doc.GetPiece(1), 1), ExportedNotes(other.P(), 1));
    EXPECT_EQ(doc.GetPiece(0)->GetTitleText(), "song");
    EXPECT_EQ(doc.GetPiece(1)->GetTitleText(), "Second Song");
    EXPECT_EQ(doc._name, (folder / "song.mid").string());
}

// With a "midi-import" template, an opened MIDI file starts from it: the template's last piece
// lends its layout settings to the imported music and gives way to it; the rest stays.
TEST(PieceMidiImport, AnOpenedFileTakesTheLayoutOfTheMidiImportTemplate)
{
    PieceFromOxel source("Music\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "song.mid", 1, 960, &error)) << error;
    const char* const templatePiece = "Music\nSet systemdist 3.5\nSet staffdist 2.25\nSet volume 70\n"
                                      "Set title {Template}\nVoice\n 1c | 1d |\nEnd\nEnd\n";
    std::filesystem::create_directories(folder / "docs" / "Templates");
    TempFolder::Write(folder / "docs" / "Templates" / "midi-import.oxel",
                      std::string("Music\nVoice\n 1e |\nEnd\nEnd\n") + templatePiece);
    TemplatesIn templates(folder / "docs");
    PieceFromOxel expected(templatePiece);
    ASSERT_NE(expected.piece, nullptr);

    const MidiFileImporter before = TheMidiFileImporter();
    InstallMidiImport(nullptr);
    Doc doc;
    EXPECT_NO_THROW(LoadByFileType(doc, FileLoadInfo((folder / "song.mid").string())));
    SetMidiFileImporter(before);
    ASSERT_EQ(doc.NumPieces(), 2);
    PieceFromOxel first("Music\nVoice\n 1e |\nEnd\nEnd\n");
    ASSERT_NE(first.piece, nullptr);
    EXPECT_EQ(ExportedNotes(*doc.GetPiece(0), 1), ExportedNotes(first.P(), 1));
    Piece& imported = *doc.GetPiece(1);
    EXPECT_EQ(doc.GetActivePieceIndex(), 1);
    EXPECT_EQ(ExportedNotes(imported, 1), ExportedNotes(source.P(), 1));
    EXPECT_EQ(imported.GetTitleText(), "song");
    EXPECT_EQ(LayoutSettings(imported), LayoutSettings(expected.P()));
    EXPECT_NE(LayoutSettings(imported), LayoutSettings(source.P()));
    EXPECT_EQ(doc._name, (folder / "song.mid").string());
    EXPECT_TRUE(doc._path.empty());

    // Appended, the file does not bring the template: the document's pieces stay as they are.
    FileLoadInfo append((folder / "song.mid").string());
    append._appendMode = true;
    InstallMidiImport(nullptr);
    EXPECT_NO_THROW(LoadByFileType(doc, append));
    SetMidiFileImporter(before);
    ASSERT_EQ(doc.NumPieces(), 3);
    EXPECT_EQ(LayoutSettings(*doc.GetPiece(1)), LayoutSettings(expected.P()));
    EXPECT_EQ(LayoutSettings(*doc.GetPiece(2)), LayoutSettings(source.P()));
}

// Without anybody to ask, the grid the song suggests is taken for the quantisation: thirty-second
// notes keep their places, where the default sixteenth grid would move them.
TEST(PieceMidiImport, WithoutADialogTheSongsSuggestedGridIsTaken)
{
    MidiSong made;
    made.InsertConductorTrack();
    MidiTrack& track = made.AddTrack();
    track.EnsureAbsolute();
    // Two thirty-seconds and a sixteenth, again and again: eight groups of an eighth, two bars.
    for (int group = 0; group < 16; ++group)
        for (const int at : {0, 120, 240}) {
            const int time = group * 480 + at;
            const auto key = static_cast<uint8_t>(60 + (time / 120) % 7);
            track.AddEvent({time, 0x90, key, 90, 0});
            track.AddEvent({time + 100, 0x80, key, 0, 0});
        }
    track.Normalize();
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(SaveSongAsMidiFile(made, folder / "triplets.mid", 1, 960, &error)) << error;
    MidiSong read;
    ASSERT_TRUE(LoadMidiFileIntoSong(read, folder / "triplets.mid", &error)) << error;
    ASSERT_EQ(read.GetSuggestedGrid(), 120);

    const MidiFileImporter before = TheMidiFileImporter();
    InstallMidiImport(nullptr);
    const struct
    {
        const char* name;
        bool noDialog;
    } cases[] = {{"no dialog installed", false}, {"the load asks for none", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        FileLoadInfo info((folder / "triplets.mid").string());
        info._noDialog = c.noDialog;
        EXPECT_NO_THROW(LoadByFileType(doc, info));
        ASSERT_EQ(doc.NumPieces(), 1);
        // Every note comes back at its time: the grid held the triplets.
        EXPECT_EQ(ExportedNotes(*doc.GetPiece(0), 1), ImportedNotes(*read.GetTrack(1)));
    }
    SetMidiFileImporter(before);
}

TEST(PieceMidiImport, CorpusFilesImportWithTheirNotes)
{
    namespace fs = std::filesystem;
    const fs::path corpus = CorpusPath() / "midi-test-files" / "midi";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no MIDI corpus at " << corpus;
    int imported = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".mid")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        MidiSong song;
        std::string error;
        if (!LoadMidiFileIntoSong(song, entry.path(), &error))
            continue;   // the reader's own tests cover the files it refuses
        PrepareSongForImport(song);
        const int notes = song.CountNoteOns();
        MidiImportOptions options;
        std::string oxel;
        ASSERT_TRUE(MidiSongToOxel(song, options, oxel, &error)) << error;
        PieceFromOxel piece(oxel);
        ASSERT_NE(piece.piece, nullptr) << oxel;
        if (notes > 0) {
            // Every note of the file is written and sounds again (chords hold several).
            int written = 0;
            for (int t = 1; t <= piece.P().NumStaves(); ++t) {
                std::string list = ExportedNotes(piece.P(), t);
                written += list.empty() ? 0 : static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
            }
            EXPECT_EQ(written, notes) << oxel;
        }
        ++imported;
    }
    EXPECT_GT(imported, 0);
}
