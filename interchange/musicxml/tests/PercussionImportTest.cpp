// PercussionImportTest.cpp: unpitched notes sound the MIDI key of the instrument
// they name, read back from the song that playing and MIDI export build.
#include "interchange/musicxml/tests/NoteImportSupport.h"

#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "midi/MidiSong.h"
#include "midi/MidiTrack.h"
#include "midi/piece/PieceMidiExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace importtest;

// The keys of every note-on of a track, in time order (the order the track holds).
std::vector<int> NoteOnKeys(const MidiTrack& track)
{
    std::vector<int> keys;
    for (const MidiEvent& e : track.Events())
        if (e.IsNoteOn())
            keys.push_back(e.data1);
    return keys;
}

// Per track that plays notes on the percussion channel, its note-on keys.
std::vector<std::vector<int>> PercussionTracks(const MidiSong& song)
{
    std::vector<std::vector<int>> out;
    for (int i = 0; i < song.NumTracks(); ++i) {
        const MidiTrack& track = *song.GetTrack(i);
        const std::vector<int> keys = NoteOnKeys(track);
        if (!keys.empty() && track.GetChannel() == 9)
            out.push_back(keys);
    }
    return out;
}

TEST(PercussionImport, UnpitchedNotesSoundTheKeysOfTheirInstruments)
{
    const auto r = ImportText(ReadData("percussion-instruments.musicxml"));
    ASSERT_EQ(r->result, 0);
    ASSERT_NE(r->piece, nullptr);
    ASSERT_EQ(r->piece->NumStaves(), 3);
    EXPECT_EQ(r->piece->GetStaff(0)->_type, 1);
    EXPECT_EQ(r->piece->GetStaff(1)->_type, 2);

    MidiSong song;
    std::string error;
    ASSERT_TRUE(BuildPieceSong(*r->piece, song, false, &error)) << error;
    // One line, two instruments on it (the tied note sounds once, the chord both);
    // the drum set's bass drum where the map would play 36 and its Chinese cymbal
    // where it would play the closed hi-hat; the triangle whose notes name no instrument.
    const std::vector<std::vector<int>> expected = {{54, 56, 56, 54, 56}, {35, 52, 35}, {81}};
    EXPECT_EQ(PercussionTracks(song), expected);
}

TEST(PercussionImport, TheDrumMapOfAStaffKeepsTheFileKeysOfItsPositions)
{
    const auto r = ImportText(ReadData("percussion-instruments.musicxml"));
    ASSERT_NE(r->piece, nullptr);
    const MasterStaff* staff = r->piece->GetStaff(1);
    ASSERT_NE(staff->_pDrummap, nullptr);
    const Drummap& map = *staff->_pDrummap;
    struct Case
    {
        int step;
        int head;
        int key;
    } cases[] = {
        {1, 0, 35},    // the file's bass drum at the first space
        {9, 8, 52},    // its cymbal with the x head on the top space above the staff
        {5, 0, 38},    // a position the file does not use keeps the map's sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        EXPECT_EQ(map.GetSoundForNote(c.step, c.head), c.key);
    }
}

TEST(PercussionImport, InstrumentsThatShareAPositionAndHeadOnADrumMapAreReported)
{
    const std::string text = Score({"<note><unpitched><display-step>C</display-step><display-octave>5</display-octave>"
                                    "</unpitched><duration>2</duration><instrument id=\"I1\"/><voice>1</voice>"
                                    "<type>half</type></note>"
                                    "<note><unpitched><display-step>C</display-step><display-octave>5</display-octave>"
                                    "</unpitched><duration>2</duration><instrument id=\"I2\"/><voice>1</voice>"
                                    "<type>half</type></note>"});
    std::string withInstruments = text;
    withInstruments.replace(withInstruments.find("<part-name>Music</part-name>"), 28,
                            "<part-name>Music</part-name>"
                            "<midi-instrument id=\"I1\"><midi-channel>10</midi-channel><midi-unpitched>39</midi-unpitched></midi-instrument>"
                            "<midi-instrument id=\"I2\"><midi-channel>10</midi-channel><midi-unpitched>41</midi-unpitched></midi-instrument>");
    withInstruments.replace(withInstruments.find("<sign>G</sign><line>2</line>"), 28, "<sign>percussion</sign>");
    const auto r = ImportText(withInstruments);
    ASSERT_NE(r->piece, nullptr);
    ASSERT_EQ(r->piece->GetStaff(0)->_type, 2);
    EXPECT_TRUE(r->HasWarning("share a staff position"));
    MidiSong song;
    ASSERT_TRUE(BuildPieceSong(*r->piece, song, false, nullptr));
    EXPECT_EQ(PercussionTracks(song), (std::vector<std::vector<int>>{{38, 38}}));
}

TEST(PercussionImport, TheNinthsFinaleSoundsItsTriangleCymbalsAndBassDrum)
{
    const std::filesystem::path path =
        std::filesystem::path(TAVRIN_CORPUS_DIR) / "openscore-orchestra" / "Beethoven_Op.125_4.mxl";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file absent: " << path;
    Doc doc;
    const MusicXMLImportOutcome read = ImportMusicXMLFile(doc, path.string(), false, nullptr);
    ASSERT_TRUE(read.Succeeded()) << read.message;
    MidiSong song;
    ASSERT_TRUE(BuildPieceSong(*doc.GetActivePiece(), song, false, nullptr));
    std::map<int, int> counts;
    for (const std::vector<int>& keys : PercussionTracks(song))
        for (int key : keys)
            ++counts[key];
    // Open triangle, crash cymbal 2, acoustic bass drum and its open hi-hat notes.
    EXPECT_EQ(counts, (std::map<int, int>{{35, 224}, {46, 10}, {57, 224}, {81, 384}}));
}

}  // namespace
