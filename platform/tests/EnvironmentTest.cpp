// EnvironmentTest.cpp: reading environment variables.
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Environment, ReadsSetAndUnsetVariables)
{
    ::setenv("TAVRIN_TEST_VALUE", "12", 1);
    EXPECT_EQ(GetEnvironmentValue("TAVRIN_TEST_VALUE"), "12");
    ::unsetenv("TAVRIN_TEST_VALUE");
    EXPECT_FALSE(GetEnvironmentValue("TAVRIN_TEST_VALUE").has_value());
}

// A value is handed back byte for byte: set but empty is not unset, and '=',
// blanks and UTF-8 stay; a changed value is read anew.
TEST(Environment, ValuesComeBackExactly)
{
    const struct { const char* label; const char* value; } cases[] = {
        {"empty", ""},
        {"equals signs", "a=b=c"},
        {"blanks at both ends", "  x  "},
        {"UTF-8 folder", "/home/Ji\xC5\x99\xC3\xAD/\xD0\x94\xD0\xBE\xD0\xBA"},
        {"separators", "/a:/b;/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ::setenv("TAVRIN_TEST_VALUE", c.value, 1);
        const std::optional<std::string> read = GetEnvironmentValue("TAVRIN_TEST_VALUE");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.value);
    }
    ::unsetenv("TAVRIN_TEST_VALUE");
    EXPECT_FALSE(GetEnvironmentValue("").has_value());   // no name, no value
}
