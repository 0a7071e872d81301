// PageFramesTest.cpp: fixed system frames: applying them to a piece's systems,
// the Oxel numbers, the table text and the binary record.
#include "core/stream/BinaryStream.h"
#include "document/PageFrames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

// Systems of four bars and one row each; page records as the frames make them.
class Host : public PageFrameHost
{
public:
    explicit Host(int systems) : _systems(systems) {}
    int NumSystems() const override { return _systems; }
    void GetSystem(int i, int& firstBar, int& lastBar, int& rows) const override
    {
        firstBar = 4 * i;
        lastBar = 4 * i + 3;
        rows = 1 + i % 2;
    }
    int NumPageRecords() const override { return static_cast<int>(records.size()); }
    void GetPageRecord(int i, int& first, int& last) const override
    {
        first = records[static_cast<size_t>(i)].first;
        last = records[static_cast<size_t>(i)].second;
    }
    void AddPageRecord(int first, int last) override { records.emplace_back(first, last); }

    std::vector<std::pair<int, int>> records;

private:
    int _systems;
};

std::string OxelOf(const PageFrames& frames, const std::vector<int32_t>& positions = {})
{
    std::ostringstream out;
    frames.WriteOxel(out, positions);
    return out.str();
}

} // namespace

TEST(PageFramesTest, FramesThatNeedMissingSystemsGo)
{
    PageFrames frames;
    frames.AddFrame(3, false);
    frames.AddFrame(2, false);
    frames.AddFrame(4, false);
    EXPECT_EQ(frames.GetFrame(2)._firstSystem, 5);
    Host host(6);
    frames.ApplyAll(host);
    ASSERT_EQ(host.records.size(), 2u);
    EXPECT_EQ(host.records[0], std::make_pair(0, 2));
    EXPECT_EQ(host.records[1], std::make_pair(3, 4));
    EXPECT_EQ(frames.NumFrames(), 2);
    EXPECT_EQ(frames.GetSystemsCovered(), 5);
    EXPECT_FALSE(frames.ApplyFrame(host, 7));
}

TEST(PageFramesTest, OxelNumbersGiveSystemsAndFixedY)
{
    PageFrames frames;
    frames.AddFrameFromOxel(4);
    frames.AddFrameFromOxel(-3);
    frames.AddFrameFromOxel(0);
    ASSERT_EQ(frames.NumFrames(), 3);
    EXPECT_EQ(frames.GetFrame(0)._firstSystem, 0);
    EXPECT_EQ(frames.GetFrame(0)._numSystems, 4);
    EXPECT_FALSE(frames.IsYFixed(0));
    EXPECT_EQ(frames.GetFrame(1)._firstSystem, 4);
    EXPECT_EQ(frames.GetFrame(1)._numSystems, 3);
    EXPECT_TRUE(frames.IsYFixed(1));
    EXPECT_EQ(frames.GetFrame(2)._numSystems, 0);
    EXPECT_TRUE(frames.IsYFixed(2));
    EXPECT_FALSE(frames.IsYFixed(9));
    EXPECT_EQ(OxelOf(frames), "Set pagesystems 4,-3,0\n");
    EXPECT_EQ(OxelOf(frames, {100, 9000}), "Set pagesystems 4,-3,0\nSet systempositions 100,9000\n");
}

TEST(PageFramesTest, NoFramesWriteNoLineAndAnEmptyTable)
{
    PageFrames frames;
    EXPECT_EQ(OxelOf(frames, {5}), "");
    std::ostringstream table;
    frames.WriteText(table, 2, {});
    EXPECT_EQ(table.str(), "  framesystems={},\n  systempositions = {},\n");
    frames.AddFrame(2, true);
    std::ostringstream filled;
    frames.WriteText(filled, 0, {10, 20});
    EXPECT_EQ(filled.str(), "framesystems={-2},\nsystempositions = {10,20},\n");
}

TEST(PageFramesTest, TruncateAfterKeepsTheLastFrame)
{
    PageFrames frames;
    for (int n : {1, 2, 3})
        frames.AddFrame(n, false);
    EXPECT_EQ(frames.TruncateAfter(2), 2);
    EXPECT_EQ(frames.TruncateAfter(5), 2);
    EXPECT_EQ(frames.NumFrames(), 3);
    EXPECT_EQ(frames.TruncateAfter(0), 0);
    EXPECT_EQ(frames.NumFrames(), 1);
}

TEST(PageFramesTest, FixingPagesCapturesTheirSystems)
{
    Host host(5);
    host.records = {{0, 1}, {2, 4}};
    PageFrames frames;
    frames.FixY(host, 1);
    ASSERT_EQ(frames.NumFrames(), 2);
    EXPECT_FALSE(frames.IsYFixed(0));
    EXPECT_TRUE(frames.IsYFixed(1));
    const PageFrame& second = frames.GetFrame(1);
    EXPECT_EQ(second._firstSystem, 2);
    EXPECT_EQ(second._numSystems, 3);
    ASSERT_EQ(second._systems.size(), 3u);
    EXPECT_EQ(second._systems[0], (FrameSystem{8, 4, 1}));
    EXPECT_EQ(second._systems[1], (FrameSystem{12, 4, 2}));
    frames.FixAllY();
    frames.UnfixYAfter(0);
    EXPECT_TRUE(frames.IsYFixed(0));
    EXPECT_FALSE(frames.IsYFixed(1));
    frames.AddSystem(0);
    frames.RemoveSystem(1);
    EXPECT_EQ(frames.GetFrame(0)._numSystems, 3);
    EXPECT_EQ(frames.GetFrame(1)._numSystems, 2);

    PageFrame beyond;
    beyond._firstSystem = 5;
    EXPECT_FALSE(frames.CaptureSystems(beyond, host));
    PageFrame cut;
    cut._firstSystem = 3;
    cut._numSystems = 9;
    EXPECT_TRUE(frames.CaptureSystems(cut, host));
    EXPECT_EQ(cut._numSystems, 2);
}

TEST(PageFramesTest, BinaryRecordRoundTrips)
{
    Host host(4);
    host.records = {{0, 1}, {2, 3}};
    PageFrames frames;
    frames.FixPagesUpTo(host, 1);
    frames.FixY(host, 0);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    frames.Serialize(w);
    w.Close();
    const std::string bytes = out.str();
    // count, then per frame 2 + 1 + 4 + 4 bytes and 4 bytes per system.
    EXPECT_EQ(bytes.size(), 4u + 2 * (11 + 2 * 4));

    std::istringstream in(bytes);
    BinaryStream r(&in);
    PageFrames back;
    back.Serialize(r);
    EXPECT_EQ(back, frames);

    std::string damaged = bytes;
    damaged[0] = '\x7f';
    std::istringstream bad(damaged);
    BinaryStream b(&bad);
    PageFrames refused;
    EXPECT_THROW(refused.Serialize(b), std::runtime_error);
}

namespace {

std::string BytesOf(PageFrames& frames)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    frames.Serialize(w);
    w.Close();
    return out.str();
}

PageFrames ReadBack(const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream r(&in);
    PageFrames back;
    back.Serialize(r);
    return back;
}

} // namespace

// Frames made from Oxel numbers carry no system entries: their records are the shortest
// the writer makes, and each of them must be read back on its own, with nothing after it.
TEST(PageFramesTest, FramesWithoutSystemEntriesRoundTrip)
{
    struct Case
    {
        std::vector<int> numbers;
        size_t bytes;
    };
    const Case cases[] = {
        {{4, -3}, 4u + 2 * 11},
        {{0}, 4u + 11},
        {std::vector<int>(40, -3), 4u + 40 * 11},
        {{}, 4u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.size());
        PageFrames frames;
        for (int n : c.numbers)
            frames.AddFrameFromOxel(n);
        const std::string bytes = BytesOf(frames);
        EXPECT_EQ(bytes.size(), c.bytes);
        PageFrames back;
        ASSERT_NO_THROW(back = ReadBack(bytes));
        EXPECT_EQ(back, frames);
        // One byte short is a damaged record, named as such.
        if (!bytes.empty() && !c.numbers.empty()) {
            EXPECT_THROW(ReadBack(bytes.substr(0, bytes.size() - 1)), std::runtime_error);
        }
    }
}
