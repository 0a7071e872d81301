// DashStyleTableTest.cpp: the seventeen dash styles and how dashes are fitted to a line.
#include "core/MusicTerms/DashStyleTable.h"

#include <gtest/gtest.h>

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
