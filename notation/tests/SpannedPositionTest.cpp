#include "notation/SpannedPosition.h"

#include "core/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

SpannedPosition Make(int x, int x2, int mode, int origin)
{
    SpannedPosition p;
    p.x = static_cast<int16_t>(x);
    p.x2 = static_cast<int16_t>(x2);
    p.xmode = static_cast<uint8_t>(mode);
    p.xorig = static_cast<uint8_t>(origin);
    return p;
}

std::string Text(const SpannedPosition& p)
{
    std::string out;
    p.WriteText(out);
    return out;
}

}  // namespace

TEST(SpannedPosition, WritesOnlyModesOtherThanTheDefaults)
{
    EXPECT_EQ(Text(Make(5, 6, SpannedPosition::FIXED, SpannedPosition::INNER)), "");
    EXPECT_EQ(Text(Make(0, 0, SpannedPosition::SCALED, SpannedPosition::OUTER)), " xmode=SCALED xorig=OUTER");
    EXPECT_EQ(Text(Make(0, 0, SpannedPosition::FIXED, SpannedPosition::OUTER)), " xorig=OUTER");
    EXPECT_EQ(Text(Make(0, 0, SpannedPosition::CENTERED, SpannedPosition::INNER)), " xmode=CENTERED");
}

TEST(SpannedPosition, RecordIsSixBytesAndKeepsNegativeValues)
{
    const SpannedPosition p = Make(-1200, 32767, SpannedPosition::LINKED, SpannedPosition::OUTER);
    const std::string bytes = Serialized(p);
    EXPECT_EQ(bytes, std::string("\x50\xfb\xff\x7f\x01\x01", 6));
    const SpannedPosition back = Deserialized<SpannedPosition>(bytes);
    EXPECT_EQ(back.x, -1200);
    EXPECT_EQ(back.x2, 32767);
    EXPECT_EQ(back.xmode, SpannedPosition::LINKED);
    EXPECT_EQ(back.xorig, SpannedPosition::OUTER);
}

TEST(SpannedPosition, ReaderValues)
{
    uint8_t v = 0;
    EXPECT_TRUE(SpannedPosition::ParseXMode("centered", v));
    EXPECT_EQ(v, SpannedPosition::CENTERED);
    EXPECT_TRUE(SpannedPosition::ParseXMode("1", v));
    EXPECT_EQ(v, SpannedPosition::LINKED);
    EXPECT_FALSE(SpannedPosition::ParseXMode("4", v));
    EXPECT_EQ(v, SpannedPosition::SCALED);
    EXPECT_FALSE(SpannedPosition::ParseXMode("wide", v));
    EXPECT_EQ(v, SpannedPosition::SCALED);
    EXPECT_TRUE(SpannedPosition::ParseXOrigin("Outer", v));
    EXPECT_EQ(v, SpannedPosition::OUTER);
    EXPECT_FALSE(SpannedPosition::ParseXOrigin("2", v));
    EXPECT_EQ(v, SpannedPosition::INNER);
}
