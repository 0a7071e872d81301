// KeySpellingTest.cpp: MIDI keys spelled from the accidentals in force and the key
// signature, and the spelling recorded for the next note of the bar.
#include "core/MusicTerms/KeySpelling.h"

#include <gtest/gtest.h>

namespace {

SpelledNote Spell(AlterationTable& table, int key)
{
    NotePlacement placement{2, 1, &table};
    SpelledNote note;
    note.key = key;
    FindNote(placement, note);
    return note;
}

}  // namespace

TEST(NoteSpelling, KeysAreSpelledInTheKeyAndRememberedInTheBar)
{
    AlterationTable c;
    c.ResetToKey(Key(0));
    SpelledNote first = Spell(c, 61);
    EXPECT_EQ(first.step, 35);
    EXPECT_EQ(first.alteration, 1);
    EXPECT_EQ(first.accidental, 2);
    EXPECT_EQ(first.line, 2 + 1 + 35);
    SpelledNote second = Spell(c, 61);   // found among the accidentals in force: no sharp again
    EXPECT_EQ(second.step, 35);
    EXPECT_EQ(second.accidental, 0);
    SpelledNote natural = Spell(c, 60);  // C is taken by the sharp now: B sharp is not invented, C natural shown
    EXPECT_EQ(natural.step, 35);
    EXPECT_EQ(natural.alteration, 0);
    EXPECT_EQ(natural.accidental, 1);

    AlterationTable f;
    f.ResetToKey(Key(-1));
    SpelledNote bflat = Spell(f, 70);
    EXPECT_EQ(bflat.step, 41);
    EXPECT_EQ(bflat.alteration, -1);
    EXPECT_EQ(bflat.accidental, 0);

    AlterationTable d;
    d.ResetToKey(Key(2));
    SpelledNote dsharp = Spell(d, 63);
    EXPECT_EQ(dsharp.step, 36);
    EXPECT_EQ(dsharp.alteration, 1);
    EXPECT_EQ(dsharp.accidental, 2);
    SpelledNote low = Spell(d, 49);   // below the tonic's key number: C sharp from the key
    EXPECT_EQ(low.step, 28);
    EXPECT_EQ(low.alteration, 1);
    EXPECT_EQ(low.accidental, 0);
}

TEST(NoteSpelling, APreferredSpellingWinsAndShowsItsAccidentalOnlyWhenNeeded)
{
    AlterationTable c;
    c.ResetToKey(Key(0));
    const std::map<int, std::pair<int, int>> flats{{1, {1, -1}}};   // D flat for every C sharp
    NotePlacement placement{0, 0, &c};
    SpelledNote note;
    note.key = 61;
    FindNoteWithSpelling(placement, flats, note);
    EXPECT_EQ(note.step, 36);
    EXPECT_EQ(note.alteration, -1);
    EXPECT_EQ(note.accidental, 4);
    SpelledNote again;
    again.key = 61;
    FindNoteWithSpelling(placement, flats, again);
    EXPECT_EQ(again.accidental, 0);
    SpelledNote plain;
    plain.key = 62;   // no entry: the key signature decides, and D flat in force asks for a natural
    FindNoteWithSpelling(placement, flats, plain);
    EXPECT_EQ(plain.step, 36);
    EXPECT_EQ(plain.alteration, 0);
    EXPECT_EQ(plain.accidental, 1);
}
