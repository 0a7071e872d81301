// ResultRecordsTest.cpp: the integer and flag result records and the shared system error text.
#include "core/stream/CommentedBool.h"
#include "core/stream/CommentedInt.h"
#include "core/text/WinErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(CommentedInt, CodeZeroIsSuccessWithoutComment)
{
    const CommentedInt ok(0);
    EXPECT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.comment, "");

    const CommentedInt failed(3, "Script %s failed in line %d", "a.lua", 12);
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.code, 3);
    EXPECT_EQ(failed.comment, "Script a.lua failed in line 12");

    // Success is the code alone: a comment does not make a failure, nor does
    // an empty comment make a success.
    EXPECT_TRUE(CommentedInt(0, "note %d", 1).Succeeded());
    EXPECT_FALSE(CommentedInt(-1, "%s", "").Succeeded());
}

// The comment is exactly what printf makes of the format.
TEST(CommentedInt, CommentsFollowThePrintfRules)
{
    const struct { CommentedInt record; const char* comment; } cases[] = {
        {CommentedInt(1, "100%% done"), "100% done"},
        {CommentedInt(1, "%5.1f|%-4d|%04x", 2.25, 7, 255), "  2.2|7   |00ff"},
        {CommentedInt(1, "%s and %s", "a%d", "b"), "a%d and b"},
        {CommentedInt(1, "%c%c", 'o', 'k'), "ok"},
        {CommentedInt(1, "%s", "\xE4\xF6\xFC"), "\xE4\xF6\xFC"},   // Windows-1252 bytes stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.record.comment, c.comment);
}

TEST(CommentedInt, VerbatimTextGoesThroughPercentS)
{
    const char* scriptError = "[string]:1: attempt to index '%d' (a nil value)";
    const CommentedInt r(2, "%s", scriptError);
    EXPECT_EQ(r.comment, scriptError);
}

TEST(CommentedInt, LongCommentsAreCutTo1023Bytes)
{
    const std::string longText(5000, 'x');
    const CommentedInt r(1, "%s", longText.c_str());
    EXPECT_EQ(r.comment, std::string(1023, 'x'));
    const CommentedBool b(false, "%s!", std::string(1023, 'y').c_str());
    EXPECT_EQ(b.comment, std::string(1023, 'y'));
}

TEST(CommentedBool, FlagAndFormattedComment)
{
    const CommentedBool ok(true);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.comment, "");
    CommentedBool failed(false, "%d pieces, %s", 2, "no staves");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.comment, "2 pieces, no staves");
    EXPECT_EQ(CommentedBool(false, "%s", "50%").comment, "50%");   // verbatim through %s
}

TEST(WinErrorText, HoldsTheSystemTextOfACode)
{
    const WinErrorText text(ENOENT);
    ASSERT_NE(text.Text(), nullptr);
    EXPECT_STREQ(text, "No such file or directory");
    EXPECT_EQ(text.Code(), ENOENT);
    EXPECT_EQ(text.Length(), static_cast<int32_t>(std::strlen(text)));
}

TEST(WinErrorText, UnknownCodeGivesAnEmptyTextNotANullHandle)
{
    const WinErrorText text(987654);
    ASSERT_NE(text.Text(), nullptr);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(text.Code(), 987654);
}

TEST(WinErrorText, CopiesShareTheBlockUntilTheLastOneGoes)
{
    const char* shared = nullptr;
    {
        WinErrorText a(EACCES);
        {
            const WinErrorText b(a);
            EXPECT_EQ(b.Text(), a.Text());
            shared = b.Text();
        }
        EXPECT_STREQ(a, "Permission denied");   // still alive after the copy went
        WinErrorText c(ENOENT);
        c = a;
        EXPECT_EQ(c.Text(), shared);
        a = a;
        EXPECT_EQ(a.Text(), shared);
    }
    // The sanitiser build reports a leak or a double free if counting is wrong.
}
