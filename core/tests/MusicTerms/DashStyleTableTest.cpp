// DashStyleTableTest.cpp: the seventeen dash styles and how dashes are fitted to a line.
#include "core/MusicTerms/DashStyleTable.h"

#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

TEST(DashStyleTable, HoldsTheSeventeenStyles)
{
    const DashStyleTable& t = TheDashStyleTable();
    ASSERT_EQ(t.Count(), 17);
    struct Row { int style, dash, gap, endSpace; };
    const Row rows[] = {
        {0, 0, 0, 0}, {1, 90, 550, 25}, {2, 60, 40, 0}, {3, 100, 30, 0}, {4, 100, 30, 0},
        {5, 100, 100, 0}, {6, 100, 200, 0}, {7, 100, 300, 0}, {8, 60, 40, 0}, {9, 60, 60, 0},
        {10, 60, 120, 0}, {11, 60, 180, 0}, {12, 10, 40, 0}, {13, 10, 100, 0}, {14, 10, 200, 0},
        {15, 90, 550, 0}, {16, 90, 850, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        const DashStyle& s = t.Get(r.style);
        EXPECT_EQ(s.dash, r.dash);
        EXPECT_EQ(s.gap, r.gap);
        EXPECT_EQ(s.endSpace, r.endSpace);
        EXPECT_EQ(s.staffUnits, 1);
    }
    // Numbers never stored by the program read as the solid style.
    EXPECT_EQ(&t.Get(17), &t.Get(0));
    EXPECT_EQ(&t.Get(-1), &t.Get(0));
}

TEST(DashStyleTable, StyleZeroAndTinyPatternsAreSolid)
{
    const DashStyleTable& t = TheDashStyleTable();
    EXPECT_TRUE(DashStyleTable::Fit(t.Get(0), 1000, 0, 0).solid);
    EXPECT_TRUE(DashStyleTable::Fit(t.Get(12), 1000, 1, 3).solid);   // dash + gap of 4
    EXPECT_FALSE(DashStyleTable::Fit(t.Get(12), 1000, 1, 4).solid);
}

TEST(DashStyleTable, FittedDashesFillTheLineExactly)
{
    const DashStyleTable& t = TheDashStyleTable();
    for (int style = 1; style < t.Count(); ++style) {
        for (double length : {500.0, 1234.0, 5000.0}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " length " << length);
            const DashStyle& s = t.Get(style);
            const DashLayout l = DashStyleTable::Fit(s, length, s.dash, s.gap);
            if (l.solid)
                continue;
            EXPECT_NEAR(l.count * l.dash + (l.count - 1) * l.gap + 2 * l.endSpace, length, 1e-6);
            if (style == 1)
                EXPECT_NEAR(l.endSpace, l.gap / 4, 1e-9);   // a quarter of a gap free at each end
            else
                EXPECT_EQ(l.endSpace, 0.0);                 // starts and ends with a dash
        }
    }
}

TEST(DashStyleTable, DashCountIsRounded)
{
    // Style 5: dash 100, gap 100: (1050 + 100) / 200 = 5.75 gives 6 dashes.
    const DashLayout l = DashStyleTable::Fit(TheDashStyleTable().Get(5), 1050, 100, 100);
    EXPECT_EQ(l.count, 6);
    EXPECT_NEAR(l.gap, 90.0, 1e-9);
}

// Every style as drawn: a line of 2000 units with the style's own lengths,
// one character per 12.5 units ('-' where the cell holds ink), and the fitted numbers.
// The picture shows what the table's numbers mean, which a copy of the
// numbers cannot.
TEST(DashStyleTable, EveryStyleAsDrawn)
{
    const DashStyleTable& t = TheDashStyleTable();
    constexpr double kLength = 2000;
    constexpr double kUnit = 12.5;
    std::string text;
    for (int style = 0; style < t.Count(); ++style) {
        const DashStyle& s = t.Get(style);
        const DashLayout l = DashStyleTable::Fit(s, kLength, s.dash, s.gap);
        std::string picture(static_cast<size_t>(kLength / kUnit), l.solid ? '-' : ' ');
        for (int d = 0; !l.solid && d < l.count; ++d) {
            const double from = l.endSpace + d * (l.dash + l.gap);
            for (size_t c = 0; c < picture.size(); ++c) {
                const double left = static_cast<double>(c) * kUnit;
                if (left < from + l.dash && left + kUnit > from)   // the cell holds ink
                    picture[c] = '-';
            }
        }
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "%2d %s %3d x %6.2f gap %7.2f end %6.2f", style,
                      l.solid ? "solid" : "dash ", l.count, l.dash, l.gap, l.endSpace);
        text += std::string(numbers) + " |" + picture + "|\n";
    }
    ExpectMatchesGolden(text, "core/tests/MusicTerms/data/dash-styles-ref.txt");
}
