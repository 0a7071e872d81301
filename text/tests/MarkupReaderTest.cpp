// MarkupReaderTest.cpp: the markup reader over a character reader: the
// commands, the format stack and the modes, read through a reader over a string.
#include "text/MarkupReader.h"

#include "text/TeXStreamParser.h"
#include "text/TextAttributes.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MarkupReaderTest : public TextTest
{
};

// Each character as itself (or its code in brackets below 32), followed by its
// attribute's flag byte in hex when not 0.
std::string Chars(const TextParams& p)
{
    std::string out;
    for (size_t i = 0; i < p._text.size(); ++i) {
        const auto c = static_cast<unsigned char>(p._text[i]);
        if (c < 32)
            out += "[" + std::to_string(c) + "]";
        else
            out += static_cast<char>(c);
        const int flags = p._attributes[i] >> 8;
        if (flags != 0) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "/%x", flags);
            out += buffer;
        }
    }
    return out;
}

std::string Read(const std::string& markup, bool stopAtEmptyLine = false)
{
    TextParams p;
    p._stopAtEmptyLine = stopAtEmptyLine;
    TeXStreamParser in(markup);
    ReadTextMarkup(in, p);
    return Chars(p);
}

} // namespace

TEST_F(MarkupReaderTest, CommandsAndGroups)
{
    struct Case { const char* markup; const char* chars; };
    const Case cases[] = {
        // A command word swallows the one blank after it.
        {"a\\b b\\n c", "ab/1c"},
        {"{\\i x} y", "x/2 y"},
        {"x} y", "x y"},                       // a "}" without "{" changes nothing
        {"\\symbol{300}", "-/80"},              // 300 - 255 = 45 in the upper range
        {"\\symbol{0}x", "x"},
        {"\\symbol{311}x", "x"},
        {"\\symbol{256}", "[1]/80"},
        {"\\note{8.}", "[9]/20"},
        {"\\note{16.}", "[17]/20"},
        {"\\note{1}x", "x"},
        {"\\foo", "\\foo"},
        {"\\char{65}\\char{-1}", "A"},
        {"a\\-b", "a/8b"},
        {"\\-a", "a"},
        {"x\\\\ y", "x /10y"},
        {"x\\r y", "x /10y"},
        {"\\abc 2 3", "AAA BBB "},
        {"a%comment\nb", "ab"},
        {"a\\End b", "a"},
        {"\\\"\\'\\{\\}\\%\\backslash{}", "\"'{}%\\"},
        {"a~~b", "a  b"},
        {"\\t{}a", "[9]a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.markup), c.chars) << c.markup;
}

TEST_F(MarkupReaderTest, EmptyLineEndsTheTextOnlyAfterTheStart)
{
    EXPECT_EQ(Read("\nab\n\ncd", true), "ab ");
    EXPECT_EQ(Read("\n\nab", true), "");
    EXPECT_EQ(Read("\n\nab\n\ncd", false), "ab cd");
}

TEST_F(MarkupReaderTest, StreamReaderHasNoDelimiterButStringReaderMayAskForOne)
{
    EXPECT_EQ(Read("{a}b"), "ab");
    TextParams p;
    EXPECT_EQ(ReadMarkup("{a}b", p, true), 3u);
    EXPECT_EQ(p._text, "a");
}

TEST_F(MarkupReaderTest, ReadMarkupIntoReplacesTheCharacters)
{
    TextStyleManager styles;
    PlainText t(&styles, TextParams::TextParamsForStyle(&styles, TextStyleRef(kStylePlainText, 0)));
    t.SetText("old");
    TeXStreamParser in("n\\b{}e\\nb{}w");
    ReadMarkupInto(in, t);
    EXPECT_EQ(t.GetChars(), "new");
    EXPECT_TRUE(t.GetAttributes()[1] & kAttrBold);
    EXPECT_FALSE(t.GetAttributes()[2] & kAttrBold);
    EXPECT_NE(t.GetAttributes()[1] & 0xFF, t.GetAttributes()[0] & 0xFF);   // Font-IDs derived
}
