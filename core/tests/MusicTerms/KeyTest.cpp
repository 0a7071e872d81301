// KeyTest.cpp: key signatures, the key interval table and the accidental memory.
#include "core/MusicTerms/Key.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/KeyIntervalTable.h"
#include "core/tests/MusicTerms/MusicTermsTestSupport.h"

#include <gtest/gtest.h>


TEST(Key, TonicsOfAllKeys)
{
    const char* english[15] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                               "G", "D", "A", "E", "B", "F#", "C#"};
    const char* german[15] = {"Ces", "Ges", "Des", "As", "Es", "B", "F", "C",
                              "G", "D", "A", "E", "H", "Fis", "Cis"};
    for (int k = -7; k <= 7; ++k) {
        SCOPED_TRACE(k);
        const Pitch tonic = Key(k).GetTonic();
        EXPECT_EQ(tonic.GetEnglishName(), english[k + 7]);
        EXPECT_EQ(tonic.GetGermanName(), german[k + 7]);
        EXPECT_EQ(tonic.Step(), Key(k).GetTonicInterval().Steps());
    }
    ExpectInterval(Key(0).GetTonicInterval(), 0, 0, 1);
    ExpectInterval(Key(-3).GetTonicInterval(), 2, -1, 1);
}

TEST(Key, TransposeWrapsIntoSixEachWay)
{
    struct Case { int key, n, wantKey, wantRest; };
    const Case cases[] = {
        {5, 3, -4, -9}, {0, 2, 2, 2}, {-5, -3, 4, 9}, {6, 0, 6, 0}, {7, 0, -5, 0},
        {-7, 0, 5, 0}, {1, -14, -1, 10}, {2, 25, 3, -11}, {6, 1, -5, -11}, {-6, -1, 5, 11},
        {0, 2000000000, -4, -4}, {7, 2147483647, 2, -5}, {-7, -2147483647 - 1, -3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " by " << c.n);
        Key k(c.key);
        int rest = 99;
        k.Transpose(c.n, rest);
        EXPECT_EQ(k.Value(), c.wantKey);
        EXPECT_EQ(rest, c.wantRest);
    }
}

TEST(Key, AlterationPatterns)
{
    struct Case { int key; int8_t pattern[7]; };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0}},
        {2, {1, 0, 0, 1, 0, 0, 0}},
        {-3, {0, 0, -1, 0, 0, -1, -1}},
        {7, {1, 1, 1, 1, 1, 1, 1}},
        {-7, {-1, -1, -1, -1, -1, -1, -1}},
        {-1, {0, 0, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int8_t pattern[7];
        Key(c.key).GetAlterationPattern(pattern);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(pattern[i], c.pattern[i]) << "step class " << i;
    }
    // A key pushed past the range by += still gives one alteration per class.
    Key k(7);
    k += 3;
    int8_t pattern[7];
    k.GetAlterationPattern(pattern);
    EXPECT_EQ(pattern[0], 1);
}

TEST(Key, NamesInTheLanguages)
{
    struct Case { int language; int key; const char* name; };
    const Case cases[] = {
        {kEnglish, 6, "F#-major"}, {kEnglish, 0, "C-major"}, {kEnglish, -2, "Bb-major"},
        {kGerman, 6, "Fis-Dur"}, {kGerman, -2, "B-Dur"}, {kGerman, -3, "Es-Dur"},
        {kDutch, 6, "Fis-Groot"}, {kDanish, 6, "Fis-dur"}, {kSwedish, 6, "Fis-dur"},
        {kFrench, 6, "Fis-major"}, {kCzech, 5, "H-Dur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope scope(c.language);
        EXPECT_EQ(Key(c.key).GetName(), c.name);
    }
}

TEST(Key, RangeIsCheckedOnConstructionAndReading)
{
    EXPECT_NO_THROW(Key(7));
    EXPECT_NO_THROW(Key(-7));
    try {
        Key k(8);
        FAIL() << "accepted 8";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "_k < 8");
    }
    try {
        Key k(-8);
        FAIL() << "accepted -8";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "_k > -8");
    }
    EXPECT_THROW(Key(300), std::runtime_error);

    EXPECT_EQ(Serialized(Key(-4)), "\xFC");
    EXPECT_EQ(Deserialized<Key>(Serialized(Key(-4))).Value(), -4);
    EXPECT_THROW(Deserialized<Key>("\x09"), std::runtime_error);
}

TEST(KeyIntervalTable, ColumnsByKeyDifference)
{
    const KeyIntervalTable& t = TheKeyIntervalTable();
    struct Case { int d; int upSteps, upAlteration; int downSteps, downAlteration; bool nearestUp; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, true},
        {1, 4, 0, 3, 0, false},     // G: fifth up, or fourth down
        {-1, 3, 0, 4, 0, true},     // F: fourth up
        {2, 1, 0, 6, -1, true},     // D: major 2nd up
        {6, 3, 1, 4, -1, true},     // F sharp: augmented 4th (6 semitones) up
        {-6, 4, -1, 3, 1, true},    // G flat: diminished 5th up (6 semitones), augmented 4th down
        {7, 0, 1, 0, -1, true},     // C sharp
        {11, 2, 1, 5, -2, true},    // E sharp
        {-11, 5, -2, 2, 1, false},  // A double flat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        ExpectInterval(t.Upward(c.d), c.upSteps, c.upAlteration, 1);
        ExpectInterval(t.Downward(c.d), c.downSteps, c.downAlteration, -1);
        EXPECT_EQ(t.Nearest(c.d), c.nearestUp ? t.Upward(c.d) : t.Downward(c.d));
    }
    EXPECT_EQ(t.Upward(12), Interval());
}

TEST(Key, SetFromCodeFindsTheKeyDifference)
{
    struct Case { Interval interval; int d; };
    const Case cases[] = {
        {Interval(4, 0, 1), 1}, {Interval(3, 0, -1), 1}, {Interval(11, 0, 1), 1}, {Interval(1, 0, 1), 2},
        {Interval(0, 0, 1), 0}, {Interval(0, 0, -1), 0}, {Interval(3, 0, 1), -1}, {Interval(4, 0, -1), -1},
        {Interval(1, 1, 1), 9}, {Interval(1, -2, 1), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(Key::SetFromCode(c.interval), c.d);
    }
    ExpectInterval(Key(1).GetDownInterval(), 3, 0, -1);
}

TEST(AlterationTable, ResetToKeyFillsTenOctaves)
{
    AlterationTable t;
    EXPECT_EQ(t.GetKey().Value(), 0);
    for (int step = 0; step < AlterationTable::kSteps; ++step)
        EXPECT_EQ(t.GetAt(step), 0);

    t.ResetToKey(Key(2));
    EXPECT_EQ(t.GetKey().Value(), 2);
    EXPECT_EQ(t.GetAt(3), 1);    // F of octave 0
    EXPECT_EQ(t.GetAt(38), 1);   // F of octave 5
    EXPECT_EQ(t.GetAt(35), 1);   // C
    EXPECT_EQ(t.GetAt(36), 0);   // D
    EXPECT_EQ(t.GetAt(66), 1);   // F of octave 9
    EXPECT_EQ(t.GetAt(70), 0);   // beyond ten octaves: not from the key

    t.SetAt(36, -1);
    t.Set(Pitch(41, 1));
    EXPECT_EQ(t.GetAt(36), -1);
    EXPECT_EQ(t.GetAt(41), 1);

    // Steps outside the table are ignored instead of written past it.
    t.SetAt(80, 2);
    t.SetAt(-1, 2);
    EXPECT_EQ(t.GetAt(80), 0);
    EXPECT_EQ(t.GetAt(-1), 0);
    t.Mark(5) = 1;
    t.Mark(500) = 1;
    EXPECT_EQ(t.Mark(5), 1);
}

TEST(Key, GlyphCodeOfTheSignature)
{
    EXPECT_EQ(Key(4).GetGlyphCode(), 38);
    EXPECT_EQ(Key(1).GetGlyphCode(), 38);
    EXPECT_EQ(Key(-3).GetGlyphCode(), 39);
    EXPECT_EQ(Key(0).GetGlyphCode(), -1);
    EXPECT_EQ(Key(-7).GetCount(), 7);
}
