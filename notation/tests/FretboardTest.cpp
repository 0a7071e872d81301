#include "notation/Fretboard.h"

#include "core/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Frets(const Fretboard& f)
{
    return std::vector<int>(f._frets, f._frets + f._stringCount);
}

std::vector<int> Fingers(const Fretboard& f)
{
    return std::vector<int>(f._fingers, f._fingers + f._stringCount);
}

}  // namespace

TEST(Fretboard, ParsesGrips)
{
    Fretboard a;
    EXPECT_EQ(a.Parse("xo222o A"), Fretboard::PARSE_OK);
    EXPECT_EQ(Frets(a), (std::vector<int>{31, 30, 2, 2, 2, 30}));
    EXPECT_EQ(a._baseFret, 1);
    EXPECT_EQ(a._barreCount, 0);
    EXPECT_EQ(Fingers(a), (std::vector<int>{0, 0, 0, 0, 0, 0}));

    Fretboard fingered;
    EXPECT_EQ(fingered.Parse("xo222o :002340"), Fretboard::PARSE_OK);
    EXPECT_EQ(Fingers(fingered), (std::vector<int>{0, 0, 2, 3, 4, 0}));

    Fretboard barre;
    EXPECT_EQ(barre.Parse("133211 3 (116)"), Fretboard::PARSE_OK);
    EXPECT_EQ(Frets(barre), (std::vector<int>{1, 3, 3, 2, 1, 1}));
    EXPECT_EQ(barre._baseFret, 3);
    ASSERT_EQ(barre._barreCount, 1);
    EXPECT_EQ(barre._barres[0], (Fretboard::Barre{1, 0, 5}));

    Fretboard movable;
    EXPECT_EQ(movable.Parse("133211 1-12 (116)"), Fretboard::PARSE_OK);
    EXPECT_EQ(movable._baseFret, 1);
    EXPECT_EQ(movable._lastBaseFret, 12);
    EXPECT_TRUE(movable.HasNoOpenString());
    EXPECT_FALSE(a.HasNoOpenString());
}

TEST(Fretboard, ParseErrorsByCode)
{
    struct Case { const char* text; int code; };
    const Case cases[] = {
        {"xo222", Fretboard::BAD_STRING_COUNT},
        {"", Fretboard::BAD_STRING_COUNT},
        {"xo22a2", Fretboard::BAD_FRET},
        {"xo2282", Fretboard::BAD_FRET},
        {"x02220 40", Fretboard::BAD_BASE_FRET},
        {"xo222o :0023", Fretboard::BAD_FINGERING},
        {"133211 (11)", Fretboard::BAD_BARRE},
        {"133211 (716)", Fretboard::BAD_BARRE},
        {"133211 (117)", Fretboard::BAD_BARRE},
        {"133211 (116116116116)", Fretboard::BAD_BARRE},
        {"x32010 % open C (11)", Fretboard::PARSE_OK},
        {"x32010 ; 40", Fretboard::PARSE_OK},
        {"x32010 -- :1", Fretboard::PARSE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fretboard f;
        EXPECT_EQ(f.Parse(c.text), c.code);
    }
}

TEST(Fretboard, TextFormReadsBack)
{
    for (const char* text : {"xo222o", "133211 3 (116)", "xo222o :002340", "x13331 3 (215) :013420",
                             "xxo232 :000132"}) {
        SCOPED_TRACE(text);
        Fretboard f;
        ASSERT_EQ(f.Parse(text), Fretboard::PARSE_OK);
        EXPECT_EQ(f.ToText(), text);
        Fretboard back;
        ASSERT_EQ(back.Parse(f.ToText()), Fretboard::PARSE_OK);
        EXPECT_EQ(back, f);
        EXPECT_EQ(Fingers(back), Fingers(f));
    }
}

TEST(Fretboard, TextWithoutFingeringClearsEveryFinger)
{
    Fretboard f;
    f.Parse("xo222o :002340");
    f.Parse("xo222o");
    EXPECT_EQ(Fingers(f), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.ToText(), "xo222o");
}

TEST(Fretboard, EqualityIgnoresFingering)
{
    Fretboard a, b;
    a.Parse("xo222o :002340");
    b.Parse("xo222o :001230");
    EXPECT_EQ(a, b);
    b.Parse("xo222o 2");
    EXPECT_FALSE(a == b);
}

TEST(Fretboard, MidiKeysInStandardTuning)
{
    Fretboard f;
    f.Parse("x32010");
    PreviewNotes keys = {{1, 1}};
    f.GetMidiKeys(keys, 0);
    EXPECT_EQ(keys, (PreviewNotes{{48, 90}, {52, 90}, {55, 90}, {60, 90}, {64, 90}}));
    f.Parse("133211 3");
    f.GetMidiKeys(keys, -12);
    EXPECT_EQ(keys, (PreviewNotes{{31, 90}, {38, 90}, {43, 90}, {47, 90}, {50, 90}, {55, 90}}));
}

TEST(Fretboard, RecordRoundTrip)
{
    Fretboard f;
    f.Parse("x13331 3 (215) :013420");
    f._displayFlags = 1;
    const std::string bytes = Serialized(f);
    EXPECT_EQ(bytes.size(), 2u + 3 + 6 + 6 + 2);
    const Fretboard back = Deserialized<Fretboard>(bytes);
    EXPECT_EQ(back, f);
    EXPECT_EQ(Fingers(back), Fingers(f));
    EXPECT_EQ(back._displayFlags, 1);
    EXPECT_EQ(Serialized(back), bytes);
}

TEST(Fretboard, RecordWithImpossibleCountsIsRejected)
{
    std::string bytes = Serialized(Fretboard());
    bytes[1] = 9;   // nine barres
    EXPECT_THROW(Deserialized<Fretboard>(bytes), std::runtime_error);
}
