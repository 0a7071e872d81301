// NoteValueTest.cpp: ticks of note values, note values of lengths, splits and texts.
#include "core/MusicTerms/NoteValue.h"

#include "core/tests/MusicTerms/MusicTermsTestSupport.h"

#include <gtest/gtest.h>


namespace {

std::string Describe(const NoteValue& v)
{
    return std::to_string(v._nominalValue) + "," + std::to_string(v._augmentation) + "," +
           std::to_string(v._tupletNum) + ":" + std::to_string(v._tupletDen);
}

std::string Describe(const std::vector<NoteValue>& values)
{
    std::string s;
    for (const NoteValue& v : values)
        s += "(" + Describe(v) + ")";
    return s;
}

} // namespace

TEST(NoteValue, TicksOfNominalValuesDotsAndTuplets)
{
    const int nominal[11] = {0, 15360, 7680, 3840, 1920, 960, 480, 240, 120, 60, 30};
    for (int n = 0; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NoteValue(n).GetTicks(), nominal[n]);
        EXPECT_EQ(NoteValue(n).GetNominalTicks(), nominal[n]);
    }
    struct Case { NoteValue value; int ticks, untupled, percent; };
    const Case cases[] = {
        {NoteValue(NVQuarter, 1), 1440, 1440, 150},
        {NoteValue(NVHalf, 2), 3360, 3360, 175},
        {NoteValue(NVWhole, 3), 7200, 7200, 187},
        {NoteValue(NVQuarter, 4), 960, 960, 100},       // other dot counts leave the base
        {NoteValue(NVEighth, 0, 2, 3), 320, 480, 66},   // triplet eighth
        {NoteValue(NV16th, 0, 4, 5), 192, 240, 80},     // quintuplet sixteenth
        {NoteValue(NVEighth, 1, 2, 3), 480, 720, 100},
        {NoteValue(NV128th, 1), 45, 45, 150},
        {NoteValue(NVQuarter, 0, 2, 0), 960, 960, 100}, // a zero denominator does not divide
        {NoteValue(NVQuarter, 0, 1, 4), 240, 960, 25},  // four quarters in the time of one
        {NoteValue(NVHalf, 0, 1, 1), 1920, 1920, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.value));
        EXPECT_EQ(c.value.GetTicks(), c.ticks);
        EXPECT_EQ(c.value.GetUntupledTicks(), c.untupled);
        EXPECT_EQ(c.value.GetPercentOfNominal(), c.percent);
    }
    EXPECT_EQ(kTicksPerWhole, NoteValue(NVWhole).GetTicks());
    EXPECT_EQ(NoteValue(NVUndefined).GetPercentOfNominal(), 0);
}

TEST(NoteValue, CountBeats)
{
    struct Case { int ticks, count, nominal; };
    const Case cases[] = {
        {2880, 3, 5}, {3840, 1, 3}, {30, 1, 10}, {90, 3, 10}, {15360, 1, 1}, {30720, 2, 1},
        {1200, 5, 7}, {2970, 99, 10}, {3000, 25, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        int count = 0, nominal = 0;
        CountBeats(c.ticks, count, nominal);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(nominal, c.nominal);
    }
    struct Bad { int ticks; const char* error; };
    const Bad bad[] = {
        {20, "Error 1 in CountBeats"}, {0, "Error 1 in CountBeats"}, {-30, "Error 1 in CountBeats"},
        {3850, "Error 2 in CountBeats"}, {45, "Error 2 in CountBeats"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.ticks);
        int count = 0, nominal = 0;
        try {
            CountBeats(b.ticks, count, nominal);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), b.error);
        }
        EXPECT_FALSE(CountBeatsNoThrow(b.ticks, count, nominal));
    }
    int count = 0, nominal = 0;
    EXPECT_FALSE(CountBeatsNoThrow(3000, count, nominal));
    EXPECT_TRUE(CountBeatsNoThrow(2970, count, nominal));
}

TEST(NoteValue, SetFromTicks)
{
    struct Case { int ticks; int nominal, dots; };
    const Case cases[] = {
        {1440, NVQuarter, 1}, {3840, NVWhole, 0}, {3360, NVHalf, 2}, {7200, NVWhole, 3},
        {30, NV128th, 0}, {15360, NVLonga, 0}, {90, NV64th, 1}, {11520, NVBreve, 1}, {23040, NVLonga, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        NoteValue v(NVHalf, 0, 2, 3);
        v.SetFromTicks(c.ticks);
        EXPECT_EQ(Describe(v), Describe(NoteValue(c.nominal, c.dots, 1, 1)));
        EXPECT_EQ(v.GetTicks(), c.ticks);
    }
    struct Bad { int ticks; const char* error; };
    const Bad bad[] = {
        {1200, "TODO: komplexe Notenteilung..."},   // five sixteenths
        {45, "Error 2 in CountBeats"},              // a dotted 128th is not a multiple of 30
        {46080, "TODO: komplexe Notenteilung..."},  // a dotted double longa has no written value
        {20, "Error 1 in CountBeats"},
        {1441, "Error 2 in CountBeats"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.ticks);
        NoteValue v;
        try {
            v.SetFromTicks(b.ticks);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), b.error);
        }
        NoteValue n(NVQuarter, 1, 2, 3);
        n.SetFromTicksNoThrow(b.ticks);
        EXPECT_EQ(Describe(n), "0,0,1:1");
    }
}

TEST(NoteValue, SetFromTicksWithTupletRatios)
{
    NoteValue v;
    v.SetFromTicksTuplet(320, 2, 3);
    EXPECT_EQ(Describe(v), "6,0,2:3");
    EXPECT_EQ(v.GetTicks(), 320);
    v.SetFromRealTicks(319.9, 2, 3);
    EXPECT_EQ(Describe(v), "6,0,2:3");
    v.SetFromRealTicks(192.0, 4, 5);
    EXPECT_EQ(Describe(v), "7,0,4:5");
    EXPECT_THROW(v.SetFromTicksTuplet(320, 0, 3), std::runtime_error);
    EXPECT_THROW(v.SetFromRealTicks(320, 0, 3), std::runtime_error);
    EXPECT_THROW(v.SetFromRealTicks(1e300, 1, 1), std::runtime_error);

    // The same under the names the importers and the sequencer use.
    v.SetFromTicksWithRatio(192, 4, 5);
    EXPECT_EQ(Describe(v), "7,0,4:5");
    EXPECT_EQ(Describe(NoteValue::FromTicksTuplet(639.8, 2, 3)), "5,0,2:3");   // 960 untupled after rounding
    EXPECT_EQ(Describe(NoteValue::FromTicksTuplet(1440.0, 1, 1)), "5,1,1:1");
    EXPECT_THROW(NoteValue::FromTicksTuplet(1200.0, 1, 1), std::runtime_error);

    v.SetTuplet({0x102, 0x305});
    EXPECT_EQ(v._tupletNum, 2);
    EXPECT_EQ(v._tupletDen, 5);
}

TEST(NoteValue, SetNearestPrefersTheLongerValueOnTies)
{
    struct Case { int ticks; int nominal; };
    const Case cases[] = {
        {1000, NVQuarter}, {1440, NVHalf}, {10, NVWhole}, {0, NVWhole}, {-5, NVWhole},
        {3840, NVWhole}, {9000, NVWhole}, {50, NV64th}, {45, NV64th}, {40, NV128th}, {2880, NVWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        NoteValue v(NVQuarter, 2, 2, 3);
        v.SetNearest(c.ticks);
        EXPECT_EQ(Describe(v), Describe(NoteValue(c.nominal, 0, 1, 1)));
        EXPECT_EQ(Describe(NoteValue::Nearest(c.ticks)), Describe(v));
    }
}

TEST(NoteValue, Ticks2NoteValueSplitsIntoPlainAndDottedValues)
{
    struct Case { int ticks; std::vector<NoteValue> values; };
    const Case cases[] = {
        {2880, {NoteValue(NVHalf, 1)}},
        {4800, {NoteValue(NVQuarter), NoteValue(NVWhole)}},
        {3360, {NoteValue(NVQuarter, 1), NoteValue(NVHalf)}},
        {2970, {NoteValue(NV64th, 1), NoteValue(NVHalf, 1)}},
        {3000, {}},
        {20, {}},
        {3850, {}},
        {30720, {}},   // two longas: nothing longer than a longa is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(Describe(Ticks2NoteValue(c.ticks)), Describe(c.values));
    }
    for (int ticks = 30; ticks <= 15360; ticks += 30) {
        SCOPED_TRACE(ticks);
        const std::vector<NoteValue> values = Ticks2NoteValue(ticks);
        if (ticks == 3000) {
            EXPECT_TRUE(values.empty());
            continue;
        }
        int sum = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_LE(values[i]._augmentation, 1);
            if (i > 0) {
                EXPECT_LE(values[i - 1].GetTicks(), values[i].GetTicks());   // shortest first
            }
            sum += values[i].GetTicks();
        }
        EXPECT_EQ(sum, ticks);
    }
}

TEST(NoteValue, Texts)
{
    const char* shortTexts[11] = {"?", "44", "22", "1", "2", "4", "8", "16", "32", "64", "128"};
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(NoteValue(n).GetShortText(), shortTexts[n]);
    EXPECT_EQ(NoteValue(NVQuarter, 1).GetShortText(), "4.");
    EXPECT_EQ(NoteValue(NVHalf, 3).GetShortText(), "2...");

    struct Case { NoteValue value; const char* text; };
    const Case cases[] = {
        {NoteValue(NVEighth, 1, 2, 3), "8.T"}, {NoteValue(NVQuarter, 0, 3, 2), "4D"},
        {NoteValue(NV16th, 0, 4, 5), "16Q"},   {NoteValue(NVEighth, 0, 4, 7), "8S"},
        {NoteValue(NVEighth, 0, 6, 7), "8S"},  {NoteValue(NVEighth, 0, 4, 9), "8N"},
        {NoteValue(NVEighth, 0, 8, 9), "8N"},  {NoteValue(NVEighth, 0, 2, 5), "8[5:2]"},
        {NoteValue(NVQuarter), "4"},           {NoteValue(NVQuarter, 0, 1, 7), "4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.ToString(), c.text);
}

TEST(NoteValue, LocalizedNames)
{
    struct Case { int language; NoteValue value; const char* name; };
    const Case cases[] = {
        {kGerman, NoteValue(NVQuarter, 1), "punktierte Viertel"},
        {kEnglish, NoteValue(NVQuarter, 1), "augmented Quarter"},
        {kEnglish, NoteValue(NV128th), "128th"},
        {kDutch, NoteValue(NVEighth, 2), "dubbel-vermeerderd Achste"},
        {kDanish, NoteValue(NV16th), "16. del"},
        {kDanish, NoteValue(NVWhole, 3), "tredobbelt punkteret Hel"},
        {kFrench, NoteValue(NVHalf), "Half"},
        {kGerman, NoteValue(NVUndefined), "Undefined"},
        {kDutch, NoteValue(NVUndefined), "Onbepaald"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope scope(c.language);
        EXPECT_EQ(c.value.GetLocalizedName(), c.name);
    }
}

TEST(NoteValue, MusicXMLTypeNames)
{
    struct Case { const char* name; int nominal; };
    const Case cases[] = {
        {"long", 1}, {"breve", 2}, {"whole", 3}, {"quarter", 5}, {"128th", 10},
        {"256th", 255}, {"Quarter", 255}, {"", 255}, {"Undefined", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteValue::NominalFromMusicXMLType(c.name), c.nominal) << c.name;
        EXPECT_EQ(NoteValue::NominalFromName(c.name), c.nominal) << c.name;
    }
    EXPECT_STREQ(kMusicXMLTypeNames[12], "512th");
}

TEST(NoteValue, EqualityAndOrder)
{
    EXPECT_TRUE(NoteValue(NVQuarter, 0, 2, 0) == NoteValue(NVQuarter, 0, 2, 3));
    EXPECT_FALSE(NoteValue(NVQuarter, 0, 2, 3) == NoteValue(NVQuarter, 0, 2, 0));
    EXPECT_TRUE(NoteValue(NVQuarter, 0, 2, 3) != NoteValue(NVQuarter, 1, 2, 3));
    EXPECT_TRUE(NoteValue(NVQuarter, 0, 2, 3) != NoteValue(NVQuarter, 0, 1, 3));
    EXPECT_TRUE(NoteValue(NVEighth) < NoteValue(NVQuarter));
    EXPECT_FALSE(NoteValue(NVQuarter, 0, 2, 3) < NoteValue(NVEighth, 0, 4, 3));   // 640 vs 640
}

TEST(NoteValue, BinaryRecordRoundTrips)
{
    const NoteValue v(NVEighth, 1, 2, 3);
    EXPECT_EQ(Serialized(v), std::string("\x06\x01\x02\x03", 4));
    EXPECT_EQ(Describe(Deserialized<NoteValue>(Serialized(v))), "6,1,2:3");
}
