// StoredStaffPositionsTest.cpp: hand-set staff positions per system: capture, restore, text and binary forms.
#include "voices/StoredStaffPositions.h"

#include "core/stream/BinaryStream.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

struct Systems : SystemRowAccess
{
    struct Row { int first; int last; std::vector<int> y; };
    std::map<int, Row> rows;

    bool GetSystemRows(int system, int& first, int& last, std::vector<int>& y) const override
    {
        auto it = rows.find(system);
        if (it == rows.end())
            return false;
        first = it->second.first;
        last = it->second.last;
        y = it->second.y;
        return true;
    }
    void SetRowY(int system, int row, int y) override { rows[system].y[static_cast<size_t>(row)] = y; }
};

}  // namespace

TEST(StoredStaffPositions, CaptureAndRestoreWhileTheSystemStaysTheSame)
{
    Systems systems;
    systems.rows[1] = {4, 7, {0, 1400, 2900}};
    StoredStaffPositions p;
    p.Capture(1, systems);
    systems.rows[1].y = {0, 1200, 2400};   // reformatted
    p.Restore(1, systems);
    EXPECT_EQ(systems.rows[1].y, (std::vector<int>{0, 1400, 2900}));
    EXPECT_TRUE(p.Contains(1));

    systems.rows[1].last = 8;   // the bar range changed: the entry goes
    p.Restore(1, systems);
    EXPECT_FALSE(p.Contains(1));
    EXPECT_EQ(systems.rows[1].y, (std::vector<int>{0, 1400, 2900}));
}

TEST(StoredStaffPositions, StoreFromTheTextForm)
{
    Systems systems;
    systems.rows[2] = {0, 3, {0, 1000, 2000}};
    systems.rows[3] = {4, 6, {0, 1000, 2000, 3000}};
    StoredStaffPositions p;
    p.StoreFromList({2, 1500, 3100}, systems);
    p.StoreFromList({3, 1500, 3100}, systems);   // four rows: ignored
    p.StoreFromList({9, 1, 2}, systems);         // no such system
    ASSERT_EQ(p.Entries().size(), 1u);
    const auto& e = p.Entries().at(2);
    EXPECT_EQ(e.y, (std::vector<int32_t>{0, 1500, 3100}));
    EXPECT_EQ(e.firstBar, 0);
    EXPECT_EQ(e.lastBar, 3);
    EXPECT_EQ(e.staffCount, 3);
    p.StoreFromList({2, 1, 2}, systems);   // an existing entry is kept
    EXPECT_EQ(p.Entries().at(2).y[1], 1500);

    OxelWriter w;
    p.WriteOxel(w);
    EXPECT_EQ(w.Text(), "Set staffpositions {{2,1500,3100}}\n");
    std::ostringstream params;
    p.WriteParameters(params, 2);
    EXPECT_EQ(params.str(), "  staffpositions={{2,1500,3100},},\n");
    EXPECT_EQ(p.Dump(), "Gespeicherte Staffpositionen:\nSystem - y1    y2 ... \n   2 - 0 1500 3100 \n");
}

TEST(StoredStaffPositions, EmptyListWritesNothing)
{
    StoredStaffPositions p;
    OxelWriter w;
    p.WriteOxel(w);
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(p.Dump(), "Keine Staffpositionen gespeichert\n");
}

TEST(StoredStaffPositions, BinaryRoundTrip)
{
    Systems systems;
    systems.rows[0] = {0, 2, {0, 900}};
    systems.rows[5] = {20, 24, {0, 1100, 2300}};
    StoredStaffPositions p;
    p.Capture(5, systems);
    p.Capture(0, systems);
    std::ostringstream out;
    {
        BinaryStream s;
        s.OpenWrite(&out);
        s._version = BinaryStream::kCurrentVersion;
        p.Serialize(s);
    }
    EXPECT_EQ(out.str().size(), 4u + 2 * (4 + 6 + 4) + 4 * 2 + 4 * 3);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    StoredStaffPositions back;
    back.Serialize(r);
    ASSERT_EQ(back.Entries().size(), 2u);
    EXPECT_EQ(back.Entries().at(5).y, (std::vector<int32_t>{0, 1100, 2300}));
    EXPECT_EQ(back.Entries().at(5).firstBar, 20);
    EXPECT_EQ(back.Entries().at(0).staffCount, 2);
}
