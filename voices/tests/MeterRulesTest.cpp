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
        EXPECT_EQ(fourFour.GetBeamGroupLength(grade), expected[grade + 2]) << grade;
    EXPECT_EQ(fourFour.GetBeamGroupLength(5), 3840);
    EXPECT_EQ(fourFour.GetBeamGroupLength(-127), 1);
    EXPECT_EQ(Meter(1, 6, 8).GetBeamGroupLength(0), 1440);
    EXPECT_EQ(Meter(1, 12, 8).GetBeamGroupLength(0), 1440);
    EXPECT_EQ(Meter(1, 11, 8).GetBeamGroupLength(0), 240);   // numerators without a row give 1
    EXPECT_EQ(Meter(1, 4, 0).GetBeamGroupLength(0), 1);
}

TEST(MeterRules, SplitLengthsAndParts)
{
    EXPECT_EQ(Meter(1, 5, 8).GetSplitLength(), 1920);
    EXPECT_EQ(Meter(1, 9, 8).GetSplitLength(), 3840);
    EXPECT_EQ(Meter(1, 13, 8).GetSplitLength(), -1);
    EXPECT_EQ(Meter(1, 4, 4).GetSplitLength(), 0);
    EXPECT_EQ(Meter(1, 21, 8).GetSplitLength(), 0);
    EXPECT_EQ(Meter(5, 3, 8, 2, 0).GetSplitLength(), 1440);
    EXPECT_EQ(Meter(2, 4, 4).GetSplitLength(), 0);
    EXPECT_EQ(Meter(5, 3, 8, 2, 0).GetPartCount(), 2);
    EXPECT_EQ(Meter(8, 1, 4, 1, 4, 1, 4).GetPartCount(), 3);
    EXPECT_EQ(Meter(1, 3, 4).GetPartCount(), 1);
}

TEST(MeterRules, EqualityAndOrderUseOnlyTheUsedBytes)
{
    EXPECT_TRUE(Meter(1, 3, 4, 5, 0) == Meter(1, 3, 4, 7, 0));
    EXPECT_FALSE(Meter(1, 3, 4, 5, 0) < Meter(1, 3, 4, 7, 0));
    EXPECT_TRUE(Meter(1, 3, 4) < Meter(1, 3, 8));
    EXPECT_TRUE(Meter(1, 9, 8) < Meter(2, 4, 4));
    EXPECT_TRUE(Meter(1, 5, 4) < Meter(1, 6, 4));
    EXPECT_TRUE(Meter(1, 5, 4) < Meter(1, 5, 8));
    EXPECT_TRUE(Meter(1, 3, 8) < Meter(1, 6, 4));   // numerators before denominators
    EXPECT_FALSE(Meter(1, 6, 4) < Meter(1, 3, 8));
    EXPECT_FALSE(Meter(7, 2, 4, 3, 8) < Meter(7, 2, 4, 3, 8));
    EXPECT_TRUE(Meter(7, 2, 4, 3, 8) < Meter(7, 2, 4, 3, 16));   // the second denominator counts
    EXPECT_TRUE(Meter(200, 1, 1) < Meter(201, 1, 1));
    EXPECT_FALSE(Meter(200, 1, 1) < Meter(200, 2, 2));           // an unknown kind uses no bytes
    EXPECT_EQ(Meter(7, 2, 4, 3, 8).ToString(), "2/4+3/8");
    EXPECT_EQ(Meter(9, 1, 1).ToString(), "???");
}

// Kind and the six bytes after the setters, as the binary record shows them
// (kind, n1, d1, n2, d2, n3, d3, spare).
namespace {

std::string RecordOf(Meter m)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    m.Serialize(s);
    s.Close();
    return out.str();
}

}  // namespace

TEST(MeterRules, SettersFillEveryByte)
{
    Meter m(8, 9, 9, 9, 9, 9, 9);
    m.SetSimple(7, 8);
    EXPECT_EQ(RecordOf(m), std::string("\x01\x07\x08\x04\x04\x04\x04\x00", 8));
    EXPECT_EQ(m.ToString(), "7/8");
    EXPECT_EQ(m.GetBarLength(), 3360);

    struct Case { int kind, n1, d1, n2, d2, n3, d3; const char* text; int length; };
    const Case cases[] = {
        {0, 4, 4, 4, 4, 4, 4, "*", 3840000},
        {1, 3, 4, 4, 4, 4, 4, "3/4", 2880},
        {2, 4, 4, 4, 4, 4, 4, "c", 3840},
        {3, 4, 4, 4, 4, 4, 4, "c|", 3840},
        {4, 4, 4, 4, 4, 4, 4, "c||", 3840},
        {5, 3, 8, 2, 0, 0, 0, "3+2/8", 2400},
        {6, 3, 8, 2, 0, 2, 0, "3+2+2/8", 3360},
        {7, 2, 4, 3, 8, 4, 4, "2/4+3/8", 3360},
        {8, 1, 4, 3, 8, 1, 16, "1/4+3/8+1/16", 2640},
        {9, 1, 2, 3, 4, 5, 6, "???", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Meter set;
        set.Set(c.kind, c.n1, c.d1, c.n2, c.d2, c.n3, c.d3);
        const char bytes[8] = {static_cast<char>(c.kind), static_cast<char>(c.n1), static_cast<char>(c.d1),
                               static_cast<char>(c.n2), static_cast<char>(c.d2), static_cast<char>(c.n3),
                               static_cast<char>(c.d3), 0};
        EXPECT_EQ(RecordOf(set), std::string(bytes, 8));
        EXPECT_EQ(set.ToString(), c.text);
        EXPECT_EQ(set.GetBarLength(), c.length);
        EXPECT_EQ(set, Meter(c.kind, c.n1, c.d1, c.n2, c.d2, c.n3, c.d3));
    }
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
