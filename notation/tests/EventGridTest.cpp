#include "notation/EventGrid.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/GridMetric.h"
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

TEST(GridMetric, DefaultsScaleAndRecord)
{
    GridMetric style;
    EXPECT_EQ(style._fretDistance, 100);
    EXPECT_EQ(style._doubleSize, 200);
    style._fretRatio = 120;
    style.ScaleSize(1.5);
    EXPECT_EQ(style._stringDistance, 150);
    EXPECT_EQ(style._fretDistance, 180);
    style.SetScale(0.5);
    EXPECT_EQ(style._stringDistanceScaled, 75);
    EXPECT_EQ(style._nutPen.scaledWidth, 27);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    style.Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    GridMetric back;
    back._fretRatio = 120;   // the ratio is not stored: the fret distance follows the strings
    back.Serialize(r);
    EXPECT_EQ(back._stringDistance, 150);
    EXPECT_EQ(back._fretDistance, 180);
    EXPECT_EQ(back._nutPen.width, 54);
    EXPECT_EQ(r.BytesLeft(), 0);
}

TEST_F(EventGridTest, GridsThroughTheRecordingDevice)
{
    RecordingDC dc;
    GridMetric style;
    style.SetScale(1.0);
    dc.Note("C x32010: nut, a muted string, open strings, three stopped strings");
    GridSymbol(GridFromChordText("C").index).DrawGrid(dc, 0, 0, style);
    for (int v = 1; v <= 4; ++v) {
        const GridSymbol grid(GridFromChordText("C:" + std::to_string(v)).index);
        if (grid.GetFretboard()._barreCount == 0)
            continue;
        dc.Note("a grip with a barre that does not fit C: the grid area filled, no nut at base fret " +
                std::to_string(grid.GetFretboard()._baseFret));
        grid.DrawGrid(dc, 1000, 0, style);
    }
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/grid-ref.draw");
}
