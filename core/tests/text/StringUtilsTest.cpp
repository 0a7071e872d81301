// StringUtilsTest.cpp: trimming, case, numbers as text and back, splitting and joining.
#include "core/text/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(StringUtils, TrimRemovesBlanksTabsAndLineEndsOnTheChosenSides)
{
    struct Case { const char* in; const char* both; const char* left; const char* right; };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"  a b \n", "a b", "a b \n", "  a b"},
        {"x", "x", "x", "x"},
        {"\va\v", "\va\v", "\va\v", "\va\v"},  // vertical tab is not in the trim set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string s = c.in;
        Trim(s);
        EXPECT_EQ(s, c.both);
        s = c.in;
        TrimLeft(s);
        EXPECT_EQ(s, c.left);
        s = c.in;
        TrimRight(s);
        EXPECT_EQ(s, c.right);
    }
}

TEST(StringUtils, UpperAndLowerChangeOnlyAsciiLetters)
{
    EXPECT_EQ(Upper("abz AZ 09 \xE4\xF6"), "ABZ AZ 09 \xE4\xF6");
    EXPECT_EQ(Upper(""), "");
    std::string lowered;
    for (char c : std::string("AZaz@[09 \xC4\xE4"))
        lowered += LowerAscii(c);
    EXPECT_EQ(lowered, "azaz@[09 \xC4\xE4");
}

TEST(StringUtils, ValReadsLikeAFormattedStream)
{
    struct Case { const char* in; int32_t value; };
    const Case cases[] = {
        {"12ab", 12}, {"1.6 ", 1}, {" a ", 0}, {"", 0}, {"-7", -7}, {"+7", 7},
        {"\t\n 42", 42}, {"-", 0}, {"- 3", 0}, {"007", 7},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Val(c.in), c.value);
    }
    EXPECT_TRUE(BeginsWithDigit("0x"));
    EXPECT_FALSE(BeginsWithDigit(" 1"));
    EXPECT_FALSE(BeginsWithDigit(""));
}

TEST(StringUtils, ReplaceAllDoesNotRescanInsertedText)
{
    std::string s = "aXbXc";
    EXPECT_EQ(ReplaceAll(s, "X", "XX"), 2);
    EXPECT_EQ(s, "aXXbXXc");

    s = "aaaa";
    EXPECT_EQ(ReplaceAll(s, "aa", "b"), 2);
    EXPECT_EQ(s, "bb");

    s = "abc";
    EXPECT_EQ(ReplaceAll(s, "", "x"), 0);  // an empty search text replaces nothing
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(ReplaceAll(s, "b", ""), 1);
    EXPECT_EQ(s, "ac");
}

// The case-folding forms beside the standard library's exact ones.
TEST(StringUtils, CompareLeftAndRight)
{
    struct Case { const char* s; const char* text; bool left; bool ncLeft; bool right; bool ncRight; };
    const Case cases[] = {
        {"abc", "", true, true, true, true},
        {"", "", true, true, true, true},
        {"abc", "ab", true, true, false, false},
        {"abc", "bc", false, false, true, true},
        {"abc", "aBc", false, true, false, true},
        {"abC", "bc", false, false, false, true},
        {"abc", "aabc", false, false, false, false},
        {"\xC4x", "\xE4X", false, false, false, false},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.text);
        EXPECT_EQ(std::string_view(c.s).starts_with(c.text), c.left);
        EXPECT_EQ(NCCompareLeft(c.s, c.text), c.ncLeft);
        EXPECT_EQ(std::string_view(c.s).ends_with(c.text), c.right);
        EXPECT_EQ(NCCompareRight(c.s, c.text), c.ncRight);
    }
    EXPECT_LT(NCCompare("a.tvn", "B.tvn"), 0);
    EXPECT_GT(NCCompare("c", "B"), 0);
    EXPECT_LT(NCCompare("ab", "abc"), 0);
    EXPECT_EQ(NCCompare("ABC", "abc"), 0);
}

TEST(StringUtils, SplitKeepsEmptyPiecesAndAppends)
{
    struct Case { const char* text; std::vector<std::string> pieces; };
    const Case cases[] = {
        {"", {""}},
        {"a, b,", {"a", "b", ""}},
        {"abc", {"abc"}},
        {" a ,, b\t", {"a", "", "b"}},
        {",", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out;
        Split(c.text, ',', out);
        EXPECT_EQ(out, c.pieces);
    }
    std::vector<std::string> out = {"kept"};
    Split("x", ',', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x"}));
}

TEST(StringUtils, SplitByStringCutsAtTheWholeSeparator)
{
    std::vector<std::string> out;
    SplitByString("line one\r\nline two\r\n", "\r\n", out);
    EXPECT_EQ(out, (std::vector<std::string>{"line one", "line two", ""}));

    out.clear();
    SplitByString("a--b-c", "--", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b-c"}));

    out.clear();
    SplitByString(" a,b ", "", out);  // no separator: the whole text, trimmed
    EXPECT_EQ(out, (std::vector<std::string>{"a,b"}));
}

TEST(StringUtils, SplitIntsSkipsEmptyPiecesAndReadsOthersWithVal)
{
    std::vector<int> out;
    SplitInts("a,2,3", ',', out);
    EXPECT_EQ(out, (std::vector<int>{0, 2, 3}));

    out = {9};
    SplitInts("1,,  , 4x", ',', out);
    EXPECT_EQ(out, (std::vector<int>{9, 1, 4}));

    out.clear();
    SplitInts("", ',', out);
    EXPECT_TRUE(out.empty());
}

TEST(StringUtils, JoinPutsTheSeparatorOnlyBetween)
{
    EXPECT_EQ(Join({10, 20}, '*'), "10*20");
    EXPECT_EQ(Join({}, '*'), "");
    EXPECT_EQ(Join({-1}, ','), "-1");
    std::vector<int> back;
    SplitInts(Join({3, -4, 0, 1000}, ';'), ';', back);
    EXPECT_EQ(back, (std::vector<int>{3, -4, 0, 1000}));
}

TEST(StringUtils, FormatMillisecondsPadsHundredthsWithABlank)
{
    EXPECT_EQ(FormatMilliseconds(61050), "1:01' 5");
    EXPECT_EQ(FormatMilliseconds(3600000), "60:00' 0");
    EXPECT_EQ(FormatMilliseconds(0), "0:00' 0");
    EXPECT_EQ(FormatMilliseconds(59999), "0:59'99");
}

TEST(StringUtils, NumbersAsText)
{
    EXPECT_EQ(IntToString(-12), "-12");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(UIntToString(4294967295u), "4294967295");
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {1.5f, "1.5"}, {0.1f, "0.1"}, {2.0f, "2"}, {-0.25f, "-0.25"},
        {1234567.0f, "1.23457e+06"}, {0.0001f, "0.0001"}, {0.00001f, "1e-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToString(c.value), c.text);
}
