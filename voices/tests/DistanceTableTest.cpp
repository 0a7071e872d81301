// Springs and the distance table: the spring arithmetic, the derived distances,
// the interpolated lookups, and the stored and text forms.
#include "voices/DistanceTable.h"

#include "core/MusicTerms/NoteValue.h"
#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "voices/DynDist.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

TEST(DynDist, FromLengthNormalisesAMinimumAboveTheLength)
{
    EXPECT_EQ(DynDist::DynDistFromLength(300, 400), DynDist(400, 600, 0, 400));
    EXPECT_EQ(DynDist::DynDistFromLength(400, 100), DynDist(400, 800, 300, 100));
}

TEST(DynDist, StretchForALength)
{
    const DynDist spring(400, 800, 300, 100);
    struct Case { int length; double stretch; };
    const std::vector<Case> cases = {
        {400, 0.0}, {800, 0.5}, {1200, 1.0}, {250, -0.5}, {100, -1.0}, {99, -2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(spring.GetStretchFor(c.length), c.stretch) << c.length;
    EXPECT_DOUBLE_EQ(DynDist(400, 800, 0, 400).GetStretchFor(399), -2.0);
    // A spring that cannot grow stays at its length instead of dividing by zero.
    EXPECT_DOUBLE_EQ(DynDist(400, 0, 0, 400).GetStretchFor(500), 0.0);
}

TEST(DynDist, LengthForAStretch)
{
    const DynDist spring(100, 200, 30, 70);
    EXPECT_EQ(spring.GetForStretch(0.0), 100);
    EXPECT_EQ(DynDist(100, 7, 9, 3).GetForStretch(0.0), 100);
    EXPECT_EQ(spring.GetForStretch(0.5), 200);
    EXPECT_EQ(spring.GetForStretch(-0.09), 98);   // -2.7 + 0.5 cut toward zero
    EXPECT_EQ(spring.GetForStretch(-1.0), 71);   // -30 + 0.5 cut toward zero
}

TEST(DynDist, MaxKeepsTheLargerLengthAndMinimum)
{
    DynDist a(300, 600, 100, 200);
    a.Max(DynDist(400, 500, 350, 50));
    EXPECT_EQ(a, DynDist(400, 500, 200, 200));
    // The other's length is below the kept minimum: the length rises to it.
    DynDist b(100, 200, 0, 500);
    b.Max(DynDist(300, 900, 250, 50));
    EXPECT_EQ(b, DynDist(500, 100, 0, 500));
}

TEST(DynDist, ApplyStretchFixesTheStretchIntoTheSpring)
{
    struct Case { DynDist in; float s; DynDist out; };
    const std::vector<Case> cases = {
        {{400, 800, 300, 100}, 0.1f, {480, 880, 380, 100}},
        {{400, 800, 300, 100}, -0.5f, {251, 502, 151, 100}},   // k = trunc(-150 + 0.5)
        {{400, 800, 300, 100}, -1.0f, {101, 202, 1, 100}},
        // A zero spring compressed: nothing to scale, nothing divided by zero.
        {{0, 0, 0, 0}, -0.5f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DynDist d = c.in;
        d.ApplyStretch(c.s);
        EXPECT_EQ(d, c.out) << c.s;
    }
}

TEST(DynDist, ScaledAddedAndShifted)
{
    EXPECT_EQ(DynDist(400, 800, 300, 100).Scaled(0.5f), DynDist(200, 400, 150, 50));
    EXPECT_EQ(DynDist(3, 5, 1, 1).Scaled(0.5f), DynDist(2, 3, 1, 1));
    DynDist sum(100, 200, 50, 50);
    sum.Add(DynDist(10, 20, 5, 5));
    EXPECT_EQ(sum, DynDist(110, 220, 55, 55));
    sum.AddFixed(40);
    EXPECT_EQ(sum, DynDist(150, 220, 55, 95));

    DynDist keep(400, 800, 200, 200);
    keep.AddKeepRatio(100);
    EXPECT_EQ(keep, DynDist(500, 1000, 300, 200));
    DynDist zero;
    zero.AddKeepRatio(100);   // no ratio to keep: the usual 2
    EXPECT_EQ(zero, DynDist(100, 200, 100, 0));

    DynDist clamped(500, 1000, 300, 200);
    clamped.AddClamped(-400);
    EXPECT_EQ(clamped, DynDist(100, 200, 0, 100));
    clamped.AddClamped(-700);
    EXPECT_EQ(clamped, DynDist(0, 0, 0, 0));
    clamped.AddClamped(50);   // an empty spring stays empty
    EXPECT_EQ(clamped, DynDist());
}

TEST(DynDist, Dump)
{
    EXPECT_EQ(DynDist(400, 800, 300, 100).DumpText(), "[  400   800   300   100]");
    EXPECT_STREQ(DynDist::DumpHeaderText(), "[  d    plus minus  min.]\n");
}

TEST(DistanceTable, DefaultsGiveTheDerivedValues)
{
    const DistanceTable t(900, 73.9f);   // the factor is cut, not rounded
    EXPECT_EQ(static_cast<int>(t._factor), 73);
    const int d[] = {1232, 1232, 900, 657, 479, 349, 254, 185, 135, 98};
    const int e[] = {985, 985, 720, 525, 383, 279, 203, 148, 108, 78};
    const int a[] = {127, 127, 127, 127, 127, 127, 127, 92, 67, 49};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(t.GetDistance(NoteValue(k)), d[k - 1]) << k;
        EXPECT_EQ(t.GetBarEndDistance(NoteValue(k)), e[k - 1]) << k;
        EXPECT_EQ(t.GetMinGap(k), a[k - 1]) << k;
    }
    EXPECT_EQ(t.GetEmptyBarWidth(), 1437);
    EXPECT_EQ(t._startMinGap, 80);
    EXPECT_EQ(t._endMinGap, 90);
}

TEST(DistanceTable, DottedAndTupletValuesInterpolate)
{
    const DistanceTable t;
    struct Case { NoteValue value; int distance; };
    const std::vector<Case> cases = {
        {NoteValue(NVQuarter, 1), (479 + 657) / 2},
        {NoteValue(NVQuarter, 0, 2, 3), (68 * 349 + 32 * 479) / 100},   // a triplet: 66 per cent
        {NoteValue(NVEighth, 2), (25 * 349 + 75 * 479) / 100},
        {NoteValue(NVQuarter, 0, 2, 1), 657},   // twice its length: the next longer value
        {NoteValue(NVQuarter, 0, 2, 4), 349},   // half its length: the next shorter value
        {NoteValue(NVQuarter, 0, 1, 4), 349},   // a quarter of its length: no shorter than half
        {NoteValue(NVQuarter, 0, 3, 3), 479},   // a ratio of one is no tuplet
        {NoteValue(NV128th, 0, 2, 3), 98},
        {NoteValue(NVLonga, 1), 1232},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.GetDistance(c.value), c.distance) << c.value.ToString();
    EXPECT_EQ(t.GetBarEndDistance(NoteValue(NVQuarter, 1)), (383 + 525) / 2);
}

TEST(DistanceTable, NominalBeyondTheTableReportsAndUsesTheShortest)
{
    const DistanceTable t;
    ProblemList problems;
    ScopedProblemList scope(&problems);
    EXPECT_EQ(t.GetDistance(NoteValue(11)), 98);
    EXPECT_EQ(problems.Newest(), "Interner Indexfehler 11");
}

TEST(DistanceTable, ComparesParametersOnly)
{
    DistanceTable a;
    DistanceTable b(900, 73.0f);
    EXPECT_TRUE(a == b);
    b._endMinGap = 91;
    EXPECT_TRUE(a != b);
    DistanceTable c;
    c.ResetToDefaults();
    EXPECT_EQ(c._startMinGap, 90);
    EXPECT_EQ(c._endMinGap, 80);
    EXPECT_TRUE(c != a);
    c = a;
    EXPECT_TRUE(c == a);
}

TEST(DistanceTable, BinaryRoundTripRecomputes)
{
    DistanceTable t(1000, 70.0f);
    t._barEndFactor = 75;
    t._emptyBarFactor = 2.5f;
    t._startMinGap = 60;
    t._endMinGap = 110;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t.Serialize(w);
    w.Close();
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 70);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 75);

    std::istringstream in(bytes);
    BinaryStream r(&in);
    DistanceTable back;
    back.Serialize(r);
    EXPECT_TRUE(back == t);
    EXPECT_EQ(back.GetDistance(NoteValue(NVQuarter)), 490);   // 1000 * 70 / 100 * 70 / 100
    EXPECT_EQ(back.GetEmptyBarWidth(), 1225);
}

TEST(DistanceTable, OxelText)
{
    DistanceTable t;
    std::ostringstream out;
    t.WriteText(out);
    EXPECT_EQ(out.str(),
              "DistanceTable{ wholedist=900 factor=73 barendfactor=80 emptybarfactor=3 startmingap=80 endmingap=90}\n");
}

TEST(DistanceTable, DumpNamesEveryValue)
{
    const std::string text = DistanceTable().DumpText();
    EXPECT_EQ(text.rfind("*** Distanz-Tabelle: *** \n", 0), 0u);
    EXPECT_NE(text.find(" emptyBar    : 1437  \n"), std::string::npos);
    EXPECT_NE(text.find(":  479  (a=127, e=383)\n"), std::string::npos);
}

}  // namespace
