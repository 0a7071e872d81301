#include "voices/StaffSwitchList.h"

#include "core/stream/BinaryStream.h"
#include "voices/StaffLineList.h"
#include "voices/VoltaLayout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Bars 0-4 shown, 5-8 hidden, 9 on shown.
StaffSwitchList ThreeRuns()
{
    StaffSwitchList list;
    list.SetSwitch(5, 1);
    list.SetSwitch(9, 0);
    return list;
}

std::string Entries(const StaffSwitchList& list)
{
    std::string out;
    for (const auto& e : list.Entries())
        out += std::to_string(e.bar) + ":" + std::to_string(e.type) + " ";
    return out;
}

template <class Record>
std::string StaffSwitchListBytes(Record& record)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    record.Serialize(s);
    return out.str();
}

template <class Record>
void Read(Record& record, const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    record.Serialize(s);
}

} // namespace

TEST(StaffSwitchList, TypesAndSegments)
{
    StaffSwitchList list = ThreeRuns();
    EXPECT_EQ(Entries(list), "0:0 5:1 9:0 ");
    EXPECT_TRUE(list.IsShown(4));
    EXPECT_FALSE(list.IsShown(5));
    EXPECT_FALSE(list.IsShown(8));
    EXPECT_TRUE(list.IsShown(100));

    list.BeginSegments(3, 12);
    int start = 0, end = 0, type = 0;
    std::string runs;
    while (list.NextSegment(start, end, type))
        runs += "(" + std::to_string(start) + "," + std::to_string(end) + "," + std::to_string(type) + ")";
    EXPECT_EQ(runs, "(3,5,0)(5,9,1)(9,12,0)");
}

TEST(StaffSwitchList, EditsKeepTheShortestList)
{
    StaffSwitchList a = ThreeRuns();
    a.SetSwitch(9, 1);
    EXPECT_EQ(Entries(a), "0:0 5:1 ");

    StaffSwitchList b = ThreeRuns();
    b.DeleteBars(5, 8);
    EXPECT_EQ(Entries(b), "0:0 ");

    StaffSwitchList c = ThreeRuns();
    c.ShiftBars(0, 2);
    EXPECT_EQ(Entries(c), "0:0 7:1 11:0 ");

    StaffSwitchList d = ThreeRuns();
    d.SetRange(2, 3, 1);
    EXPECT_EQ(Entries(d), "0:0 2:1 4:0 5:1 9:0 ");
    d.SetRange(4, 4, 1);
    EXPECT_EQ(Entries(d), "0:0 2:1 9:0 ");

    StaffSwitchList e;
    e.CopyRange(ThreeRuns(), 4, 6, 10);
    EXPECT_EQ(Entries(e), "0:0 11:1 13:0 ");   // bars after the copy keep their type
}

TEST(StaffSwitchList, RecordsRoundTrip)
{
    StaffSwitchList list = ThreeRuns();
    const std::string bytes = StaffSwitchListBytes(list);
    EXPECT_EQ(bytes.size(), 4u + 3 * 8u);
    StaffSwitchList back;
    Read(back, bytes);
    EXPECT_EQ(Entries(back), Entries(list));
    EXPECT_EQ(list.DumpText(), "\nStaffSwitchList:\n[bar 0 -> typ 0], [bar 5 -> typ 1], [bar 9 -> typ 0], \n\n\n");

    std::string huge = bytes;
    huge[3] = 0x7f;
    StaffSwitchList damaged;
    EXPECT_THROW(Read(damaged, huge), std::runtime_error);

    StaffLineList lines;
    lines._lines.push_back(StaffLine(3));
    lines._lines.back().kind = 1;
    StaffLineList linesBack;
    Read(linesBack, StaffSwitchListBytes(lines));
    EXPECT_EQ(linesBack._lines, lines._lines);

    VoltaLayout volta;
    volta._below = true;
    volta._hook = 120;
    EXPECT_EQ(StaffSwitchListBytes(volta).size(), 1u + 4u + 2u + 2u);
    VoltaLayout voltaBack;
    Read(voltaBack, StaffSwitchListBytes(volta));
    EXPECT_TRUE(voltaBack._below);
    EXPECT_EQ(voltaBack._hook, 120);
}

TEST(VoltaLayout, LineAboveOrBelowTheStaff)
{
    VoltaLayout layout;
    layout._fontHeight = 300;
    layout._scaledHook = 150;
    // The text's baseline a quarter of its height higher than the distance, for its descent.
    EXPECT_EQ(layout.GetLineY(1.0, 0), -825);
    // Over notes high above the staff the text under the line, its descent and the distance
    // keep clear of them, not the hook alone.
    EXPECT_EQ(layout.GetLineY(1.0, -800), -1225);
    // Over a staff of another height the text and distance stand above its top line.
    EXPECT_EQ(layout.GetLineY(1.0, 0, 700), -1125);
    EXPECT_EQ(layout.GetLineY(1.0, -1300, 700), -1725);
    // A hook longer than the text keeps the notes clear by its own length.
    layout._scaledHook = 600;
    EXPECT_EQ(layout.GetLineY(1.0, -800), -1400);
    layout._scaledHook = 150;
    layout._below = true;
    EXPECT_EQ(layout.GetLineY(1.0, 0, 700), 350);
    EXPECT_EQ(layout.GetLineY(1.0, 0), 350);
    EXPECT_EQ(layout.GetLineY(1.0, 900), 1050);
}
