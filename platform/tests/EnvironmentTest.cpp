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
