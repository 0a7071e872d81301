#include "document/Clef.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/DocumentTestSupport.h"
#include "voices/GlyphMetrics.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

TEST(Clef, NamesAreCaseSensitiveAndUnknownNamesGiveTheEmptyClef)
{
    EXPECT_EQ(Clef::FromName("G").Kind(), 1);
    EXPECT_EQ(Clef::FromName("G-15").Kind(), 17);
    EXPECT_EQ(Clef::FromName("TAB").Kind(), 15);
    EXPECT_EQ(Clef::FromName("g").Kind(), 0);
    EXPECT_EQ(Clef::FromName("").Kind(), 0);
}

TEST(Clef, TableRowsAndKeySignatureSteps)
{
    EXPECT_STREQ(Clef(2).Info().sign, "F");
    EXPECT_EQ(Clef(4).Info().line, 4);
    EXPECT_EQ(Clef(9).Info().octave, -1);
    EXPECT_FALSE(Clef(13).HasKeySignatures());
    EXPECT_EQ(Clef(1).SharpStep(0), 8);
    EXPECT_EQ(Clef(2).FlatStep(6), -1);
    EXPECT_EQ(Clef(15).SharpStep(0), 0);
    int glyph = 0, dx = 0, dy = 0;
    ASSERT_TRUE(Clef(17).OctaveMark(glyph, dx, dy));
    EXPECT_EQ(glyph, 60);
    EXPECT_EQ(dy, -416);
    EXPECT_FALSE(Clef(1).OctaveMark(glyph, dx, dy));
}

TEST(Clef, StoredKindOutsideTheTableReadsWithoutReachingPastIt)
{
    Clef clef(99);
    EXPECT_STREQ(clef.Name(), "*");
}

TEST(Clef, BinaryFormIsOneInt)
{
    Clef clef(11);
    const std::string bytes = WriteBytes(clef);
    EXPECT_EQ(bytes, std::string("\x0b\0\0\0", 4));
    Clef back(0);
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(back, clef);
}

TEST(Clef, WrittenShortOrWithShift)
{
    OxelWriter w;
    WriteClef(w, Clef(15), 0);
    EXPECT_EQ(w.Text(), "$TAB ");
    EXPECT_EQ(w._clef, 15);
    WriteClef(w, Clef::FromName("G-15"), 40);
    EXPECT_EQ(w.Text(), "$TAB Clef{G-15 dx=40} ");
    EXPECT_EQ(w._clef, 17);
    EXPECT_EQ(Clef::FromName("g"), Clef(0));
}

namespace {

struct FixedBoxes : EventGlyphMetrics
{
    EventGlyphBox GetBox(int glyph, int, const MasterStaff*) const override { return {0, -10, glyph * 10, 10}; }
    int DotDistance(int, const MasterStaff*) const override { return 0; }
    int DotSpacing(int, const MasterStaff*) const override { return 0; }
};

} // namespace

TEST(Clef, WidthFromTheGlyphBox)
{
    const FixedBoxes boxes;
    Piece piece(nullptr);
    MasterStaff staff(&piece);   // unit 1.75 at size 700
    EXPECT_EQ(Clef(1).GetWidth(boxes, &staff), 560);
    EXPECT_EQ(Clef(12).GetWidth(boxes, &staff), 560 + 262);
    EXPECT_EQ(Clef(12).GetWidth(boxes, nullptr), 560 + 150);
}

// Notes are read, spelled, recorded and imported against one bottom-line step per clef; the
// four clefs whose steps are fixed by the file format, and the octave clefs an octave apart.
TEST(Clef, BottomStepsOfTheStaffLine)
{
    EXPECT_EQ(Clef(Clef::FromName("G")).BottomStep(), 37);
    EXPECT_EQ(Clef(Clef::FromName("F")).BottomStep(), 25);
    EXPECT_EQ(Clef(Clef::FromName("A")).BottomStep(), 31);
    EXPECT_EQ(Clef(Clef::FromName("T")).BottomStep(), 29);
    EXPECT_EQ(Clef::FromName("G+8").BottomStep(), Clef::FromName("G").BottomStep() + 7);
    EXPECT_EQ(Clef::FromName("G-8").BottomStep(), Clef::FromName("G").BottomStep() - 7);
    EXPECT_EQ(Clef::FromName("F-8").BottomStep(), Clef::FromName("F").BottomStep() - 7);
    EXPECT_EQ(Clef::FromName("G-15").BottomStep(), Clef::FromName("G").BottomStep() - 14);
    // A stored kind outside the table reads as the first row, as its other properties do.
    EXPECT_EQ(Clef(99).BottomStep(), Clef(0).BottomStep());
}
