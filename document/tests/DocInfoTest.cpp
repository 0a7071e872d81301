#include "document/DocInfo.h"

#include "core/text/Language.h"
#include "document/tests/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::tm Day(int year, int yday, int mon, int mday)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_yday = yday;
    t.tm_mon = mon;
    t.tm_mday = mday;
    return t;
}

} // namespace

TEST(DateTime, StoredAsNineInts)
{
    DateTime when;
    when.SetFrom(Day(2026, 347, 11, 14));
    when.hour = 9;
    const std::string bytes = WriteBytes(when);
    ASSERT_EQ(bytes.size(), 36u);
    DateTime back;
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(WriteBytes(back), bytes);
    EXPECT_EQ(back.hour, 9);
    EXPECT_EQ(back.year, 126);
}

TEST(DateTime, RelativeTextsTodayYesterdayAndAcrossTheYear)
{
    SetLanguage(0);
    DateTime stamp;
    stamp.SetFrom(Day(2026, 100, 3, 11));
    EXPECT_EQ(stamp.GetRelativeDateText(Day(2026, 100, 3, 11)), " today ");
    EXPECT_EQ(stamp.GetRelativeDateText(Day(2026, 101, 3, 12)), " yesterday ");
    EXPECT_EQ(stamp.GetRelativeDateText(Day(2026, 102, 3, 13)), stamp.GetDateText());

    DateTime newYearsEve;
    newYearsEve.SetFrom(Day(2025, 364, 11, 31));
    EXPECT_EQ(newYearsEve.GetRelativeDateText(Day(2026, 0, 0, 1)), newYearsEve.GetDateText());
    SetLanguage(1);
    EXPECT_EQ(stamp.GetRelativeDateText(Day(2026, 100, 3, 11)), " heute ");
    SetLanguage(0);
}

TEST(DocStamp, BinaryRoundTrip)
{
    DocStamp stamp;
    stamp.major = 3;
    stamp.minor = 1;
    stamp.build = 77;
    stamp.time.SetFrom(Day(2026, 5, 0, 6));
    const std::string bytes = WriteBytes(stamp);
    EXPECT_EQ(bytes.size(), 6u + 8u + 36u);
    DocStamp back;
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(WriteBytes(back), bytes);
}

TEST(DocStatistics, TriplesCollectAndTheSystemsTripleIsNotStored)
{
    DocStatistics stats;
    for (int16_t staves : {2, 5, 3})
        stats.staves.Add(staves);
    EXPECT_EQ(stats.staves.min, 2);
    EXPECT_EQ(stats.staves.max, 5);
    EXPECT_EQ(stats.staves.sum, 10);
    stats.systems.Add(4);
    const std::string bytes = WriteBytes(stats);
    EXPECT_EQ(bytes.size(), 2u + 2u + 6u + 6u + 6u + 12u);
    DocStatistics back;
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(back.staves.sum, 10);
    EXPECT_EQ(back.systems.min, 0x7fff);
    EXPECT_EQ(WriteBytes(back), bytes);
}

TEST(StreamEndMark, PatchesTheEndPositionWhenWriting)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    int32_t before = 5;
    s.Serialize(before);
    StreamEndMark mark(s);
    int32_t inside = 7;
    s.Serialize(inside);
    mark.End();
    s.Serialize(before);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x0c\0\0\0", 4));
}
