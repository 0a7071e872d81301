// PitchTest.cpp: key numbers, respelling, transposition and the naming systems of pitches.
#include "core/MusicTerms/Pitch.h"

#include "core/MusicTerms/Interval.h"
#include "core/tests/MusicTerms/MusicTermsTestSupport.h"

#include <gtest/gtest.h>


TEST(Pitch, ValIsTheMidiKey)
{
    struct Case { int step, alteration, key; };
    const Case cases[] = {
        {35, 0, 60}, {35, 1, 61}, {36, 0, 62}, {37, -1, 63}, {41, 0, 71}, {42, 0, 72},
        {34, 0, 59}, {0, 0, 0}, {6, -2, 9}, {38, 2, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(Pitch(c.step, c.alteration).Val(), c.key);
    }
}

TEST(Pitch, FromMidiSpellsSharpsAndFlatsAsTheKeyNumberTable)
{
    const char* names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
    for (int key = 48; key < 72; ++key) {
        SCOPED_TRACE(key);
        const Pitch p = Pitch::FromMidi(key);
        EXPECT_EQ(p.Val(), key);
        EXPECT_EQ(p.GetEnglishName(), names[key % 12]);
        EXPECT_EQ(p.Octave(), key / 12);
    }
}

TEST(Pitch, SetFromSemitonesMovesTheStepBeyondDoubleAlterations)
{
    struct Case { int step; int key; int wantStep; int wantAlteration; };
    const Case cases[] = {
        {35, 63, 36, 1},    // C asked for 63: D sharp, not C with 3 sharps
        {35, 62, 35, 2},    // C double sharp stays
        {35, 57, 34, -2},   // C asked for 57: B double flat below
        {36, 59, 35, -1},   // D at 59: -3 moves down to C flat
        {35, 60, 35, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Pitch p(c.step, 0);
        p.SetFromSemitones(c.key);
        EXPECT_EQ(p.Step(), c.wantStep);
        EXPECT_EQ(p.Alteration(), c.wantAlteration);
        EXPECT_EQ(p.Val(), c.key);
    }
}

TEST(Pitch, TransposeByIntervals)
{
    struct Case { int step, alteration; Interval interval; int wantStep, wantAlteration; };
    const Case cases[] = {
        {36, 0, Interval(1, 0, 1), 37, 0},     // D + major 2nd = E
        {41, 0, Interval(1, -1, 1), 42, 0},    // B + minor 2nd = C of the next octave
        {35, 0, Interval(2, -1, 1), 37, -1},   // C + minor 3rd = E flat
        {35, 0, Interval(4, 0, -1), 31, 0},    // C - perfect 5th = F below
        {38, 1, Interval(7, 0, 1), 45, 1},     // F sharp + octave
        {37, 0, Interval(3, 1, 1), 40, 1},     // E + augmented 4th = A sharp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const Pitch p(c.step, c.alteration);
        const Pitch t = TransposedPitch(p, c.interval);
        EXPECT_EQ(t.Step(), c.wantStep);
        EXPECT_EQ(t.Alteration(), c.wantAlteration);
        EXPECT_EQ(t.Val(), p.Val() + c.interval.GetChromaticStep());
    }
}

TEST(Pitch, AddGivesTheTransposedPitchAndLeavesTheOriginal)
{
    const Pitch d(36, 0);
    const Pitch e = d.Add(Interval(1, 0, 1));
    EXPECT_EQ(e, Pitch(37, 0));
    EXPECT_EQ(d, Pitch(36, 0));
    EXPECT_EQ(Pitch(35, 0).Add(Interval(2, -1, -1)), Pitch(33, 0));   // C down a minor 3rd: A
}

TEST(Pitch, SimplifyRespellsDoubleAlterationsKeepingTheKey)
{
    struct Case { int step, alteration, wantStep, wantAlteration; };
    const Case cases[] = {
        {37, 2, 38, 1},    // E double sharp = F sharp
        {35, 2, 36, 0},    // C double sharp = D
        {36, -2, 35, 0},   // D double flat = C
        {38, -2, 37, -1},  // F double flat = E flat
        {35, 1, 35, 1},    // single alterations stay
        {35, -1, 35, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step * 10 + c.alteration);
        Pitch p(c.step, c.alteration);
        const int key = p.Val();
        p.Simplify();
        EXPECT_EQ(p.Step(), c.wantStep);
        EXPECT_EQ(p.Alteration(), c.wantAlteration);
        EXPECT_EQ(p.Val(), key);
        Pitch n(c.step, c.alteration);
        n.Normalize();
        EXPECT_EQ(n, p);
    }
    // Below C of octave 0 there is no step: B of octave 0, an octave higher.
    Pitch low(0, -2);
    low.Simplify();
    EXPECT_EQ(low.Step(), 6);
    EXPECT_EQ(low.Alteration(), -1);
    EXPECT_EQ(low.Val(), -2 + 12);
}

TEST(Pitch, FromIntervalGivesTheStepClassReachedFromC)
{
    const Pitch up = Pitch::FromInterval(Interval(9, -1, 1));   // minor 10th up: E flat
    EXPECT_EQ(up.Step(), 2);
    EXPECT_EQ(up.Alteration(), -1);
    const Pitch down = Pitch::FromInterval(Interval(2, 0, -1));   // major 3rd down: A flat
    EXPECT_EQ(down.Step(), 5);
    EXPECT_EQ(down.Alteration(), -1);
}

TEST(Pitch, LetterNamesInEveryNamingSystem)
{
    struct Case {
        int step, alteration;
        const char *english, *germanLetter, *germanLower, *german, *germanCasedLower, *chordRoot, *markup;
    };
    const Case cases[] = {
        {35, 0, "C", "C", "c", "C", "c", "C", "C"},
        {38, 1, "F#", "F#", "f#", "Fis", "fis", "F#", "F^#_"},
        {39, 2, "G##", "G##", "g##", "Gisis", "gisis", "G##", "G^##_"},
        {37, -1, "Eb", "Eb", "eb", "Es", "es", "Eb", "E^b_"},
        {40, -2, "Abb", "Abb", "abb", "Ases", "ases", "Abb", "A^bb_"},
        {36, -1, "Db", "Db", "db", "Des", "des", "Db", "D^b_"},
        {36, -2, "Dbb", "Dbb", "dbb", "Deses", "deses", "Dbb", "D^bb_"},
        {41, 0, "B", "H", "h", "H", "h", "H", "H"},
        {41, 1, "B#", "H#", "h#", "His", "his", "H#", "H#"},
        {41, -1, "Bb", "B", "b", "B", "b", "Bb", "B"},
        {41, -2, "Bbb", "Bb", "bb", "Bes", "bes", "Bbb", "Bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        const Pitch p(c.step, c.alteration);
        EXPECT_EQ(p.GetEnglishName(), c.english);
        EXPECT_EQ(p.GetLetterName(false, false), c.english);
        EXPECT_EQ(p.GetLetterName(true, false), c.germanLetter);
        EXPECT_EQ(p.GetLetterName(true, true), c.germanLower);
        EXPECT_EQ(p.GetGermanName(), c.german);
        EXPECT_EQ(p.GetGermanNameCased(true), c.germanCasedLower);
        EXPECT_EQ(p.GetChordRootName(), c.chordRoot);
        EXPECT_EQ(p.GetChordRootMarkup(), c.markup);
        EXPECT_EQ(p.GetName(), c.english);
        EXPECT_EQ(p.GetHName(), c.chordRoot);
    }
}

TEST(Pitch, StepAndSolfegeNames)
{
    const char* steps[7] = {"C", "D", "E", "F", "G", "A", "B"};
    const char* german[7] = {"C", "D", "E", "F", "G", "A", "H"};
    const char* solfege[7] = {"Do", "Re", "Mi", "Fa", "So", "La", "Si"};
    const char* lower[7] = {"do", "re", "mi", "fa", "so", "la", "si"};
    for (int i = 0; i < 7; ++i) {
        const Pitch p(35 + i, 1);
        EXPECT_EQ(p.GetStepName(), steps[i]);
        EXPECT_EQ(p.GetGermanLetter(), german[i]);
        EXPECT_EQ(p.GetSolfegeName(), solfege[i]);
        EXPECT_EQ(p.GetSolfegeNameLower(), lower[i]);
    }
    const char* accidentals[7] = {"???", "bb", "b", "", "#", "##", "???"};
    for (int a = -3; a <= 3; ++a)
        EXPECT_EQ(Pitch(35, a).GetAccidentalText(), accidentals[a + 3]);
}

TEST(Pitch, NamesWithOctaveMarks)
{
    struct Case { int step, alteration; const char *english, *german, *germanName; };
    const Case cases[] = {
        {35, 0, "c'", "c'", "c'"},
        {42, 1, "c#''", "c#''", "cis''"},
        {34, 0, "b", "h", "h"},
        {34, -1, "bb", "b", "b"},
        {28, 0, "c", "c", "c"},
        {27, -1, "Bb", "B", "B"},
        {21, 0, "C", "C", "C"},
        {14, 0, "C1", "C1", "C1"},
        {7, 1, "C#2", "C#2", "Cis2"},
        {6, 0, "B3", "H3", "H3"},
        {0, 0, "C3", "C3", "C3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const Pitch p(c.step, c.alteration);
        EXPECT_EQ(p.GetNameWithOctave(false), c.english);
        EXPECT_EQ(p.GetNameWithOctave(true), c.german);
        EXPECT_EQ(p.GetGermanNameWithOctave(), c.germanName);
    }
    EXPECT_EQ(Pitch(35, -1).GetGermanNameByOctave(), "ces");
    EXPECT_EQ(Pitch(27, 0).GetGermanNameByOctave(), "H");
}

TEST(Pitch, NamingModesOfTheNoteNameDisplay)
{
    struct Case { int mode; const char* bFlat; const char* fSharpHigh; };
    const Case cases[] = {
        {0, "b", "f#"}, {1, "B", "F#"}, {2, "b", "fis"}, {3, "B", "Fis"}, {4, "bb", "f#"},
        {5, "Bb", "F#"}, {6, "B", "f#''"}, {7, "B", "fis''"}, {8, "Bb", "f#''"}, {9, "si", "fa"},
        {10, "Si", "Fa"}, {-1, "Si", "Fa"},
    };
    const Pitch bFlat(27, -1);       // octave 3
    const Pitch fSharpHigh(45, 1);   // octave 6
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(bFlat.GetNameByMode(c.mode), c.bFlat);
        EXPECT_EQ(fSharpHigh.GetNameByMode(c.mode), c.fSharpHigh);
    }
}

TEST(Pitch, NegativeStepHasNoName)
{
    const Pitch p(-1, 0);
    for (const std::string& name : {p.GetStepName(), p.GetGermanLetter(), p.GetSolfegeName(),
                                    p.GetSolfegeNameLower(), p.GetEnglishName(), p.GetLetterName(true, true),
                                    p.GetNameWithOctave(false), p.GetGermanName(), p.GetGermanNameCased(false),
                                    p.GetGermanNameByOctave(), p.GetGermanNameWithOctave(), p.GetChordRootName(),
                                    p.GetChordRootMarkup()})
        EXPECT_EQ(name, "???");
}

TEST(Pitch, IntervalNameFromC)
{
    LanguageScope english(kEnglish);
    EXPECT_EQ(Pitch(37, -1).GetIntervalName(), "minor 3rd");
    EXPECT_EQ(Pitch(39, 0).GetIntervalName(), "5th");
    EXPECT_EQ(Pitch(38, 1).GetIntervalName(), "augmented 4th");
    EXPECT_EQ(Pitch(35, 0).GetIntervalName(), "prime");
    LanguageScope german(kGerman);
    EXPECT_EQ(Pitch(40, 0).GetIntervalName(), "gro\xDF" "e Sexte");
}

TEST(Pitch, DebugTextsAndBinaryRecord)
{
    const Pitch p(37, -1);
    EXPECT_EQ(p.GetTranspositionText(), "(-37,-1)");
    EXPECT_EQ(p.GetDebugText(), "(s=2,o=5,a=-1)");

    EXPECT_EQ(Serialized(p), std::string("\x25\xFF", 2));
    EXPECT_EQ(Deserialized<Pitch>(Serialized(p)), p);
}

TEST(Pitch, ReadingLettersAndAccidentals)
{
    struct Case { char c; int step; };
    const Case letters[] = {{'A', 5}, {'a', 5}, {'B', 6}, {'b', 6}, {'H', 6}, {'h', 6}, {'C', 0},
                            {'d', 1}, {'E', 2}, {'f', 3}, {'G', 4}, {'X', -1}, {'1', -1}};
    for (const Case& c : letters)
        EXPECT_EQ(StepFromLetter(c.c), c.step) << c.c;
    EXPECT_EQ(AlterationFromChar('#'), 1);
    EXPECT_EQ(AlterationFromChar('b'), -1);
    EXPECT_EQ(AlterationFromChar('B'), 100);
    EXPECT_EQ(AlterationFromChar('x'), 100);

    struct Text { const char* text; int step; };
    const Text texts[] = {
        {"c1", 35}, {"C1", 14}, {"c", 28}, {"C", 21}, {"h", 34}, {"H", 27}, {"B", 7}, {"b", 7},
        {"c6", 70}, {"c7", 28}, {"C3", 0}, {"C4", 21}, {"g2", 46}, {"", 7}, {"c#", 28},
    };
    for (const Text& t : texts)
        EXPECT_EQ(ParsePitchLetter(t.text), t.step) << t.text;
}
