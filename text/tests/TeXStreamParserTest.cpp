// TeXStreamParserTest.cpp: the character reader over a text in memory.
#include "text/TeXStreamParser.h"

#include <gtest/gtest.h>

TEST(TeXStreamParser, ReadsAndStepsBack)
{
    TeXStreamParser p("  -42x \"a\\\"b\" word}z");
    p.SkipWhitespace();
    EXPECT_EQ(p.ReadInt(), -42);
    EXPECT_TRUE(p.TryChar('x'));
    std::string s;
    p.ReadString(s);
    EXPECT_EQ(s, "a\"b");
    p.ReadString(s);
    EXPECT_EQ(s, "word");
    char c;
    ASSERT_TRUE(p.GetChar(c));
    EXPECT_EQ(c, '}');
    p.Unget();
    EXPECT_FALSE(p.TryChar('z'));
    EXPECT_TRUE(p.TryChar('}'));
    EXPECT_TRUE(p.GetChar(c));
    EXPECT_FALSE(p.GetChar(c));
    EXPECT_TRUE(p.IsStreamOverText());
}
