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

    CommentedInt copy = failed;
    EXPECT_EQ(copy.code, 3);
    EXPECT_EQ(copy.comment, failed.comment);
    copy = ok;
    EXPECT_EQ(copy.comment, "");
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
    failed = ok;
    EXPECT_TRUE(failed.ok);
    EXPECT_EQ(failed.comment, "");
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
