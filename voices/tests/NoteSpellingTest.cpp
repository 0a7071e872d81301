// NoteSpellingTest.cpp: a key entered or recorded in an event's context is
// spelled as step entry spells it: one spelling for the whole program.
#include "voices/NoteSpelling.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/KeySpelling.h"

#include <gtest/gtest.h>

TEST(NoteSpelling, KeysOutsideTheAccidentalsInForceFollowTheKeySignature)
{
    struct Case
    {
        int sharps;
        int key;
        int step;
        int alteration;
        bool sign;
    };
    const Case cases[] = {
        {0, 63, 37, -1, true},    // E flat in C major, not D sharp
        {0, 61, 35, 1, true},     // C sharp
        {2, 63, 36, 1, true},     // D sharp in D major
        {-1, 70, 41, -1, false},  // B flat in F major: the signature's own
        {-3, 66, 39, -1, true},   // G flat in E flat major
        {0, 60, 35, 0, false},    // a white key needs nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " with " << c.sharps << " sharps");
        AlterationTable table;
        table.ResetToKey(Key(c.sharps));
        const SpelledKey spelled = FindNote(c.key, table);
        EXPECT_EQ(spelled.step, c.step);
        EXPECT_EQ(spelled.alteration, c.alteration);
        EXPECT_EQ(spelled.showAccidental, c.sign);
    }
}

TEST(NoteSpelling, TheEditorsSpellingIsStepEntrysInEveryKey)
{
    for (int sharps = -7; sharps <= 7; ++sharps)
        for (int key = 12; key < 120; ++key) {
            AlterationTable editing;
            editing.ResetToKey(Key(sharps));
            AlterationTable entry = editing;
            NotePlacement placement{0, 0, &entry};
            SpelledNote expected;
            expected.key = key;
            FindNote(placement, expected);
            const SpelledKey spelled = FindNote(key, editing);
            ASSERT_EQ(spelled.step, expected.step) << key << " with " << sharps << " sharps";
            ASSERT_EQ(spelled.alteration, expected.alteration) << key << " with " << sharps << " sharps";
        }
}
