// PieceTransposeTest.cpp: a whole piece transposed: keys, notes, chord symbols and grids, written back as Oxel.
#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Pitch.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/ChordTable.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Step and alteration of every head of a voice, chord by chord ("step:alter").
std::vector<std::string> Heads(const Voice& voice)
{
    std::vector<std::string> out;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (const auto* chord = dynamic_cast<const SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                out.push_back(std::to_string(chord->GetNote(i)._step) + ":" + std::to_string(chord->GetNote(i)._alter));
    return out;
}

std::vector<int> MidiKeys(const Voice& voice)
{
    std::vector<int> out;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (const auto* chord = dynamic_cast<const SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                out.push_back(Pitch(chord->GetNote(i)._step, chord->GetNote(i)._alter).Val());
    return out;
}

std::vector<std::string> ChordTexts(const Voice& voice)
{
    std::vector<std::string> out;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        for (const EventAddition* a : e->_additions)
            if (const auto* chord = dynamic_cast<const EventChord*>(a))
                out.push_back(chord->Symbol()._chord.GetText());
    return out;
}

std::vector<int> Keys(Piece& piece)
{
    std::vector<int> out;
    for (int b = 0; b < piece.NumBars(); ++b)
        out.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_key.Value());
    return out;
}

// A chord table of three types: major, minor and dominant seventh.
struct SmallChordTable
{
    SmallChordTable()
    {
        std::istringstream in("3 5, , \n3- 5, m, m\n3 5 7-, 7, 7\n");
        TheChordTable().Clear();
        TheChordTable().Read(in);
    }
    ~SmallChordTable() { TheChordTable().Clear(); }
};

const char* const kPieceTransposeTwoStaves = "Music\nStaff{}\nStaff{type=singleline}\n"
                               "Voice\n Key 2 Time{4/4} C{D} 2d C{A7} a Key -1 | C{F/C} 2f 4<ce> h |\nEnd\n"
                               "Voice\n 1c | 1c |\nEnd\nEnd\n";

// Every staff's pitches from its written accidentals and keys, as after reading.
void Settle(Piece& piece)
{
    for (int s = 0; s < piece.NumStaves(); ++s)
        piece.GetStaff(s)->ProcessUpdates();
}

} // namespace

TEST(PieceTranspose, OctaveUpMovesPitchedStavesOnly)
{
    SmallChordTable table;
    PieceFromOxel f(kPieceTransposeTwoStaves);
    Settle(*f.piece);
    Voice& pitched = *f.piece->GetStaff(0)->_voices[0];
    Voice& drums = *f.piece->GetStaff(1)->_voices[0];
    const std::vector<int> before = MidiKeys(pitched);
    const std::vector<int> drumsBefore = MidiKeys(drums);
    const std::vector<int> keysBefore = Keys(*f.piece);
    const auto chordsBefore = ChordTexts(pitched);

    f.piece->Transpose(Interval(7, 0, 1));

    std::vector<int> expected = before;
    for (int& k : expected)
        k += 12;
    EXPECT_EQ(MidiKeys(pitched), expected);
    EXPECT_EQ(MidiKeys(drums), drumsBefore);
    EXPECT_EQ(Keys(*f.piece), keysBefore);
    EXPECT_EQ(ChordTexts(pitched), chordsBefore);

    // Down again: the piece as it was, also as Oxel.
    const std::string up = PieceOxel(*f.piece);
    f.piece->Transpose(Interval(7, 0, -1));
    EXPECT_EQ(MidiKeys(pitched), before);
    PieceFromOxel back(up);
    Settle(*back.piece);
    EXPECT_EQ(MidiKeys(*back.piece->GetStaff(0)->_voices[0]), expected);
}

TEST(PieceTranspose, UnisonChangesNothing)
{
    SmallChordTable table;
    PieceFromOxel f(kPieceTransposeTwoStaves);
    Settle(*f.piece);
    const std::string before = PieceOxel(*f.piece);
    f.piece->ClearUpdateFlags(0xff);
    f.piece->Transpose(Interval(0, 0, 1));
    EXPECT_EQ(PieceOxel(*f.piece), before);
    EXPECT_FALSE(f.piece->TestUpdateFlags(Piece::kAllFormatting));
}

TEST(PieceTranspose, MajorSecondUpMovesKeysNotesAndChordSymbols)
{
    SmallChordTable table;
    PieceFromOxel f(kPieceTransposeTwoStaves);
    Settle(*f.piece);
    Voice& pitched = *f.piece->GetStaff(0)->_voices[0];
    const std::vector<int> before = MidiKeys(pitched);

    f.piece->Transpose(Interval(1, 0, 1));

    const std::vector<int> keys = Keys(*f.piece);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], 4);   // D major to E major
    EXPECT_EQ(keys[1], 1);   // F major to G major
    EXPECT_EQ(f.piece->GetBarList().GetBar(1)->_previousKey.Value(), 4);
    std::vector<int> expected = before;
    for (int& k : expected)
        k += 2;
    EXPECT_EQ(MidiKeys(pitched), expected);
    EXPECT_EQ(ChordTexts(pitched), (std::vector<std::string>{"E", "B7", "G/D"}));

    // Written as Oxel and read back, the same keys, pitches and chord names.
    PieceFromOxel back(PieceOxel(*f.piece));
    EXPECT_EQ(Keys(*back.piece), keys);
    Settle(*back.piece);
    EXPECT_EQ(MidiKeys(*back.piece->GetStaff(0)->_voices[0]), expected);
    EXPECT_EQ(ChordTexts(*back.piece->GetStaff(0)->_voices[0]), (std::vector<std::string>{"E", "B7", "G/D"}));
}

TEST(PieceTranspose, FiveSharpsUpAWholeToneWrapToFiveFlats)
{
    // B major: b d# f# up a tone would be C# major (seven sharps); it becomes D flat major.
    PieceFromOxel f("Music\nVoice\n Key 5 Time{4/4} 4h d f h |\nEnd\nEnd\n");
    Settle(*f.piece);
    Voice& v = *f.piece->GetStaff(0)->_voices[0];
    const std::vector<int> before = MidiKeys(v);
    f.piece->Transpose(Interval(1, 0, 1));
    EXPECT_EQ(Keys(*f.piece), (std::vector<int>{-5}));
    std::vector<int> expected = before;
    for (int& k : expected)
        k += 2;
    EXPECT_EQ(MidiKeys(v), expected);
    // Spelled in D flat: the b becomes d flat (a diminished third up), not c sharp.
    const SONote& first = dynamic_cast<const SONote&>(*v.GetFirstEvent());
    EXPECT_EQ(first.GetNote(0)._step % 7, 1);
    EXPECT_EQ(first.GetNote(0)._alter, -1);
}

TEST(PieceTranspose, AugmentedUnisonTakesTheGeneralPath)
{
    PieceFromOxel f("Music\nVoice\n Key 0 Time{4/4} 4c e g c |\nEnd\nEnd\n");
    Settle(*f.piece);
    Voice& v = *f.piece->GetStaff(0)->_voices[0];
    const std::vector<int> before = MidiKeys(v);
    f.piece->Transpose(Interval(0, 1, 1));
    std::vector<int> expected = before;
    for (int& k : expected)
        k += 1;
    EXPECT_EQ(MidiKeys(v), expected);
    // Seven sharps wrap to five flats: D flat major, its notes spelled with flats.
    EXPECT_EQ(Keys(*f.piece), (std::vector<int>{-5}));
    EXPECT_EQ(Heads(v).front(), "43:-1");   // c to d flat
}

TEST(PieceTranspose, DownwardIntervalMovesChordNamesToTheSamePitchClass)
{
    SmallChordTable table;
    PieceFromOxel f("Music\nVoice\n Key 0 Time{4/4} C{C} 2c C{G7} g |\nEnd\nEnd\n");
    Settle(*f.piece);
    Voice& v = *f.piece->GetStaff(0)->_voices[0];
    const std::vector<int> before = MidiKeys(v);
    f.piece->Transpose(Interval(2, -1, -1));   // a minor third down
    std::vector<int> expected = before;
    for (int& k : expected)
        k -= 3;
    EXPECT_EQ(MidiKeys(v), expected);
    EXPECT_EQ(Keys(*f.piece), (std::vector<int>{3}));   // A major
    EXPECT_EQ(ChordTexts(v), (std::vector<std::string>{"A", "E7"}));
}

TEST(PieceTranspose, TenthUpShiftsOctavesAndTransposes)
{
    PieceFromOxel f("Music\nVoice\n Key 0 Time{4/4} 2c g |\nEnd\nEnd\n");
    Settle(*f.piece);
    Voice& v = *f.piece->GetStaff(0)->_voices[0];
    const std::vector<int> before = MidiKeys(v);
    f.piece->Transpose(Interval(9, 0, 1));   // a major tenth
    std::vector<int> expected = before;
    for (int& k : expected)
        k += 16;
    EXPECT_EQ(MidiKeys(v), expected);
    EXPECT_EQ(Keys(*f.piece), (std::vector<int>{4}));
}
