// NamedValueBlocksTest.cpp: the "{name=value ...}" blocks of the readers, read by one routine.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/OxelTestParser.h"
#include "files/tests/voice/VoiceTestSupport.h"

#include <gtest/gtest.h>

TEST(NamedValueBlocks, PairsUpToTheClosingBrace)
{
    OxelTestParser p("dx = 5  Open=1 bogus={a b} y=-2 } c d");
    std::vector<std::string> names;
    int dx = 0, y = 0;
    EXPECT_TRUE(p.ReadNamedValues([&](const std::string& name) {
        names.push_back(name);
        if (name == "DX")
            dx = p.ReadInt();
        else if (name == "Y")
            y = p.ReadInt();
        else if (name == "OPEN")
            p.ReadInt();
        else
            return false;
        return true;
    }));
    EXPECT_EQ(names, (std::vector<std::string>{"DX", "OPEN", "BOGUS", "Y"}));
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(y, -2);
    ASSERT_EQ(p.messages->size(), 1u);
    EXPECT_EQ((*p.messages)[0].rfind("Warning: Unknown parameter-name 'BOGUS'", 0), 0u);
    EXPECT_EQ(p.Rest(), " c d");
}

TEST(NamedValueBlocks, EmptyAndUnclosedBlocks)
{
    for (const char* text : {"}", "   }", "\n}"}) {
        OxelTestParser p(text);
        int calls = 0;
        EXPECT_TRUE(p.ReadNamedValues([&](const std::string&) { return ++calls, true; })) << text;
        EXPECT_EQ(calls, 0) << text;
        EXPECT_TRUE(p.messages->empty()) << text;
    }
    // An unclosed block ends with its input instead of looping.
    OxelTestParser open("dx=3 ", true);
    int dx = 0;
    EXPECT_TRUE(open.ReadNamedValues([&](const std::string&) { return dx = open.ReadInt(), true; }));
    EXPECT_EQ(dx, 3);
}

TEST(NamedValueBlocks, AMissingEqualsSignStopsTheCaller)
{
    OxelTestParser p("dx 5} c", true);
    int calls = 0;
    EXPECT_FALSE(p.ReadNamedValues([&](const std::string&) { return ++calls, true; }));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.finished, 2);
}

TEST(NamedValueBlocks, BlocksNestInsideAValue)
{
    OxelTestParser p("acc={b small=1 bogus=2} dx=4} rest");
    std::string inner;
    int dx = 0;
    EXPECT_TRUE(p.ReadNamedValues([&](const std::string& name) {
        if (name == "ACC") {
            p.Expect('{');
            inner = p.ReadWord();
            p.ReadNamedValues([&](const std::string& n) { return n == "SMALL" ? (inner += std::to_string(p.ReadInt()), true) : false; });
        } else if (name == "DX") {
            dx = p.ReadInt();
        } else {
            return false;
        }
        return true;
    }));
    EXPECT_EQ(inner, "b1");
    EXPECT_EQ(dx, 4);
    ASSERT_EQ(p.messages->size(), 1u);
    EXPECT_EQ((*p.messages)[0].rfind("Warning: Unknown parameter-name 'BOGUS'", 0), 0u);
    EXPECT_EQ(p.Rest(), " rest");
}

// Every block of the voice reader that reads its names through the shared
// routine: an unknown name is reported once and changes nothing else.
TEST(NamedValueBlocks, AnUnknownNameInAVoiceBlockOnlyWarns)
{
    const struct
    {
        const char* with;
        const char* without;
    } cases[] = {
        {"Barnumber{dx=5 bogus=1 step=2} c | d End", "Barnumber{dx=5 step=2} c | d End"},
        {"Arpeggio{ytop=2 bogus=1} <d f a> e End", "Arpeggio{ytop=2} <d f a> e End"},
        {"c | c | Volta{2 bogus=1 open=1} c | EndVolta c End", "c | c | Volta{2 open=1} c | EndVolta c End"},
        {"P{4 bogus=1} | c End", "P{4} | c End"},
        {"c d Clef{F dx=2 bogus=1} f End", "c d Clef{F dx=2} f End"},
        {"StartDashLine{dy=2 bogus=1 style=3} c d StopDashLine e End", "StartDashLine{dy=2 style=3} c d StopDashLine e End"},
        {"PedalDown a PedalChange{bogus=1 dx=3} h c PedalUp d End", "PedalDown a PedalChange{dx=3} h c PedalUp d End"},
        {"Beam{dy=2 bogus=1 fan=open} c d] e End", "Beam{dy=2 fan=open} c d] e End"},
        {"Note{d1 bogus=1 small=1} e End", "Note{d1 small=1} e End"},
        {"Note{d1 acc={b bogus=1 small=1}} e End", "Note{d1 acc={b small=1}} e End"},
    };
    for (const auto& c : cases)
        ExpectOnlyTheUnknownNameWarns(c.with, c.without);
}
