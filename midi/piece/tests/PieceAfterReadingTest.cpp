// PieceAfterReadingTest.cpp: what a piece read from Oxel text is given at its end:
// a voice for every staff, the move into the key that "transposedkey" asks for
// (every bar's key, and the notes as they sound), and notes entered at sounding pitch.
#include "document/tests/PieceOxelFixture.h"

#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> BarKeys(Piece& piece)
{
    std::vector<int> keys;
    for (int b = 0; b < piece.NumBars(); ++b)
        keys.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_key.Value());
    return keys;
}

std::vector<int> SoundingKeys(Piece& piece)
{
    MidiSong song;
    std::string error;
    EXPECT_TRUE(BuildPieceSong(piece, song, false, &error)) << error;
    song.MergeTracks();
    std::vector<int> keys;
    for (const MidiEvent& e : song.PlayList().Events())
        if (e.IsNoteOn())
            keys.push_back(e.data1);
    return keys;
}

}  // namespace

TEST(PieceAfterReading, ATransposedKeyMovesEveryBarsKeyAndTheNotes)
{
    struct Case
    {
        const char* name;
        const char* setting;
        const char* voice;
        std::vector<int> keys;
        std::vector<int> sounding;   // empty: not looked at
    };
    const std::vector<Case> cases = {
        {"G major into A major: two fifths", "Set transposedkey 3", "Key 1 Time{4/4} 1c |", {3}, {74}},
        {"B major into five flats without wrapping", "Set transposedkey -5", "Key 5 Time{4/4} 1c |", {-5}, {}},
        {"already in the key: keys and notes stay", "Set transposedkey 1", "Key 1 Time{4/4} 1c |", {1}, {72}},
        {"F sharp major into G major: later keys move and wrap", "Set transposedkey 1",
         "Key 6 Time{4/4} 1c Key 3 | 1c Key -2 | 1c |", {1, -2, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceFromOxel g(std::string("Music\n") + c.setting + "\nVoice\n " + c.voice + "\nEnd\nEnd\n");
        ASSERT_NE(g.piece, nullptr);
        EXPECT_EQ(BarKeys(g.P()), c.keys);
        if (!c.sounding.empty()) {
            EXPECT_EQ(SoundingKeys(g.P()), c.sounding);
        }
    }
}

TEST(PieceAfterReading, AStaffDeclaredWithoutVoicesGetsOneEmptyVoice)
{
    PieceFromOxel g("Music\nStaff{name=\"A\"}\nStaff{name=\"B\"}\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    ASSERT_EQ(g.P().NumStaves(), 2);
    ASSERT_EQ(g.Staff(1)._voices.size(), 1u);
    EXPECT_TRUE(g.Staff(1)._voices.front()->IsEmpty());
    EXPECT_EQ(g.Staff(0)._voices.size(), 1u);
}

TEST(PieceAfterReading, NotesEnteredAtSoundingPitchBecomeTheWrittenNotesOfATransposingStaff)
{
    // A staff written a major second above its sound (a clarinet in B flat): in a piece in
    // C its written key has two sharps, so the text's c'' is written c sharp'' and sounds b'
    // (71); entered at sounding pitch it is c'' (72).
    const struct
    {
        const char* name;
        const char* setting;
        bool asEntered;   // true: the note sounds as the text wrote it
    } cases[] = {
        {"without the setting the text gives the written notes", "", false},
        {"\"soundinput\" 0: the written notes", "Set soundinput 0\n", false},
        {"\"soundinput\" 1: the sounding notes", "Set soundinput 1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PieceFromOxel g(std::string("Music\n") + c.setting + "Staff{transposition=-2}\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n");
        ASSERT_NE(g.piece, nullptr);
        const std::vector<int> sounding = SoundingKeys(g.P());
        ASSERT_EQ(sounding.size(), 1u);
        EXPECT_EQ(sounding[0], c.asEntered ? 72 : 71);
    }
}
