// DebugSwitchesTest.cpp: the switches of "Debug.ini" written and read back.
#include "core/app/DebugSwitches.h"

#include "platform/IniFile.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DebugSwitchesTest : public ::testing::Test
{
protected:
    void SetUp() override { DebugSwitches::Reset(); }
    void TearDown() override { DebugSwitches::Reset(); }

    std::string Folder() const { return _folder.Path().string(); }
    TempFolder _folder;
};

TEST_F(DebugSwitchesTest, EverySwitchRoundTrips)
{
    int value = 1;
    for (const auto* rows : {&DebugSwitches::DebugRows(), &DebugSwitches::TraceRows(),
                             &DebugSwitches::DumpRows()})
        for (const DebugSwitches::Row& row : *rows)
            *row.variable = value++;
    DebugSwitches::_barTo = -3;
    ASSERT_TRUE(WriteAllDebugSwitches(Folder()));
    EXPECT_TRUE(std::filesystem::exists(_folder / "Debug.ini"));

    DebugSwitches::Reset();
    EXPECT_EQ(DebugSwitches::_sysframe, 0);
    ReadAllDebugSwitches(Folder());
    value = 1;
    for (const auto* rows : {&DebugSwitches::DebugRows(), &DebugSwitches::TraceRows(),
                             &DebugSwitches::DumpRows()})
        for (const DebugSwitches::Row& row : *rows) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(*row.variable, row.variable == &DebugSwitches::_barTo ? -3 : value);
            ++value;
        }
}

TEST_F(DebugSwitchesTest, SectionsAndKeysInTableOrder)
{
    DebugSwitches::_bbslur = 1;
    DebugSwitches::_midiOutDevice = 2;
    ASSERT_TRUE(WriteAllDebugSwitches(Folder()));
    const IniFile ini(_folder / "Debug.ini");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Debug", "Trace", "Dump"}));
    const std::vector<std::string> keys = ini.KeyNames("Debug");
    ASSERT_EQ(keys.size(), DebugSwitches::DebugRows().size());
    EXPECT_EQ(keys.front(), "sysframe");
    EXPECT_EQ(keys.back(), "focusrect");
    EXPECT_EQ(ini.ReadString("Debug", "bbslur"), "1");
    EXPECT_EQ(ini.ReadString("Trace", "MidiOutDevice"), "2");
    EXPECT_EQ(ini.KeyNames("Dump"),
              (std::vector<std::string>{"barFrom", "barTo", "barInitSpace", "barSyncList",
                                        "barPositions", "barJumpList"}));
}

TEST_F(DebugSwitchesTest, MissingFileGivesZeroAndBadValuesReadAsZero)
{
    DebugSwitches::_paint = 5;
    ReadAllDebugSwitches(Folder());
    EXPECT_EQ(DebugSwitches::_paint, 0);
    EXPECT_FALSE(std::filesystem::exists(_folder / "Debug.ini"));

    TempFolder::Write(_folder / "Debug.ini", "[Trace]\npaint=on\nformat=3\n[debug]\nSYSFRAME=1\n");
    ReadAllDebugSwitches(Folder());
    EXPECT_EQ(DebugSwitches::_paint, 0);
    EXPECT_EQ(DebugSwitches::_format, 3);
    EXPECT_EQ(DebugSwitches::_sysframe, 1);  // sections and keys ignore case
    ASSERT_TRUE(WriteAllDebugSwitches(Folder()));
    EXPECT_EQ(IniFile(_folder / "Debug.ini").ReadString("Trace", "paint"), "0");
}

TEST_F(DebugSwitchesTest, EachConfigFolderHasItsOwnFile)
{
    std::filesystem::create_directory(_folder / "other");
    DebugSwitches::_layout = 1;
    ASSERT_TRUE(WriteAllDebugSwitches(Folder()));
    ReadAllDebugSwitches(Folder() + "/other");
    EXPECT_EQ(DebugSwitches::_layout, 0);
    EXPECT_EQ(DebugSwitches::FilePath("/cfg"), "/cfg/Debug.ini");
    EXPECT_EQ(DebugSwitches::FilePath("/cfg/"), "/cfg/Debug.ini");
}

} // namespace
