// ImportEventsTest.cpp: the overlap in percent and the bar search over placed events.
#include "midi/MidiImport.h"

#include <gtest/gtest.h>

TEST(ImportEvents, CongruenceIsTheOverlapInPercentOfTheUnion)
{
    const struct { int a, b, c, d, percent; } cases[] = {
        {0, 100, 0, 100, 100}, {0, 100, 100, 200, 0}, {0, 100, 50, 150, 33}, {0, 100, 50, 100, 50},
        {50, 100, 0, 100, 50}, {0, 90, 0, 100, 90},   {0, 1, 0, 1, 100},     {0, 0, 0, 0, 0},
        {10, 20, 30, 40, 0},   {0, 2000000000, 0, 2000000000, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(CalcCongruence(c.a, c.b, c.c, c.d), c.percent) << c.a << " " << c.b << " " << c.c << " " << c.d;
}

TEST(ImportEvents, FindEventRangeWalksTheBarsForward)
{
    ImportEventList list;
    ImportIndexRange r;
    EXPECT_FALSE(list.FindEventRange(0, r));
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(r.iBegin, 0);

    for (int bar : {1, 3, 3})
        list.AppendMarker(bar);
    const struct { int bar; bool found; int begin, end; } steps[] = {
        {0, true, 0, 0}, {1, true, 0, 1}, {2, true, 1, 1}, {2, true, 1, 1}, {3, true, 1, 3}, {4, false, 3, 3}};
    for (const auto& s : steps) {
        EXPECT_EQ(list.FindEventRange(s.bar, r), s.found) << s.bar;
        EXPECT_EQ(r.iBegin, s.begin) << s.bar;
        EXPECT_EQ(r.iEnd, s.end) << s.bar;
    }
    // A range left beyond the list by its caller starts at the list's end.
    r = {9, 9};
    EXPECT_FALSE(list.FindEventRange(3, r));
    EXPECT_EQ(r.iBegin, 3);
}
