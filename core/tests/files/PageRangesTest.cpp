// PageRangesTest.cpp: parsing and expanding the page selection of batch printing.
#include "core/files/PageRanges.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

} // namespace

TEST(PageRanges, ParsesAndExpandsTheWorkedExamples)
{
    struct Case { const char* text; Ranges ranges; std::vector<int> pages; };
    const Case cases[] = {
        {"1-3,5", {{0, 2}, {4, 4}}, {0, 1, 2, 4}},
        {"2", {{1, 1}}, {1}},
        {"12", {{11, 11}}, {11}},
        {"-", {{0, -1}}, {}},
        {"3-", {{2, -1}}, {}},
        {"-3", {{0, 2}}, {0, 1, 2}},
        {"$1", {{-1, -1}}, {-1}},
        {"$2-$1", {{-2, -1}}, {-2, -1}},
        {"2-$1", {{1, -1}}, {}},
        {"1, 3 ,2", {{0, 0}, {2, 2}, {1, 1}}, {0, 2, 1}},
        {"0", {}, {}},
        {"$", {}, {}},
        {"1-2-3", {{0, 1}}, {0, 1}},
        {"", {}, {}},
        {"2,2", {{1, 1}, {1, 1}}, {1, 1}},
        {"5-3", {{4, 2}}, {}},
        {"p1-2", {{0, 1}}, {0, 1}},
        {"1;3", {{12, 12}}, {12}},  // unknown characters vanish before cutting
        {",,", {}, {}},
        {" $ - 2 ", {{-1, 1}}, {-1, 0, 1}},
        {"$3", {{-3, -3}}, {-3}},
        {"$0", {{-1, -1}}, {-1}},
        {"x-y", {{0, -1}}, {}},  // both parts empty once the letters are gone
        {"00", {{-1, -1}}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PageRanges pr;
        EXPECT_TRUE(pr.Parse(c.text));
        EXPECT_EQ(pr.Ranges(), c.ranges);
        EXPECT_EQ(pr.Expand(), c.pages);
        EXPECT_EQ(pr.GetSide(), PageRanges::BothSides);
    }
}

TEST(PageRanges, KeepsOnlyTheCharactersOfTheGrammar)
{
    PageRanges pr;
    pr.Parse("Pages: 1-3, 5; odd $2!");
    EXPECT_EQ(pr.Text(), "s 1-3, 5  $2");
}

TEST(PageRanges, LettersSetSideAndFlags)
{
    PageRanges pr;
    EXPECT_FALSE(pr.SFlag());
    EXPECT_FALSE(pr.SSFlag());
    pr.Parse("1-2,l");
    EXPECT_EQ(pr.GetSide(), PageRanges::LeftPagesOnly);
    EXPECT_EQ(pr.Expand(), (std::vector<int>{0, 1}));
    pr.Parse("R,3");
    EXPECT_EQ(pr.GetSide(), PageRanges::RightPagesOnly);
    EXPECT_EQ(pr.Expand(), (std::vector<int>{2}));

    pr.Parse("S");
    EXPECT_TRUE(pr.SFlag());
    EXPECT_FALSE(pr.SSFlag());
    pr.Parse("sS");
    EXPECT_TRUE(pr.SSFlag());
    EXPECT_TRUE(pr.Ranges().empty());

    // The side is reset by every text, the two flags are not.
    pr.Parse("4");
    EXPECT_EQ(pr.GetSide(), PageRanges::BothSides);
    EXPECT_TRUE(pr.SFlag());
    EXPECT_TRUE(pr.SSFlag());
}

TEST(PageRanges, ParsePageNumber)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"1", 0}, {"10", 9}, {"$", -1}, {"$1", -1}, {"$2", -2}, {"", -1},
        {"x", -1}, {" 7", 6}, {"0", -1}, {"$-2147483648", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageRanges::ParsePageNumber(c.text), c.value) << c.text;
}

TEST(PageRanges, ARangeTooLargeToExpandIsAClearError)
{
    PageRanges pr;
    pr.Parse("1-2000000000");
    try {
        pr.Expand();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The page selection '1-2000000000' names more than 100000 pages.");
    }
    pr.Parse("1-100000");
    EXPECT_EQ(pr.Expand().size(), 100000u);
    pr.Parse("1-100000,1");
    EXPECT_THROW(pr.Expand(), std::runtime_error);
}
