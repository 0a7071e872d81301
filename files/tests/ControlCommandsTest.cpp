// ControlCommandsTest.cpp: definitions, Repeat, For, ForEach, includes and the other control commands.
#include "files/oxel/Parser.h"

#include "core/stream/OxelException.h"
#include "files/tests/OxelTestParser.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Words = std::vector<std::string>;

Words Read(const std::string& text)
{
    OxelTestParser p(text, true);
    return p.Run();
}

}  // namespace

TEST(ControlCommands, ExpandIntoTheInput)
{
    struct Case { const char* text; Words words; };
    for (const Case& c : {
             Case{"Def Tr@2 {@1 @2 @1} Tr {c} {d}", {"c", "d", "c"}},
             Case{"Def X {a b} X X", {"a", "b", "a", "b"}},
             Case{"Repeat 3 {c d}", {"c", "dc", "dc", "d"}},
             Case{"Repeat 0 {c} x", {"x"}},
             Case{"For 1 1 3 {@i}", {"1", "2", "3"}},
             Case{"For 5 -2 1 {x@i}", {"x", "5", "x", "3", "x", "1"}},
             Case{"For 1 1 1 {x}", {"x"}},
             Case{"For 3 1 1 {x} y", {"y"}},
             Case{"ForEach {a b c} {@i4}", {"a", "4", "b", "4", "c", "4"}},
             Case{"ForEach {} {z@i}", {"z"}},
             Case{"Message {x} y", {"y"}},
             Case{"a EndInput b", {"a"}},
             Case{"Def Outer {Inner} Def Inner {q} Outer", {"q"}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text), c.words);
    }
}

TEST(ControlCommands, DefinitionWarnings)
{
    OxelTestParser p("Def tr@1 {@1@3} Tr {c}", true);
    EXPECT_EQ(p.Run(), Words({"c"}));
    ASSERT_EQ(p.messages->size(), 2u);
    EXPECT_EQ((*p.messages)[0].rfind("Warning: Name muss mit Gro\xDF" "buchstabe beginnen!", 0), 0u);
    EXPECT_EQ((*p.messages)[1].rfind("Warning: ignore parameter nr. ", 0), 0u);
}

TEST(ControlCommands, SelfExpansionEndsInStackOverflow)
{
    OxelTestParser p("Def Loop {x Loop} Loop", true);
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].rfind("Error: Stack-\xDC" "berlauf!x Loop", 0), 0u);
    EXPECT_EQ(p.words.size(), 31u);
}

TEST(ControlCommands, ForThatNeverEndsIsRefused)
{
    OxelTestParser p("For 1 0 3 {x} y", true);
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].rfind("Error: For 1 0 3: the step never reaches the last value", 0), 0u);
    EXPECT_TRUE(p.words.empty());
    // A step that points away from the last value reads nothing.
    EXPECT_EQ(Read("For 1 -1 3 {x} y"), Words({"y"}));
}

TEST(ControlCommands, HugeRepeatIsRefused)
{
    OxelTestParser p("Repeat 2000000000 {abcdef}", true);
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].rfind("Error: Repeat 2000000000: text too long", 0), 0u);
}

TEST(ControlCommands, ErrorShowsItsTextAsItStands)
{
    OxelTestParser p("Error {100% %s %n}", true);
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "Error: 100% %s %n\n~~Line 0");
    OxelTestParser thrower("Error {x}");
    EXPECT_THROW(thrower.Run(), OxelException);
}

TEST(ControlCommands, InputReadsFilesBesideTheDocumentOnly)
{
    TempFolder dir;
    TempFolder outside;
    std::filesystem::create_directory(dir / "sub");
    TempFolder::Write(dir / "sub" / "part.oxel", "p q");
    TempFolder::Write(outside / "secret.oxel", "s");
    const std::string outsideName = (outside / "secret.oxel").string();
    TempFolder::Write(dir / "main.oxel", "a Input sub/part.oxel b Input \"" + outsideName + "\" c");
    std::ifstream file(dir / "main.oxel", std::ios::binary);
    ParserInput in = ParserInput::File(&file, (dir / "main.oxel").string());
    OxelTestParser p(in, true);
    EXPECT_EQ(p.Run(), Words({"a", "p", "q", "b"}));
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].rfind("Error: Error opening file " + outsideName, 0), 0u);
}

TEST(ControlCommands, InputOfAMissingFileIsAnError)
{
    TempFolder dir;
    TempFolder::Write(dir / "main.oxel", "Input ../nothing.oxel x");
    std::ifstream file(dir / "main.oxel", std::ios::binary);
    ParserInput in = ParserInput::File(&file, (dir / "main.oxel").string());
    OxelTestParser p(in, true);
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].rfind("Error: Error opening file ../nothing.oxel", 0), 0u);
}

TEST(ControlCommands, IsInputByReadsTheNamedFileInstead)
{
    TempFolder dir;
    TempFolder::Write(dir / "main.oxel", "m1 Input part.oxel m2");
    TempFolder::Write(dir / "part.oxel", "IsInputBy main.oxel p1");
    {
        std::ifstream file(dir / "part.oxel", std::ios::binary);
        ParserInput in = ParserInput::File(&file, (dir / "part.oxel").string());
        OxelTestParser p(in, true);
        // Opened directly: main.oxel is read, which includes this file normally.
        EXPECT_EQ(p.Run(), Words({"m", "1", "p", "1", "m", "2"}));
        EXPECT_TRUE(p.errors.empty());
    }
}

TEST(ControlCommands, MacrosThatMultiplyAreStopped)
{
    // Each level doubles the text: without a budget this would grow to 2^30 copies.
    std::string text = "Def A {x x}";
    for (char c = 'B'; c <= 'Z'; ++c)
        text += std::string(" Def ") + c + " {" + static_cast<char>(c - 1) + " " + static_cast<char>(c - 1) + "}";
    text += " Z";
    OxelTestParser p(text, true);
    p.maxGeneratedText = 1 << 16;
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].rfind("Error: Expanded text too long (more than 65536 bytes)", 0), 0u);
}

TEST(ControlCommands, ListsOpenAtTheEndOfAPushedTextEnd)
{
    // The list of ForEach begins in the definition's text and is never closed there.
    for (const char* text : {"Def X {ForEach {a b} X q", "Def X {Def Y@9} X {a} q"}) {
        SCOPED_TRACE(text);
        OxelTestParser p(text, true);
        p.Run();   // ends instead of looping
    }
}

TEST(ControlCommands, HugeArgumentCountsEndAtAClosingBrace)
{
    OxelTestParser p("Def Tr@2000000000 {@1} ForEach {a} {Tr {c}} q", true);
    p.Run();   // ends at once instead of reading two thousand million empty arguments
    EXPECT_EQ(p.words.back(), "q");
}
