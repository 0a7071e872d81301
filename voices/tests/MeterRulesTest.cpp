// MeterRulesTest.cpp: bar lengths, beam groups, split lengths, order and the display record of meters.
#include "voices/MeterRules.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(MeterRules, BarLengths)
{
    EXPECT_EQ(Meter(1, 3, 4).GetBarLength(), 2880);
    EXPECT_EQ(Meter(1, 6, 8).GetBarLength(), 2880);
    EXPECT_EQ(Meter(1, 5, 8).GetBarLength(), 2400);
    EXPECT_EQ(Meter(6, 3, 8, 2, 0, 2, 0).GetBarLength(), 3360);
    EXPECT_EQ(Meter(7, 2, 4, 3, 8).GetBarLength(), 3360);
    EXPECT_EQ(Meter(0, 0, 0).GetBarLength(), 3840000);
    EXPECT_EQ(Meter(1, 7, 3).GetBarLength(), 8960);
    EXPECT_EQ(Meter(4, 4, 4).GetBarLength(), 3840);
}

TEST(MeterRules, BeamGroupsByGrade)
{
    const Meter fourFour(1, 4, 4);
    const int expected[5] = {480, 960, 1920, 3840, 3840};
    for (int grade = -2; grade <= 2; ++grade)
        EXPECT_EQ(MeterBeamGroupLength(fourFour, grade), expected[grade + 2]) << grade;
    EXPECT_EQ(MeterBeamGroupLength(fourFour, 5), 3840);
    EXPECT_EQ(MeterBeamGroupLength(fourFour, -127), 1);
    EXPECT_EQ(MeterBeamGroupLength(Meter(1, 6, 8), 0), 1440);
    EXPECT_EQ(MeterBeamGroupLength(Meter(1, 12, 8), 0), 1440);
    EXPECT_EQ(MeterBeamGroupLength(Meter(1, 11, 8), 0), 240);   // numerators without a row give 1
    EXPECT_EQ(MeterBeamGroupLength(Meter(1, 4, 0), 0), 1);
}

TEST(MeterRules, SplitLengthsAndParts)
{
    EXPECT_EQ(MeterSplitLength(Meter(1, 5, 8)), 1920);
    EXPECT_EQ(MeterSplitLength(Meter(1, 9, 8)), 3840);
    EXPECT_EQ(MeterSplitLength(Meter(1, 13, 8)), -1);
    EXPECT_EQ(MeterSplitLength(Meter(1, 4, 4)), 0);
    EXPECT_EQ(MeterSplitLength(Meter(1, 21, 8)), 0);
    EXPECT_EQ(MeterSplitLength(Meter(5, 3, 8, 2, 0)), 1440);
    EXPECT_EQ(MeterSplitLength(Meter(2, 4, 4)), 0);
    EXPECT_EQ(MeterPartCount(Meter(5, 3, 8, 2, 0)), 2);
    EXPECT_EQ(MeterPartCount(Meter(8, 1, 4, 1, 4, 1, 4)), 3);
    EXPECT_EQ(MeterPartCount(Meter(1, 3, 4)), 1);
}

TEST(MeterRules, EqualityAndOrderUseOnlyTheUsedBytes)
{
    EXPECT_TRUE(Meter(1, 3, 4, 5, 0) == Meter(1, 3, 4, 7, 0));
    EXPECT_FALSE(MeterLess(Meter(1, 3, 4, 5, 0), Meter(1, 3, 4, 7, 0)));
    EXPECT_TRUE(MeterLess(Meter(1, 3, 4), Meter(1, 3, 8)));
    EXPECT_TRUE(MeterLess(Meter(1, 9, 8), Meter(2, 4, 4)));
    EXPECT_EQ(Meter(7, 2, 4, 3, 8).ToString(), "2/4+3/8");
    EXPECT_EQ(Meter(9, 1, 1).ToString(), "???");
}

TEST(MeterRules, RecordBytes)
{
    Meter m(1, 7, 8);
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    m.Serialize(s);
    s.Close();
    EXPECT_EQ(out.str(), std::string("\x01\x07\x08\x00\x00\x00\x00\x00", 8));
}

TEST(MeterRules, DisplayRecordIsSevenBytes)
{
    MeterDisplay d;
    EXPECT_TRUE(d.plus);
    d.simpleForm = 2;
    d.shift = -1;
    d.plus = false;
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    d.Serialize(s);
    s.Close();
    ASSERT_EQ(out.str().size(), 7u);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    MeterDisplay back;
    back.Serialize(r);
    EXPECT_EQ(back.simpleForm, 2);
    EXPECT_EQ(back.shift, -1);
    EXPECT_FALSE(back.plus);
    back.Reset();
    EXPECT_TRUE(back.plus);
}
