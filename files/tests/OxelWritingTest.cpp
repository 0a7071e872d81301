// OxelWritingTest.cpp: Set lines written and read back unchanged, whatever the locale.
#include "files/oxel/OxelWriting.h"

#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "files/oxel/CreatorInfo.h"
#include "files/tests/OxelTestParser.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>

namespace {

// A locale that writes "1.234,5" as Germans do.
struct CommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The value of a "Set name value" line, read with the reader's string rule.
std::string ReadBack(const std::string& line, std::string* name = nullptr)
{
    OxelTestParser p(line);
    EXPECT_EQ(p.ReadWord(), "Set");
    p.SkipWhitespace();
    const std::string n = p.ReadWord();
    if (name)
        *name = n;
    std::string value;
    p.ReadStringValue(value);
    return value;
}

}  // namespace

TEST(OxelWriting, StringsAreQuotedAndReadBack)
{
    std::ostringstream out;
    WriteOxelSetString(out, "a\"b\r\nc\\d", "doctitle");
    EXPECT_EQ(out.str(), "Set doctitle \"a\\\"b\nc\\d\"\n");
    EXPECT_EQ(ReadBack(out.str()), "a\"b\nc\\d");
    std::ostringstream empty;
    WriteOxelSetString(empty, "", "x");
    WriteOxelSetLongString(empty, "", "x");
    EXPECT_EQ(empty.str(), "");
}

TEST(OxelWriting, LongStringsTakeTheBracketLevelTheyNeed)
{
    struct Case { std::string text; int level; };
    std::string all;
    for (int n = 0; n < 10; ++n)
        all += "]" + std::string(static_cast<size_t>(n), '=') + "]";
    for (const Case& c : {Case{"plain", 0}, Case{"a]]b", 1}, Case{"a]]b]=]c", 2}, Case{all, 10},
                          Case{"line1\r\nline2 \"q\" {x}", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetLongBracketLevel(c.text), c.level);
        if (c.level == 10)
            continue;   // no long bracket encloses it
        std::ostringstream out;
        WriteOxelSetLongString(out, c.text, "doccomment");
        std::string expected = c.text;
        ReplaceAll(expected, "\r\n", "\n");
        EXPECT_EQ(ReadBack(out.str()), expected);
    }
    std::ostringstream out;
    WriteOxelSetLongString(out, "x]]y]=]z", "script");
    EXPECT_EQ(out.str(), "Set script [==[x]]y]=]z]==]\n");
}

TEST(OxelWriting, NumbersIgnoreTheLocale)
{
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new CommaPunct));
    WriteOxelSetInt(out, "pagew", 21000);
    WriteOxelSetFloat(out, "stretch", 1.25f);
    WriteOxelSetFloat(out, "tiny", 0.000012345678f);
    EXPECT_EQ(out.str(), "Set pagew 21000\nSet stretch 1.25\nSet tiny 1.23457e-05\n");
    OxelTestParser p("1.23457e-05");
    EXPECT_NEAR(p.ReadReal(), 1.23457e-05, 1e-15);
}

TEST(OxelWriting, CreatorTableReadsWhatItWrites)
{
    CreatorInfo written("Tavrin", 1, 1, 12108, 4);
    std::ostringstream out;
    auto writtenTab = written.MakeParTab();
    writtenTab->SetStyle(kStyleOxelBlock);
    writtenTab->Write(out);
    CreatorInfo read;
    read.oxelVersion = 0;
    auto tab = read.MakeParTab();
    OxelTestParser p(out.str() + "}");
    p.ReadParameters(*tab);
    EXPECT_EQ(read.program, "Tavrin");
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(read.subversion, 1);
    EXPECT_EQ(read.build, 12108);
    EXPECT_EQ(read.oxelVersion, 4);
    EXPECT_TRUE(p.messages->empty()) << out.str();
}
