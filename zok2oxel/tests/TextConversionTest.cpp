// TextConversionTest.cpp: song texts and paths made safe for the Oxel reader.
#include "zok2oxel/TextConversion.h"

#include <gtest/gtest.h>

using QMB::TextUse;

TEST(TextConversion, EveryCharacterTheReaderTreatsSpeciallyIsEscaped)
{
    const struct { const char* in; TextUse use; const char* out; } cases[] = {
        {"plain text", TextUse::Markup, "plain text"},
        {"\"", TextUse::Markup, "\\\""},
        {"@", TextUse::Markup, "\\note{4}"},
        {"{}", TextUse::Markup, "\\{\\}"},
        {"\\End", TextUse::Markup, "\\backslash End"},
        {"a\\", TextUse::Markup, "a\\backslash "},
        {"50%", TextUse::Markup, "50\\%"},
        {"a~b", TextUse::Markup, "a\\char{126}b"},
        {"a-b", TextUse::Markup, "a-b"},
        {"a-b", TextUse::Lyrics, "a\\-b"},
        {"a~b", TextUse::Lyrics, "a~b"},
        {"a=b_c", TextUse::Lyrics, "a\\=b\\_c"},   // the reader's link signs
        {"a=b_c", TextUse::Markup, "a=b_c"},
        {"\\\"}%", TextUse::Lyrics, "\\backslash \\\"\\}\\%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QMB::ConvertText(c.in, c.use), c.out) << c.in;
}

// A shortened name keeps its escapes whole.
TEST(TextConversion, FirstMarkupCharacters)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"Piano", "Pia"},
        {"Pi", "Pi"},
        {"", ""},
        {"a\\backslash bc", "a\\backslash b"},
        {"\\{x\\}y", "\\{x\\}"},
        {"\\note{4}ab", "\\note{4}ab"},
        {"a\\'bc", "a\\'b"},
        {"ab\\", "ab\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QMB::FirstMarkupCharacters(c.in, 3), c.out) << c.in;
}

TEST(TextConversion, OldCodesOfHighCharacters)
{
    EXPECT_EQ(QMB::ConvertText("\x81\x84\x8E\x94\x99\x9A\x9E"), "\xFC\xE4\xC4\xF6\xD6\xDC\xDF");
    EXPECT_EQ(QMB::ConvertText("\xC7\x01"), "e");            // 1 + 100
    EXPECT_EQ(QMB::ConvertText("\xC7\xC7\x01x"), "ex");       // a doubled 0xC7 counts once
    EXPECT_EQ(QMB::ConvertText("\xC7\xBE"), "\\\"");          // 190 + 100 is a quote, and is escaped
    EXPECT_EQ(QMB::ConvertText("\xC7"), "");                  // nothing follows
}

TEST(TextConversion, Paths)
{
    EXPECT_EQ(QMB::PathForOxel("C:\\a\\b.zok"), "C:/a/b.zok");
    EXPECT_EQ(QMB::PathForOxel("/tmp/\xC3\xBC" "ber.zok"), "/tmp/\xFC" "ber.zok");
    EXPECT_EQ(QMB::PathForOxel("/a\nb\r\tc"), "/a?b??c");
}
