// IntervalTest.cpp: interval arithmetic, spelling by semitones, fifths and names in the languages.
#include "core/MusicTerms/Interval.h"

#include "core/MusicTerms/KeyIntervalTable.h"
#include "core/MusicTerms/Pitch.h"
#include "core/tests/MusicTerms/MusicTermsTestSupport.h"

#include <gtest/gtest.h>


TEST(Interval, ConstructorStoresStepsWithoutSign)
{
    ExpectInterval(Interval(-3, 0, 0), 3, 0, -1);
    ExpectInterval(Interval(3, 0, 0), 3, 0, 1);
    ExpectInterval(Interval(0, 0, 0), 0, 0, 1);
    ExpectInterval(Interval(-3, 1, 1), 3, 1, 1);   // a given direction stays
}

TEST(Interval, SemitoneCounts)
{
    struct Case { int steps, alteration, direction, natural, chromatic; };
    const Case cases[] = {
        {0, 0, 1, 0, 0}, {2, -1, 1, 4, 3}, {2, 0, -1, -4, -4}, {4, 0, 1, 7, 7}, {7, 0, 1, 12, 12},
        {8, -1, 1, 14, 13}, {3, 1, -1, -5, -6}, {13, 0, 1, 23, 23}, {14, 0, -1, -24, -24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << "," << c.alteration << "," << c.direction);
        const Interval i(c.steps, c.alteration, c.direction);
        EXPECT_EQ(i.GetNaturalSemitones(), c.natural);
        EXPECT_EQ(i.GetChromaticStep(), c.chromatic);
    }
}

TEST(Interval, InversionSwapsQualities)
{
    struct Case { int steps, alteration, wantSteps, wantAlteration; };
    const Case cases[] = {
        {2, 0, 5, -1},   // major 3rd -> minor 6th
        {2, -1, 5, 0},   // minor 3rd -> major 6th
        {3, 0, 4, 0},    // perfect 4th -> perfect 5th
        {3, 1, 4, -1},   // augmented 4th -> diminished 5th
        {1, 1, 6, -2},   // augmented 2nd -> diminished 7th
        {0, 0, 7, 0},    // unison -> octave
        {7, 0, 0, 0},    // octave -> unison
        {14, 0, 0, 0},
        {9, -1, 5, 0},   // minor 10th -> major 6th
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << "," << c.alteration);
        ExpectInterval(Interval(c.steps, c.alteration, 1).Inverted(), c.wantSteps, c.wantAlteration, 1);
        ExpectInterval(Interval(c.steps, c.alteration, 1).GetComplement(), c.wantSteps, c.wantAlteration, -1);
    }
    ExpectInterval(Interval(2, 0, 1).Reversed(), 2, 0, -1);
    ExpectInterval(Interval(9, -1, -1).GetSimple(), 2, -1, -1);
}

TEST(Interval, NaturalIntervalOfSemitones)
{
    struct Case { int semitones, steps, alteration, direction; };
    const Case cases[] = {
        {0, 0, 0, 1}, {1, 1, -1, 1}, {-1, 1, -1, -1}, {2, 1, 0, 1}, {3, 2, -1, 1}, {4, 2, 0, 1},
        {5, 3, 0, 1}, {6, 4, -1, 1}, {7, 4, 0, 1}, {8, 5, -1, 1}, {9, 5, 0, 1}, {10, 6, -1, 1},
        {11, 6, 0, 1}, {12, 7, 0, 1}, {-12, 7, 0, -1}, {13, 8, -1, 1}, {25, 15, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.semitones);
        const Interval i = Interval::GetNaturalFromChromaticStep(c.semitones);
        ExpectInterval(i, c.steps, c.alteration, c.direction);
        EXPECT_EQ(i.GetChromaticStep(), c.semitones);
        Interval assigned(3, 1, -1);
        assigned.AssignFromSemitones(c.semitones);
        EXPECT_EQ(assigned, i);
    }
}

TEST(Interval, FromPitches)
{
    const Pitch c(35, 0);
    const Pitch eFlat(37, -1);
    ExpectInterval(Interval::FromPitches(eFlat, c), 2, -1, 1);
    ExpectInterval(Interval::FromPitches(c, eFlat), 2, -1, -1);
    ExpectInterval(Interval::FromPitches(c, c), 0, 0, 1);
    ExpectInterval(Interval::FromPitches(Pitch(42, 1), c), 7, 1, 1);     // augmented octave
    ExpectInterval(Interval::FromPitches(Pitch(39, -1), c), 4, -1, 1);   // diminished 5th
    // Same step, lower by a double flat against a double sharp: the unison is not made negative.
    const Interval odd = Interval::FromPitches(Pitch(35, -2), Pitch(35, 2));
    EXPECT_EQ(odd.Steps(), 0);
}

TEST(Interval, AdjustToSemitonesMovesTheStepAtTheExtremes)
{
    struct Case { int steps, direction, semitones, wantSteps, wantAlteration; };
    const Case cases[] = {
        {2, 1, 4, 2, 0},     // major 3rd
        {2, 1, 2, 2, -2},    // diminished 3rd
        {2, 1, 1, 1, -1},    // a 3rd of 1 semitone is a minor 2nd
        {2, 1, 6, 3, 1},     // a 3rd of 6 semitones is an augmented 4th
        {3, 1, 3, 2, -1},    // a 4th of 3 semitones is a minor 3rd
        {2, -1, -3, 2, -1},  // downward minor 3rd
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " to " << c.semitones);
        Interval i(c.steps, 0, c.direction);
        i.AdjustToSemitones(c.semitones);
        ExpectInterval(i, c.wantSteps, c.wantAlteration, c.direction);
    }
}

TEST(Interval, SumsAndDifferencesKeepTheSpelling)
{
    Interval i(2, 0, 1);          // major 3rd
    i += Interval(2, -1, 1);      // + minor 3rd
    ExpectInterval(i, 4, 0, 1);   // perfect 5th
    i -= Interval(6, 0, 1);       // - major 7th
    ExpectInterval(i, 2, 0, -1);  // major 3rd down
    i += Interval(2, 0, 1);
    ExpectInterval(i, 0, 0, 1);   // unison

    ExpectInterval(Interval::Difference(Interval(4, 0, 1), Interval(2, 0, 1)), 2, -1, 1);
    ExpectInterval(Interval::Difference(Interval(1, 0, 1), Interval(4, 0, 1)), 3, 0, -1);
}

TEST(Interval, NamesInTheLanguages)
{
    struct Case { int language; Interval interval; bool omit; const char* name; };
    const Case cases[] = {
        {kEnglish, Interval(2, 0, 1), false, "major 3rd upward"},
        {kEnglish, Interval(4, 0, -1), false, "perfect 5th downward"},
        {kEnglish, Interval(4, 0, -1), true, "5th downward"},
        {kEnglish, Interval(7, 0, 1), false, "perfect prime upward"},
        {kEnglish, Interval(3, 1, 1), true, "augmented 4th upward"},
        {kEnglish, Interval(6, -3, 1), false, "double diminished 7th upward"},
        {kGerman, Interval(4, 0, -1), false, "reine Quinte abw\xE4rts"},
        {kGerman, Interval(1, 1, 1), false, "\xFC" "berm\xE4\xDF" "ige Sekunde aufw\xE4rts"},
        {kDutch, Interval(2, -1, -1), false, "klein Terts neerwaarts "},
        {kDanish, Interval(0, 0, 1), false, "ren prim op"},
        {kSwedish, Interval(5, 0, 1), false, "major 6th upward"},
        {kFrench, Interval(5, -1, 1), false, "minor 6th upward"},
        {kCzech, Interval(1, -2, -1), false, "diminished 2nd downward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope scope(c.language);
        EXPECT_EQ(c.interval.GetName(c.omit), c.name);
    }
}

TEST(Interval, ShortNamesWithDirectionOfTheNaturalIntervals)
{
    LanguageScope english(kEnglish);
    const char* rows[11] = {
        "major 7th upward", "minor 7th upward", "major 6th upward", "minor 6th upward", "5th upward",
        "diminished 5th upward", "4th upward", "major 3rd upward", "minor 3rd upward", "major 2nd upward",
        "minor 2nd upward",
    };
    for (int n = 11; n >= 1; --n) {
        SCOPED_TRACE(n);
        Interval i;
        i.SetChromaticStep(n);
        EXPECT_EQ(i.GetNameWithDirection(true), rows[11 - n]);
    }
    EXPECT_EQ(Interval(3, 0, -1).GetNameWithDirection(true), "4th downward");
    EXPECT_EQ(Interval(3, 0, -1).GetNameWithDirection(false), "perfect 4th downward");
}

TEST(Interval, SetChromaticKeepsStepsAndDirection)
{
    struct Case { int steps, direction, semitones, wantSteps, wantAlteration; };
    const Case cases[] = {
        {2, -1, -4, 2, 0},   // diatonic -2, chromatic -4: major 3rd down
        {1, 1, 1, 1, -1},    // minor 2nd up
        {5, -1, -8, 5, -1},  // minor 6th down
        {3, 1, 6, 3, 1},     // augmented 4th up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " to " << c.semitones);
        Interval i(c.steps, 0, c.direction);
        i.SetChromatic(c.semitones);
        ExpectInterval(i, c.wantSteps, c.wantAlteration, c.direction);
        EXPECT_EQ(i.GetChromaticStep(), c.semitones);
    }
}

TEST(Interval, FifthsOnTheCircle)
{
    struct Case { Interval interval; int fifths; };
    const Case cases[] = {
        {Interval(4, 0, 1), 1}, {Interval(3, 0, 1), -1}, {Interval(1, 0, 1), 2}, {Interval(2, -1, 1), -3},
        {Interval(2, 0, 1), 4}, {Interval(0, 1, 1), 7}, {Interval(0, 0, 1), 0}, {Interval(7, 0, 1), 0},
        {Interval(11, 0, 1), 1}, {Interval(1, 0, -1), -2}, {Interval(4, 0, -1), -1}, {Interval(3, 1, 1), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval.GetName());
        EXPECT_EQ(c.interval.GetFifths(), c.fifths);
    }
    // Every interval of the key table moves the tonic by its own key difference.
    const KeyIntervalTable& t = TheKeyIntervalTable();
    for (int d = KeyIntervalTable::kMin; d <= KeyIntervalTable::kMax; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(t.Upward(d).GetFifths(), d);
        EXPECT_EQ(t.Downward(d).GetFifths(), d);
        EXPECT_EQ(t.Nearest(d).GetFifths(), d);
    }
}

TEST(Interval, EqualityTreatsUnisonsAlike)
{
    EXPECT_EQ(Interval(0, 0, 1), Interval(0, 0, -1));
    EXPECT_FALSE(Interval(0, 1, 1) == Interval(0, 1, -1));
    EXPECT_FALSE(Interval(2, 0, 1) == Interval(2, 0, -1));
    EXPECT_FALSE(Interval(2, 0, 1) == Interval(2, -1, 1));
}

TEST(Interval, BinaryRecordRoundTrips)
{
    const Interval i(9, -1, -1);
    EXPECT_EQ(Serialized(i), std::string("\x09\xFF\xFF", 3));
    ExpectInterval(Deserialized<Interval>(Serialized(i)), 9, -1, -1);

    // Corrupt negative steps never index the class tables.
    const Interval b = Deserialized<Interval>(std::string("\x80\x00\x01", 3));
    EXPECT_GE(b.Steps(), 0);
    EXPECT_NO_THROW(b.GetName());
}
