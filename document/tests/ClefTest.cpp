#include "document/Clef.h"

#include "document/tests/DocumentTestSupport.h"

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
