// AssertTest.cpp: broken invariants stop the program with a report; hooks are set on the GUI thread only.
#include "core/diag/Assert.h"

#include "core/MusicTerms/Span.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(AssertDeathTest, ABrokenInvariantNamesItsConditionAndPlace)
{
    EXPECT_DEATH(TAVRIN_ASSERT(1 + 1 == 3), "AssertTest.cpp:[0-9]+: internal error: assertion \"1 \\+ 1 == 3\" failed");
    TAVRIN_ASSERT(1 + 1 == 2);   // a kept invariant costs nothing more
}

TEST(AssertDeathTest, HooksAreSetOnTheGuiThreadOnly)
{
    EXPECT_TRUE(IsGuiThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = IsGuiThread(); }).join();
    EXPECT_FALSE(elsewhere);

    SetSpanEvents(nullptr);   // the GUI thread may
    EXPECT_DEATH(std::thread([] { SetSpanEvents(nullptr); }).join(), "IsGuiThread\\(\\)");
}

} // namespace
