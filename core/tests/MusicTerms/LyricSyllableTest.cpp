// LyricSyllableTest.cpp: link flags, half-step limits and the text form of lyric syllables.
#include "core/MusicTerms/LyricSyllable.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LyricSyllable, LinkFlagsFollowLinkKindAndText)
{
    struct Case { uint8_t link; const char* text; bool starts, continues; };
    const Case cases[] = {
        {0, "la", false, false}, {0, "", false, false},
        {1, "la", true, false},  {1, "", false, true},
        {2, "la", true, false},  {2, "", false, true},
        {3, "la", true, false},  {3, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.link) << " '" << c.text << "'");
        LyricSyllable s;
        s._link = c.link;
        s._syllableText = c.text;
        s._startsLink = !c.starts;
        s._continuesLink = !c.continues;
        s.UpdateLinkFlags();
        EXPECT_EQ(s._startsLink, c.starts);
        EXPECT_EQ(s._continuesLink, c.continues);
    }
    LyricSyllable s;
    s.SetLinkFlags(true, true);
    EXPECT_TRUE(s._startsLink);
    EXPECT_TRUE(s._continuesLink);
}

TEST(LyricSyllable, ClearLayoutFlagsLeavesTheLinkAlone)
{
    LyricSyllable s;
    s._linkEnd = s._drawCont = s._linkOwn = true;
    s._startsLink = true;
    s.ClearLayoutFlags();
    EXPECT_FALSE(s._linkEnd);
    EXPECT_FALSE(s._drawCont);
    EXPECT_FALSE(s._linkOwn);
    EXPECT_TRUE(s._startsLink);
}

TEST(LyricSyllable, HalfstepsAreLimited)
{
    struct Case { int n, stored; };
    const Case cases[] = {{300, 127}, {-200, -127}, {127, 127}, {-127, -127}, {-128, -127}, {0, 0}, {5, 5}};
    for (const Case& c : cases) {
        LyricSyllable s;
        s.SetHalfsteps(c.n);
        EXPECT_EQ(s._halfSteps, c.stored) << c.n;
    }
}

TEST(LyricSyllable, TextFormEscapesAmpersandsAndAddsTheLinkSign)
{
    struct Case { const char* text; uint8_t link; const char* form; };
    const Case cases[] = {
        {"Rock&Roll", 2, "Rock\\&Roll_"}, {"la", 1, "la-"}, {"o", 3, "o="}, {"end", 0, "end"},
        {"&&", 0, "\\&\\&"}, {"", 1, "-"},
    };
    for (const Case& c : cases) {
        LyricSyllable s;
        s._syllableText = c.text;
        s._link = c.link;
        EXPECT_EQ(EscapeAmpersands(s), c.form) << c.text;
    }
    EXPECT_EQ(EscapeAmpersands("a&b"), "a\\&b");
}

TEST(LyricSyllable, AcceptHandsTheSyllableToTheVisitor)
{
    struct Collector : SyllableVisitor
    {
        std::vector<std::string> seen;
        void Visit(LyricSyllable& s) override { seen.push_back(s._syllableText); }
    };
    LyricSyllable a, b;
    a._syllableText = "Hal";
    b._syllableText = "lo";
    Collector c;
    a.Accept(c);
    b.Accept(c);
    EXPECT_EQ(c.seen, (std::vector<std::string>{"Hal", "lo"}));
}
