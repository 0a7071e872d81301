#include "voices/StaffGrouping.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

StaffGrouping Of(std::initializer_list<StaffGroup> groups)
{
    StaffGrouping g;
    g._groups = groups;
    return g;
}

// "first-last/kind/maxsize" per group.
std::string Text(const StaffGrouping& g)
{
    std::string out;
    for (const StaffGroup& x : g._groups)
        out += std::to_string(x.first) + "-" + std::to_string(x.last) + "/" + std::to_string(x.kind) + "/" +
               std::to_string(x.maxsize) + " ";
    return out;
}

std::string Bytes(StaffGrouping& g)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    g.Serialize(s);
    return out.str();
}

void Read(StaffGrouping& g, const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    g.Serialize(s);
}

} // namespace

TEST(StaffGrouping, Queries)
{
    const StaffGrouping g = Of({{0, 1, 0, 0}, {2, 4, 1, 3}, {5, 5, 7, 5}});
    EXPECT_EQ(g.FindGroup(2, true), 1);
    EXPECT_EQ(g.FindGroup(4, false), 1);
    EXPECT_EQ(g.FindGroup(3, true), -1);
    EXPECT_EQ(g.FindGroupOf(3), 1);
    EXPECT_EQ(g.FindGroupOf(6), -1);
    EXPECT_TRUE(g.ConnectsToNext(0));
    EXPECT_FALSE(g.ConnectsToNext(1));
    EXPECT_TRUE(g.ConnectsToNext(3));
    EXPECT_FALSE(g.ConnectsToNext(4));
    EXPECT_TRUE(g.IsFree(6));
    EXPECT_FALSE(g.IsFree(3));
    EXPECT_TRUE(g.IsFree(3, 1));
    EXPECT_EQ(std::string() + StaffGrouping::KindChar(0) + StaffGrouping::KindChar(1) + StaffGrouping::KindChar(2) +
                  StaffGrouping::KindChar(3) + g.KindChar(g._groups[2]),
              "-+'m?");
}

TEST(StaffGrouping, Building)
{
    StaffGrouping g;
    g.AddGroup(0, 2);
    g.AddGroupOfKind(3, 4, 2);
    g.AddSingleGroups(5, 6, 1);
    g.AddSingleGroups(8, 7, 1);   // nothing when to < from
    EXPECT_EQ(Text(g), "0-2/0/0 3-4/2/3 5-5/1/5 6-6/1/6 ");
    g.AppendShifted(Of({{0, 1, 3, 1}}), 10);
    EXPECT_EQ(Text(g), "0-2/0/0 3-4/2/3 5-5/1/5 6-6/1/6 10-11/3/11 ");
    g.SetSingleGroup(4, 1);
    EXPECT_EQ(Text(g), "0-3/1/0 ");
    g.SetSingleStaffGroups(3, 2);
    EXPECT_EQ(Text(g), "0-0/2/0 1-1/2/1 2-2/2/2 ");
    g.AppendShifted(g, 3);   // its own groups, once
    EXPECT_EQ(g.Size(), 6);
}

TEST(StaffGrouping, RebuildPrefersTheFirstListAndFillsFreeStaves)
{
    StaffGrouping g = Of({{9, 9, 1, 9}});
    const StaffGrouping brackets = Of({{0, 2, 0, 0}});
    const StaffGrouping braces = Of({{1, 2, 0, 1}, {3, 4, 0, 3}});
    g.Rebuild(6, brackets, braces);
    EXPECT_EQ(Text(g), "0-2/0/0 3-4/0/3 5-5/0/5 ");
    g.BuildFromGroupings(2, StaffGrouping(), StaffGrouping());
    EXPECT_EQ(Text(g), "0-0/0/0 1-1/0/1 ");
}

TEST(StaffGrouping, InsertStaff)
{
    struct Case
    {
        const char* name;
        StaffGrouping before;
        int index;
        bool shift;
        const char* after;
    };
    const Case cases[] = {
        {"joins the displaced staff's group", Of({{0, 1, 0, 0}, {2, 3, 0, 2}}), 2, false, "0-1/0/0 2-4/0/2 "},
        {"with Shift, the group above", Of({{0, 1, 0, 0}, {2, 3, 0, 2}}), 2, true, "0-2/0/0 3-4/0/3 "},
        {"a single group grows", Of({{0, 0, 1, 0}, {1, 1, 2, 1}}), 1, false, "0-0/1/0 1-2/2/1 "},
        {"the reference staff below moves", Of({{0, 3, 0, 2}}), 1, false, "0-4/0/3 "},
        {"the reference staff above stays", Of({{0, 3, 0, 0}}), 2, false, "0-4/0/0 "},
        {"at the top: single groups double", Of({{0, 0, 1, 0}, {1, 2, 0, 1}}), 0, false,
         "1-1/1/1 2-3/0/2 0-0/1/0 "},
        {"at the top: a longer group takes staff 0", Of({{0, 2, 0, 1}}), 0, false, "0-3/0/2 "},
    };
    for (const Case& c : cases) {
        StaffGrouping g = c.before;
        g.InsertStaff(c.index, c.shift);
        EXPECT_EQ(Text(g), c.after) << c.name;
    }
}

TEST(StaffGrouping, ExtendForNewStaff)
{
    StaffGrouping bracket = Of({{0, 1, 0, 0}, {2, 3, 0, 2}});
    bracket.ExtendForNewStaff(4);
    EXPECT_EQ(Text(bracket), "0-1/0/0 2-4/0/2 ");
    StaffGrouping single = Of({{3, 3, 1, 3}});
    single.ExtendForNewStaff(4);
    EXPECT_EQ(Text(single), "3-3/1/3 4-4/1/4 ");
    StaffGrouping plain = Of({{3, 3, 0, 3}});
    plain.ExtendForNewStaff(4);
    EXPECT_EQ(Text(plain), "3-3/0/3 4-4/0/4 ");
    StaffGrouping none = Of({{0, 1, 0, 0}});
    none.ExtendForNewStaff(4);
    EXPECT_EQ(Text(none), "0-1/0/0 ");
}

TEST(StaffGrouping, RemoveStavesThenRemap)
{
    StaffGrouping g = Of({{0, 4, 0, 0}});
    g.RemoveStaves({true, true, false, true, true}, false);
    EXPECT_EQ(Text(g), "0-1/0/0 3-4/0/3 ");
    g.RemapStaves({0, 1, -1, 2, 3});
    EXPECT_EQ(Text(g), "0-1/0/0 2-3/0/2 ");

    // The first and the last staff of groups, and a single group.
    StaffGrouping edges = Of({{0, 2, 1, 1}, {3, 3, 0, 3}, {4, 6, 0, 4}});
    edges.RemoveStaves({false, true, false, false, false, true, true}, false);
    EXPECT_EQ(Text(edges), "1-1/1/1 5-6/0/4 ");

    // With the join flag a group keeps its first when the staff above stays.
    StaffGrouping joined = Of({{0, 1, 0, 0}, {2, 4, 0, 2}});
    joined.RemoveStaves({true, true, false, true, true}, true);
    EXPECT_EQ(Text(joined), "0-1/0/0 2-4/0/2 ");
    StaffGrouping top = Of({{0, 2, 0, 0}});
    top.RemoveStaves({false, true, true}, true);
    EXPECT_EQ(Text(top), "1-2/0/0 ");

    StaffGrouping bad = Of({{0, 5, 0, 0}});
    EXPECT_THROW(bad.RemapStaves({0, 1}), std::out_of_range);
}

TEST(StaffGrouping, RemoveStaffClosesUp)
{
    StaffGrouping g = Of({{0, 2, 0, 2}, {3, 3, 1, 3}, {4, 5, 0, 5}});
    g.RemoveStaff(3);
    EXPECT_EQ(Text(g), "0-2/0/2 3-4/0/4 ");
    g.RemoveStaff(1, false);
    EXPECT_EQ(Text(g), "0-1/0/1 2-3/0/3 ");
    g.TrimTo(2);
    EXPECT_EQ(Text(g), "0-1/0/1 2-2/0/2 ");
    g.TrimTo(1);
    EXPECT_EQ(Text(g), "0-1/0/1 ");
}

TEST(StaffGrouping, MaxSize)
{
    StaffGrouping g = Of({{0, 2, 0, 0}, {3, 3, 0, 9}, {4, 5, 0, 5}});
    g.UpdateMaxSize({500, 700, 700, 400, 700, 700});
    EXPECT_EQ(Text(g), "0-2/0/1 3-3/0/3 4-5/0/4 ");
}

TEST(StaffGrouping, RemoveAndSplit)
{
    StaffGrouping g = Of({{0, 1, 0, 0}, {2, 5, 1, 4}});
    g.SplitAfter(3);
    EXPECT_EQ(Text(g), "0-1/0/0 2-3/1/4 4-5/1/4 ");
    g.SplitAfter(1);   // no group holds staves 1 and 2
    EXPECT_EQ(g.Size(), 3);
    g.RemoveJoin(4);
    EXPECT_EQ(Text(g), "0-1/0/0 2-3/1/4 ");
    g.RemoveJoin(1);   // nothing joins 1 and 2
    g.RemoveGroupOf(3);
    EXPECT_EQ(Text(g), "0-1/0/0 ");
    g.RemoveGroupOf(7);
    EXPECT_EQ(g.Size(), 1);
}

TEST(StaffGrouping, Normalize)
{
    StaffGrouping g = Of({{3, 5, 0, 3}, {0, 1, 0, 0}, {4, 6, 0, 4}});
    g.Normalize(7, true);
    EXPECT_EQ(Text(g), "0-1/0/0 2-2/0/2 3-6/0/3 7-7/0/7 ");
    StaffGrouping plain = Of({{4, 4, 1, 4}, {1, 2, 0, 1}});
    plain.Normalize(5, false);
    EXPECT_EQ(Text(plain), "1-2/0/1 4-4/1/4 ");
}

TEST(StaffGrouping, SerializeRoundTrip)
{
    StaffGrouping empty;
    EXPECT_EQ(Bytes(empty), std::string(4, '\0'));

    StaffGrouping g = Of({{0, 1, 0, 1}, {2, 4, 3, 2}});
    const std::string bytes = Bytes(g);
    ASSERT_EQ(bytes.size(), 4u + 16u * 2u);
    StaffGrouping back;
    Read(back, bytes);
    EXPECT_EQ(back, g);
    EXPECT_EQ(Bytes(back), bytes);
}

TEST(StaffGrouping, DamagedCountIsRefused)
{
    StaffGrouping g = Of({{0, 1, 0, 0}});
    std::string bytes = Bytes(g);
    bytes[0] = '\x7f';   // far more groups than bytes follow
    StaffGrouping back;
    EXPECT_THROW(Read(back, bytes), std::runtime_error);
    bytes[3] = '\xff';   // negative
    EXPECT_THROW(Read(back, bytes), std::runtime_error);
}

TEST(StaffGrouping, DumpText)
{
    const StaffGrouping g = Of({{0, 1, 3, 1}});
    EXPECT_EQ(g.DumpText(), "\n Staffgrouping mit 1 Elementen: \n0-1[typ 3 m, maxsize 1] \n\n");
}
