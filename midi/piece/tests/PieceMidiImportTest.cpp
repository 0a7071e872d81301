// PieceMidiImportTest.cpp: MIDI files made into pieces: a piece exported and imported
// again plays the same notes; meters, keys and tempos come back; the MIDI files of
// the corpus import without a crash into pieces that hold their notes.
#include "document/tests/PieceOxelFixture.h"

#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "layout/shapes/ExtraRects.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"
#include "midi/piece/PieceMidiImport.h"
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
        {"a meter change", "Music\nVoice\n Time{4/4} 1c | Time{3/4} 2.d | 4e f g |\nEnd\nEnd\n"},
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

TEST(PieceMidiImport, TheFileLoaderReadsAMidiFileIntoANewPiece)
{
    PieceFromOxel source("Music\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(source.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), folder / "song.mid", 1, 960, &error)) << error;
    const MidiFileImporter before = TheMidiFileImporter();
    InstallMidiImport(nullptr);
    Doc doc;
    FileLoadInfo info((folder / "song.mid").string());
    EXPECT_NO_THROW(LoadByFileType(doc, info));
    SetMidiFileImporter(before);
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(ExportedNotes(*doc.GetPiece(0), 1), ExportedNotes(source.P(), 1));
    EXPECT_EQ(doc._name, (folder / "song.mid").string());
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
