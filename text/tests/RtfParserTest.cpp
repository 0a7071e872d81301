// RtfParserTest.cpp: converting RTF to text markup.
#include "text/RtfParser.h"

#include <gtest/gtest.h>

namespace {

std::string Convert(const char* rtf)
{
    RtfParser p(rtf);
    p.Parse();
    return p.Result();
}

} // namespace

TEST(RtfParserTest, Conversions)
{
    struct Case { const char* rtf; const char* markup; };
    const Case cases[] = {
        {"{\\rtf1\\ansi Hello\\par World}", "Hello\\\\World"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}x}", "x"},
        {"{\\colortbl;\\red255\\green0\\blue0;}y", "y"},
        {"caf\\'e9 \\'C4", "caf\xE9 \xC4"},
        {"a\\\\b\\{c\\}", "a\\backslash b\\{c\\}"},
        {"a\\~b", "ab"},
        {"}}}text", "text"},
        {"\\b bold\\b0  plain", "\\b{}bold\\nb{} plain"},
        {"\\i1 it\\i0 x", "\\i{}it\\ni{}x"},
        {"{\\b inner} outer", "\\b{}inner\\nb{} outer"},
        {"\\b {\\i both} bold", "\\b{}\\i{}both\\ni{} bold"},
        {"line\r\nend", "lineend"},
        {"\\unknown5 skip", "skip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.rtf), c.markup) << c.rtf;
}

TEST(RtfParserTest, NoInput)
{
    RtfParser p(nullptr);
    p.Parse();
    EXPECT_EQ(p.Result(), "");
}
