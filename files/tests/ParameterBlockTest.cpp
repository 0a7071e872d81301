// ParameterBlockTest.cpp: the "name=value ... }" loop of the parameter tables, shared by
// ReadParameters, ReadParametersWithAction, the text-style lists and the document's small blocks.
#include "files/tests/OxelTestParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ParameterBlock, PairsUpToTheClosingBraceAndUnknownNamesWarn)
{
    OxelTestParser p(" program={Tavrin} Version=2 bogus={a {b} c} build=7 } after");
    std::vector<std::string> names;
    std::string program;
    int version = 0, build = 0;
    p.ReadParameterBlock([&](const std::string& name) {
        names.push_back(name);
        if (name == "PROGRAM")
            program = p.ReadParameterValue();
        else if (name == "VERSION")
            version = p.ReadInt();
        else if (name == "BUILD")
            build = p.ReadInt();
        else
            return false;
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"PROGRAM", "VERSION", "BOGUS", "BUILD"}));
    EXPECT_EQ(program, "Tavrin");
    EXPECT_EQ(version, 2);
    EXPECT_EQ(build, 7);
    ASSERT_EQ(p.messages->size(), 1u);
    EXPECT_EQ((*p.messages)[0].rfind("Warning: Unknown parameter-name 'BOGUS'", 0), 0u);
    EXPECT_EQ(p.Rest(), " after");
}

TEST(ParameterBlock, EmptyBlocksAndTheEndOfTheInput)
{
    for (const char* text : {"}", "  }", "\n}"}) {
        OxelTestParser p(text);
        int calls = 0;
        p.ReadParameterBlock([&](const std::string&) { return ++calls, true; });
        EXPECT_EQ(calls, 0) << text;
        EXPECT_TRUE(p.messages->empty()) << text;
    }
    // An unclosed block ends quietly with its input.
    OxelTestParser open("x=3 ", true);
    int x = 0;
    open.ReadParameterBlock([&](const std::string&) { return x = open.ReadInt(), true; });
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(open.errors.empty());
}

TEST(ParameterBlock, AMissingEqualsIsReportedOnceAndStopsTheBlock)
{
    OxelTestParser p("x 5 y=2} c", true);
    std::vector<std::string> names;
    p.ReadParameterBlock([&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    // The pair is still handed on (the parameter tables always read a value); then the stop ends the block.
    EXPECT_EQ(names, (std::vector<std::string>{"X"}));
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.finished, 2);
}
