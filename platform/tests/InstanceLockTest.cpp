// InstanceLockTest.cpp: named locks held by live processes, freed when the holder dies.
#include "platform/InstanceLock.h"

#include "platform/Folders.h"
#include "platform/tests/LockHolder.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Points the runtime folder at a fresh folder for the length of a test.
class InstanceLockTest : public ::testing::Test
{
protected:
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", _folder.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

    TempFolder _folder;
};

} // namespace

TEST_F(InstanceLockTest, FreeHeldAndReleased)
{
    EXPECT_FALSE(InstanceLock::IsHeld("OstrevanSoftTVN11"));
    {
        auto lock = InstanceLock::TryAcquire("OstrevanSoftTVN11");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->Name(), "OstrevanSoftTVN11");
        // Held by this very process: reads as held and cannot be taken twice.
        EXPECT_TRUE(InstanceLock::IsHeld("OstrevanSoftTVN11"));
        EXPECT_EQ(InstanceLock::TryAcquire("OstrevanSoftTVN11"), nullptr);
        EXPECT_FALSE(InstanceLock::IsHeld("OstrevanSoftTVN12"));
        // Probing did not take it away.
        EXPECT_TRUE(InstanceLock::IsHeld("OstrevanSoftTVN11"));
    }
    EXPECT_FALSE(InstanceLock::IsHeld("OstrevanSoftTVN11"));
    EXPECT_NE(InstanceLock::TryAcquire("OstrevanSoftTVN11"), nullptr);
}

TEST_F(InstanceLockTest, LockOfAnotherProcessIsHeldUntilItDies)
{
    LockHolder other("other");
    ASSERT_TRUE(other.Holds());
    EXPECT_TRUE(InstanceLock::IsHeld("other"));
    EXPECT_EQ(InstanceLock::TryAcquire("other"), nullptr);

    other.Die();
    EXPECT_TRUE(std::filesystem::exists(Folders::Runtime() / "other.lock"));  // left behind
    EXPECT_FALSE(InstanceLock::IsHeld("other"));
    EXPECT_NE(InstanceLock::TryAcquire("other"), nullptr);
}

TEST_F(InstanceLockTest, NamesCannotLeaveTheRuntimeFolder)
{
    auto lock = InstanceLock::TryAcquire("../escape/..");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(InstanceLock::IsHeld("../escape/.."));
    EXPECT_FALSE(std::filesystem::exists(_folder.Path() / "escape"));
    for (const auto& entry : std::filesystem::directory_iterator(Folders::Runtime()))
        EXPECT_EQ(entry.path().parent_path(), Folders::Runtime());
}
