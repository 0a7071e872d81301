#include "core/text/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteRoundTripsThroughUtf8)
{
    for (CodePage page : {CodePage::Windows1252, CodePage::Windows1250}) {
        std::string all;
        for (int b = 1; b < 256; ++b)
            all += static_cast<char>(b);
        int bad = -1;
        EXPECT_EQ(FromUtf8(ToUtf8(all, page), page, &bad), all);
        EXPECT_EQ(bad, 0);
    }
}

TEST(CodePage, KnownCharacters)
{
    struct Case { const char* bytes; CodePage page; const char* utf8; };
    const Case cases[] = {
        {"\x80", CodePage::Windows1252, "\u20AC"},
        {"\xA9", CodePage::Windows1252, "\u00A9"},
        {"\xA7", CodePage::Windows1252, "\u00A7"},
        {"\x9A", CodePage::Windows1252, "\u0161"},
        {"\xE8", CodePage::Windows1250, "\u010D"},
        {"\xF8", CodePage::Windows1250, "\u0159"},
        {"\xE8", CodePage::Windows1252, "\u00E8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(ToUtf8(c.bytes, c.page), c.utf8);
        EXPECT_EQ(FromUtf8(c.utf8, c.page), c.bytes);
    }
}

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarksAndAreCounted)
{
    int bad = 0;
    EXPECT_EQ(FromUtf8("a\u4E2Db\u0159", CodePage::Windows1252, &bad), "a?b?");
    EXPECT_EQ(bad, 2);
    EXPECT_EQ(FromUtf8("x\xC3", CodePage::Windows1252, &bad), "x?");
    EXPECT_EQ(bad, 1);
    // A malformed sequence is one character, however many of its bytes are there.
    const struct { const char* label; const char* utf8; const char* bytes; int bad; } cases[] = {
        {"cut at the end", "\xE2\x82", "?", 1},
        {"cut by a plain byte", "\xE2\x82x", "?x", 1},
        {"over-long '/'", "\xC0\xAF", "?", 1},
        {"over-long in three bytes", "a\xE0\x80\xAF" "b", "a?b", 1},
        {"surrogate", "\xED\xA0\x80", "?", 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?", 1},
        {"stray continuation bytes", "\x80\x80", "??", 2},
        {"no lead byte", "\xF8z", "?z", 1},
        {"a real U+FFFD is unmappable", "\xEF\xBF\xBD", "?", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FromUtf8(c.utf8, CodePage::Windows1252, &bad), c.bytes);
        EXPECT_EQ(bad, c.bad);
    }
}

// The decoder skips plain ASCII in blocks of sixteen and eight bytes: a non-ASCII
// character at every offset of a long text, and at the ends of the blocks,
// must still be found and decoded, in place and into a new string alike.
TEST(CodePage, NonAsciiAtEveryOffsetOfALongText)
{
    const std::string ascii = "<note><pitch>C</pitch></note>";   // 29 bytes
    for (size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE(at);
        // "ü" (U+00FC) in UTF-8 at `at`, and a malformed lone lead byte near the end.
        std::string utf8 = ascii;
        utf8.insert(at, "\xC3\xBC");
        utf8 += "abcdefghi\xC3";
        std::string expected = ascii;
        expected.insert(at, "\xFC");
        expected += "abcdefghi?";
        std::string inPlace = utf8;
        EXPECT_EQ(FromUtf8InPlace(inPlace), 1);
        EXPECT_EQ(inPlace, expected);
        int bad = 0;
        EXPECT_EQ(FromUtf8(utf8, CodePage::Windows1252, &bad), expected);
        EXPECT_EQ(bad, 1);
    }
}
