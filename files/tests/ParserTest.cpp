// ParserTest.cpp: the lexical rules of the Oxel reader base, positions and messages.
#include "files/oxel/Parser.h"

#include "core/MusicTerms/NoteValue.h"
#include "core/diag/ProblemList.h"
#include "core/lua/ParTab.h"
#include "core/stream/CPoint.h"
#include "core/stream/OxelException.h"
#include "files/oxel/OxelProgress.h"
#include "files/tests/OxelTestParser.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string Rest(Parser& p)
{
    std::string rest;
    char c;
    while (p.GetChar(c))
        rest += c;
    return rest;
}

class ParserRecordingProgress : public OxelProgress
{
public:
    void AddMessage(const std::string& text) override { lines.push_back(text); }
    void Halt() override { halted = true; }
    void SetStatus(int, const std::string&) override {}
    std::vector<std::string> lines;
    bool halted = false;
};

}  // namespace

TEST(Parser, ReadIntTakesMinusButNotPlus)
{
    struct Case { const char* text; int value; const char* rest; };
    for (const Case& c : {Case{"-12x", -12, "x"}, Case{"-x", 0, "x"}, Case{"+5", 0, "+5"},
                          Case{"007 ", 7, " "}, Case{"", 0, ""}}) {
        SCOPED_TRACE(c.text);
        OxelTestParser p(c.text);
        EXPECT_EQ(p.ReadInt(), c.value);
        EXPECT_EQ(Rest(p), c.rest);
    }
}

TEST(Parser, ReadRealFollowsTheNumberRules)
{
    struct Case { const char* text; double value; const char* rest; };
    for (const Case& c : {Case{"1.5.2", 1.5, ".2"}, Case{"2e3", 2000, ""}, Case{"2e-2", 0.02, ""},
                          Case{"2em", 2, "m"}, Case{"-0.25;", -0.25, ";"}, Case{"3E+1x", 30, "x"},
                          Case{".5", 0.5, ""}}) {
        SCOPED_TRACE(c.text);
        OxelTestParser p(c.text);
        EXPECT_NEAR(p.ReadReal(), c.value, 1e-12);
        EXPECT_EQ(Rest(p), c.rest);
    }
}

TEST(Parser, ReadLengthScalesUnitsAndRoundsHalfAwayFromZero)
{
    struct Case { const char* text; int value; const char* rest; };
    for (const Case& c : {Case{"10mm", 1000, ""}, Case{"1.5cm", 1500, ""}, Case{"1in", 2540, ""},
                          Case{"-0.004mm", 0, ""}, Case{"3pt", 3, ""}, Case{"12 mm", 12, " mm"},
                          Case{"2.5", 3, ""}, Case{"-2.5", -3, ""}, Case{"10mm}", 1000, "}"},
                          Case{"9e99", 2147483647, ""}}) {
        SCOPED_TRACE(c.text);
        OxelTestParser p(c.text);
        EXPECT_EQ(p.ReadLength(), c.value);
        EXPECT_EQ(Rest(p), c.rest);
    }
}

TEST(Parser, ReadColorByNumbersAndNames)
{
    struct Case { const char* text; uint32_t value; };
    for (const Case& c : {Case{"(255,0,0)", 0x0000FF}, Case{"RED", 0x0000FF}, Case{"( 1 , 2 , 3 )", 1 + 2 * 256 + 3 * 65536},
                          Case{"purple", 0}, Case{"gray", 0x808080}, Case{"(256,1,0)", 256}}) {
        SCOPED_TRACE(c.text);
        OxelTestParser p(c.text);
        EXPECT_EQ(p.ReadColor(), c.value);
    }
}

TEST(Parser, StringFormsAreReadExactly)
{
    struct Case { const char* text; const char* value; const char* rest; };
    for (const Case& c : {Case{"\"a\\\"b\" x", "a\"b", " x"}, Case{"\"a\\tb\"", "a\\tb", ""},
                          Case{"'a \"b' x", "a \"b", " x"}, Case{"{a {b} c} x", "a {b} c", " x"},
                          Case{"[==[x]]y]==] z", "x]]y", " z"}, Case{"[=abc d", "[abc", "d"},
                          Case{"  word} x", "word", "} x"}, Case{"[[a]=]b]]", "a]=]b", ""}}) {
        SCOPED_TRACE(c.text);
        OxelTestParser p(c.text);
        std::string value;
        p.ReadStringValue(value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Rest(p), c.rest);
    }
}

TEST(Parser, ReadStringAndParameterValue)
{
    OxelTestParser p(" bare\tnext }  \"q\\\\\" \r\rx\r {a{b}\nc}");
    std::string s;
    p.ReadString(s);
    EXPECT_EQ(s, "bare");
    p.ReadString(s);
    EXPECT_EQ(s, "next");
    p.ReadString(s);
    EXPECT_EQ(s, "");   // an immediate '}'
    EXPECT_TRUE(p.TryChar('}'));
    p.ReadString(s);
    EXPECT_EQ(s, "q\\\\");   // a doubled backslash stays doubled
    // Carriage returns are white space before a value and end a bare one.
    EXPECT_EQ(p.ReadParameterValue(), "x");
    EXPECT_EQ(p.ReadParameterValue(), "a{b}\nc");
}

TEST(Parser, WordsAndIdentifiers)
{
    OxelTestParser p("Staff{x1y2 9");
    EXPECT_EQ(p.ReadWord(), "Staff");
    EXPECT_TRUE(p.TryChar('{'));
    EXPECT_EQ(p.ReadIdentifier(), "x1y2");
    p.SkipWhitespace();
    EXPECT_EQ(p.ReadIdentifier(), "");
    EXPECT_EQ(Rest(p), "9");
}

TEST(Parser, EmptyWordIsAnError)
{
    OxelTestParser p("9");
    try {
        p.ReadWord();
        FAIL() << "no error";
    } catch (const OxelException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Fehler im Parser:\nError: cmd.empty()", 0), 0u) << e.what();
    }
}

TEST(Parser, NoteValuesAndDots)
{
    struct Case { const char* text; int nominal; int dots; const char* rest; };
    for (const Case& c : {Case{"4", NVQuarter, 0, ""}, Case{" 8..", NVEighth, 2, ""}, Case{"16....", NV16th, 3, "."},
                          Case{"44", NVLonga, 0, ""}, Case{"22.", NVBreve, 1, ""}, Case{"128", NV128th, 0, ""}}) {
        SCOPED_TRACE(c.text);
        OxelTestParser p(c.text);
        NoteValue v;
        p.ReadNoteValue(v);
        EXPECT_EQ(v.GetTicks(), NoteValue(c.nominal, c.dots).GetTicks());
        EXPECT_EQ(Rest(p), c.rest);
    }
    OxelTestParser bad("3", true);
    NoteValue v;
    bad.ReadNoteValue(v);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].rfind("Error: Falsche Zahl. Nicht als Notenwert interpretierbar", 0), 0u);
}

TEST(Parser, ExpectReportsBothCharacters)
{
    OxelTestParser p("x", true);
    p.Expect('=');
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "Error: Erwartetes Zeichen =, gelesenes Zeichen x.\n~~Line 0");
    EXPECT_EQ(p.finished, 2);
}

TEST(Parser, LinesAreCountedOnceAcrossSteppingBack)
{
    TempFolder dir;
    const auto path = dir / "a.oxel";
    TempFolder::Write(path, "a\nb\n\nc");
    std::ifstream file(path, std::ios::binary);
    ParserInput in = ParserInput::File(&file, path.string());
    OxelTestParser p(in, true);
    char c;
    ASSERT_TRUE(p.GetChar(c));   // a
    ASSERT_TRUE(p.GetChar(c));   // LF: line 2
    p.Unget();
    ASSERT_TRUE(p.GetChar(c));   // the same LF again
    EXPECT_EQ(in.line, 2);
    p.SkipWhitespace();
    p.ReadWord();                // b
    p.SkipWhitespace();          // two LF: line 4
    p.Error("x%d", 1);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "Error: x1\n~~File : " + path.string() + "\nLine 4");
}

TEST(Parser, PositionNamesEveryIncludingInput)
{
    TempFolder dir;
    TempFolder::Write(dir / "b.oxel", "\n\n\n\n\n\nBad");
    TempFolder::Write(dir / "a.oxel", "\n\nInput b.oxel\n");
    const std::string a = (dir / "a.oxel").string();
    std::ifstream file(dir / "a.oxel", std::ios::binary);
    ParserInput in = ParserInput::File(&file, a);
    struct Stopper : OxelTestParser {
        using OxelTestParser::OxelTestParser;
        void ExecuteCommand(const std::string& w) override
        {
            if (w == "Bad")
                Error("here");
            else
                OxelTestParser::ExecuteCommand(w);
        }
    } p(in, true);
    p.Run();
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], "Error: here\n~~File : b.oxel\nLine 7\n~~File : " + a + ", Line 3");
}

TEST(Parser, PushTextAllowsThirtyOneSuspendedInputs)
{
    OxelTestParser p("x", true);
    for (int i = 0; i < 31; ++i)
        p.PushText("y");
    EXPECT_TRUE(p.errors.empty());
    p.PushText("%s%n");
    ASSERT_EQ(p.errors.size(), 1u);
    // The text is shown as it stands, never as a format.
    EXPECT_EQ(p.errors[0].rfind("Error: Stack-\xDC" "berlauf!%s%n", 0), 0u);
}

TEST(Parser, ErrorGoesToTheProgressWindowAndThrows)
{
    ParserRecordingProgress progress;
    std::istringstream text("x");
    ParserInput in = ParserInput::Text(&text);
    struct Plain : Parser {
        using Parser::Parser;
        void ExecuteCommand(const std::string&) override {}
    } p(&in, nullptr, &progress, nullptr);
    EXPECT_THROW(p.Error("bad %s", "thing"), OxelException);
    ASSERT_EQ(progress.lines.size(), 1u);
    EXPECT_EQ(progress.lines[0], "Error: bad thing\n~~Line 0");
    EXPECT_TRUE(progress.halted);
}

TEST(Parser, MessagesAreKeptUpToOneHundredAndThreeReachTheProblemList)
{
    ProblemList problems;
    SetProblemList(&problems);
    ParserRecordingProgress progress;
    std::istringstream text("x");
    ParserInput in = ParserInput::Text(&text);
    struct Plain : Parser {
        using Parser::Parser;
        void ExecuteCommand(const std::string&) override {}
    } p(&in, nullptr, &progress, nullptr);
    for (int i = 0; i < 101; ++i)
        p.Warning("w%d", i);
    SetProblemList(nullptr);
    EXPECT_EQ(p.messageCount, 100);
    EXPECT_EQ(p.messages->size(), 100u);
    EXPECT_EQ(progress.lines.size(), 101u);
    EXPECT_EQ(progress.lines.back(), "Warning: w100\n~~Line 0");
    EXPECT_EQ(problems.Count(), 3u);
    EXPECT_FALSE(progress.halted);
}

TEST(Parser, ParameterListsReadThroughTheSettingsTable)
{
    int32_t size = 0, width = 0;
    bool flag = false;
    std::string name;
    uint32_t color = 0;
    ParTab tab;
    tab.AddInt("size", &size);
    tab.AddLong("width", &width);
    tab.AddBool("flag", &flag);
    tab.AddStr("name", &name);
    tab.AddColor("color", &color);
    OxelTestParser p("SIZE = 12 width=1cm\nFlag=1 name={a b} other=\"x y\" color=(1,2,3)} rest");
    p.ReadParameters(tab);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(width, 1000);
    EXPECT_TRUE(flag);
    EXPECT_EQ(name, "a b");
    EXPECT_EQ(color, 0x030201u);
    ASSERT_EQ(p.messages->size(), 1u);
    EXPECT_EQ((*p.messages)[0].rfind("Warning: Unknown parameter-name 'OTHER'", 0), 0u);
    EXPECT_EQ(Rest(p), " rest");
}

TEST(Parser, UnterminatedParameterListEndsReading)
{
    int32_t size = 0;
    ParTab tab;
    tab.AddInt("size", &size);
    OxelTestParser p("size=3 ", true);
    p.ReadParameters(tab);   // returns at the end of the input instead of looping
    EXPECT_EQ(size, 3);
}

TEST(Parser, ReadLineAndReadNextLine)
{
    OxelTestParser p("one\r\ntwo\nthree");
    std::string line;
    ASSERT_TRUE(p.ReadNextLine(line));
    EXPECT_EQ(line, "one\r");
    ASSERT_TRUE(p.ReadNextLine(line));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(p.ReadNextLine(line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(p.ReadNextLine(line));
}
