// SmallBarRecordsTest.cpp: bar positions, bar ranges by displayed numbers, number and colour lists
// and the flagged 16-bit value, with their stored bytes.
#include "document/BarRangeList.h"
#include "document/BarTime.h"
#include "document/MasterBar.h"
#include "document/tests/DocumentTestSupport.h"
#include "document/tests/PieceOxelFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

TEST(BarTime, OrderByBarThenTime)
{
    EXPECT_TRUE((BarTime{2, 0}) < (BarTime{2, 1}));
    EXPECT_FALSE((BarTime{2, 1}) < (BarTime{2, 0}));
    EXPECT_TRUE((BarTime{1, 3000}) < (BarTime{2, 0}));
    EXPECT_FALSE((BarTime{2, 0}) < (BarTime{1, 3000}));
    EXPECT_TRUE((BarTime{2, -1}) < (BarTime{2, 0}));   // signed times
    EXPECT_TRUE((BarTime{3, 5}) == (BarTime{3, 5}));
    EXPECT_FALSE((BarTime{3, 5}) == (BarTime{3, 6}));
}

TEST(BarRangeList, TextByDisplayedNumbersBothWays)
{
    // Six bars; the first is a pickup numbered 0, so bar index i shows the number i.
    PieceFromOxel f("Music\nVoice\n Time{4/4} 4c | 1c | 1c | 1c | 1c | 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    const int first = p.GetBarList().GetBar(0)->_number;
    BarRangeList list;
    list.FromText("2-3," + std::to_string(first + 4) + ",99", p);
    ASSERT_EQ(list._ranges.size(), 3u);
    EXPECT_EQ(list._ranges[0].first, p.GetBarList().FindBarCoveringNumber(2));
    EXPECT_EQ(list._ranges[0].last, p.GetBarList().FindBarCoveringNumber(3));
    EXPECT_EQ(list._ranges[1].first, list._ranges[1].last);
    // A number past the last bar's refers to the last bar.
    EXPECT_EQ(list._ranges[2].first, p.NumBars() - 1);
    const std::string text = list.ToText(p);
    BarRangeList again;
    again.FromText(text, p);
    EXPECT_EQ(again.ToText(p), text);

    EXPECT_TRUE(list.Intersects(list._ranges[1].first, list._ranges[1].first));
    EXPECT_FALSE(list.Intersects(-5, -1));

    list.ClipTo(list._ranges[0].first);
    ASSERT_EQ(list._ranges.size(), 1u);
    EXPECT_LE(list._ranges[0].last, list._ranges[0].first);

    BarRangeList empty;
    empty.FromText("", p);
    EXPECT_TRUE(empty._ranges.empty());
    EXPECT_EQ(empty.ToText(p), "");
}

TEST(BarRangeList, StoredBytesRoundTrip)
{
    BarRangeList list;
    list._ranges = {{1, 3}, {7, 7}};
    const std::string bytes = WriteBytes(list);
    EXPECT_EQ(bytes, std::string("\x02\0\0\0\x01\0\0\0\x03\0\0\0\x07\0\0\0\x07\0\0\0", 20));
    BarRangeList back;
    ReadBytes(back, bytes);
    ASSERT_EQ(back._ranges.size(), 2u);
    EXPECT_EQ(back._ranges[1].first, 7);
    EXPECT_EQ(WriteBytes(back), bytes);

    // A count past the bytes there are is an error, not a huge allocation.
    BarRangeList bad;
    EXPECT_THROW(ReadBytes(bad, std::string("\xff\xff\0\0\x01\0\0\0", 8)), std::runtime_error);
}

TEST(FlaggedShort, FlagFirstThenTheValue)
{
    FlaggedShort value;
    value.set = true;
    value.value = -2;
    const std::string bytes = WriteBytes(value);
    EXPECT_EQ(bytes, std::string("\xb2\xfa\xb1\xfa\xfe\xff", 6));
    FlaggedShort back;
    ReadBytes(back, bytes);
    EXPECT_TRUE(back.set);
    EXPECT_EQ(back.value, -2);
}

TEST(NumberLists, NumbersColoursAndTheNextColour)
{
    EXPECT_EQ(ParseNumberList("a12,b3 44x"), (std::vector<int>{12, 3, 44}));
    EXPECT_EQ(ParseNumberList(""), std::vector<int>());
    // A run of digits too long for an int stops at the largest int instead of overflowing.
    EXPECT_EQ(ParseNumberList("99999999999999999999 5"), (std::vector<int>{INT_MAX, 5}));

    EXPECT_EQ(ParseColorList("255,0,0 1 2 3 9 9"), (std::vector<uint32_t>{255, 1 + 2 * 256 + 3 * 65536}));

    uint32_t color = 0;
    EXPECT_FALSE(NextColor("", color));
    EXPECT_EQ(color, 0u);
    const uint32_t c = 10 + 20 * 256 + 30 * 65536;
    const std::string one = "10 20 30";
    EXPECT_TRUE(NextColor(one, color));
    EXPECT_EQ(color, c);
    EXPECT_TRUE(NextColor(one, color));
    EXPECT_EQ(color, 0u);
    color = 5;
    EXPECT_FALSE(NextColor(one, color));
    EXPECT_EQ(color, 5u);
}
