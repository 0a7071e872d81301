// MemoryDevicesTest.cpp: the memory-device hook: nothing without a factory,
// the installed factory asked with the size, removed again at the end of scope.
#include "layout/xdc/MemoryDevices.h"

#include "layout/xdc/RecordingDC.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(MemoryDevices, FactoryInstalledForOneScope)
{
    EXPECT_FALSE(HasMemoryDeviceFactory());
    EXPECT_EQ(MakeMemoryDevice(30, 12), nullptr);
    std::vector<std::pair<int, int>> asked;
    {
        ScopedMemoryDeviceFactory devices([&](int width, int height) -> std::unique_ptr<XDC> {
            asked.emplace_back(width, height);
            return std::make_unique<RecordingDC>();
        });
        EXPECT_TRUE(HasMemoryDeviceFactory());
        EXPECT_NE(MakeMemoryDevice(30, 12), nullptr);
        // A bitmap without area is never asked for.
        EXPECT_EQ(MakeMemoryDevice(0, 12), nullptr);
        EXPECT_EQ(MakeMemoryDevice(30, -1), nullptr);
    }
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{30, 12}}));
    EXPECT_FALSE(HasMemoryDeviceFactory());
    EXPECT_EQ(MakeMemoryDevice(30, 12), nullptr);
}

TEST(MemoryDevices, FactoryThatFailsGivesNothing)
{
    ScopedMemoryDeviceFactory devices([](int, int) { return std::unique_ptr<XDC>(); });
    EXPECT_EQ(MakeMemoryDevice(30, 12), nullptr);
}
