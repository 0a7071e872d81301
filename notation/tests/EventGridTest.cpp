#include "notation/EventGrid.h"

#include "notation/tests/NotationTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

class EventGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadShippedChordTable();
        std::istringstream in("C x32010\nC x35553 3 (115)\nC 8xx555\nC 332010\nAm xo221o\n");
        TheGridTable().Read(in);
    }
    void TearDown() override { TheGridTable().Clear(); }
};

TEST_F(EventGridTest, GridTextSelectsVariants)
{
    const int first = GridFromChordText("C").index;
    ASSERT_GE(first, 0);
    EXPECT_EQ(GridFromChordText("C:0").index, first);
    EXPECT_EQ(GridFromChordText("C:9").index, first);
    const GridLookup second = GridFromChordText("C:2");
    EXPECT_NE(second.index, first);
    EXPECT_EQ(second.variant, 1);
    EXPECT_EQ(second.gripCount, 3);
    EXPECT_EQ(GridFromChordText("Cqq").error, 1);
    EXPECT_EQ(GridFromChordText("D7").error, 2);
    EXPECT_EQ(GridFromChordText("Am").typeText, "m");
}

TEST_F(EventGridTest, OxelTextReadsBackToTheSameGrip)
{
    const GridLookup second = GridFromChordText("C:2");
    EventGrid grid(second.index);
    std::string out;
    grid.WriteTextScaled(out, 1.0);
    EXPECT_EQ(out, "F{C:2 } ");
    EXPECT_EQ(GridFromChordText("C:2").index, second.index);
    EventGrid first(GridFromChordText("C").index);
    first.GetSymbol()->SetPosition(CPoint(100, -200));
    out.clear();
    first.WriteTextScaled(out, 1.0);
    EXPECT_EQ(out, "F{C  dx=100 dy=200} ");
}

TEST_F(EventGridTest, NextVariantWraps)
{
    GridSymbol symbol(GridFromChordText("C").index);
    EXPECT_EQ(symbol.GetGridVariant(), 0);
    symbol.NextVariant();
    EXPECT_EQ(symbol.GetGridVariant(), 1);
    symbol.NextVariant();
    symbol.NextVariant();
    EXPECT_EQ(symbol.GetGridVariant(), 0);
    EXPECT_EQ(symbol.SetFromChord(ChordBase("Am")), 0);
    EXPECT_EQ(symbol.GetChord().GetText(), "Am");
    EXPECT_EQ(symbol.SetFromChord(ChordBase("F#7")), 1);
}
