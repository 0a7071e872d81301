// VoltaTest.cpp: bar edits of voltas, pass numbers and the file record.
#include "voices/Volta.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Volta, RemovingAndInsertingBars)
{
    struct Case { int a, b, from, to; bool empty; };
    const Case cases[] = {{5, 6, 3, 8, false}, {2, 4, 2, 7, false}, {3, 10, 3, 2, true}, {11, 12, 3, 10, false},
                          {0, 1, 1, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        Volta v("1.", 3, 10, false, false);
        EXPECT_EQ(v.RemoveBars(c.a, c.b), c.empty);
        if (!c.empty) {
            EXPECT_EQ(v._fromBar, c.from);
            EXPECT_EQ(v._toBar, c.to);
        }
    }
    Volta at3("1.", 3, 10, false, false);
    at3.InsertBars(3, 2);
    EXPECT_EQ(at3._fromBar, 5);
    EXPECT_EQ(at3._toBar, 12);
    Volta at4("1.", 3, 10, false, false);
    at4.InsertBars(4, 2);
    EXPECT_EQ(at4._fromBar, 3);
    EXPECT_EQ(at4._toBar, 12);
    EXPECT_TRUE(at4.Overlaps(12, 20));
    EXPECT_FALSE(at4.Overlaps(13, 20));
}

TEST(Volta, PassNumbers)
{
    std::vector<int> list;
    ParseNumberList("1, 3", list);
    EXPECT_EQ(list, (std::vector<int>{1, 3}));
    ParseNumberList("2.-4.", list);
    EXPECT_EQ(list, (std::vector<int>{2, 3, 4}));
    ParseNumberList("", list);
    EXPECT_TRUE(list.empty());
    ParseNumberList("-3", list);   // a range marker needs a number before it
    EXPECT_EQ(list, (std::vector<int>{3}));
    int highest = 0;
    GetVoltaPasses("2.-4.", list, highest);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(highest, 3);
    EXPECT_EQ(FormatPassList("1.-3."), "1,2,3");
    EXPECT_EQ(FormatPassList("2.-4."), "2,3,4");
    EXPECT_EQ(FormatPassList("Fine"), "1");
}

TEST(Volta, RecordRoundTripsAndCopiesKeepNoSegments)
{
    Volta v("2.", 4, 6, true, true);
    v._value1 = 7;
    v._value2 = -3;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    v.Serialize(w);
    w.Close();
    std::istringstream in(out.str());
    BinaryStream r(&in);
    Volta back;
    back.Serialize(r);
    EXPECT_EQ(back._fromBar, 4);
    EXPECT_EQ(back._toBar, 6);
    EXPECT_EQ(back._text, "2.");
    EXPECT_TRUE(back._openEnd);
    EXPECT_FALSE(back._editing);   // not stored
    EXPECT_EQ(back._value1, 7);
    EXPECT_EQ(back._value2, -3);
    v._segments.push_back(new VoltaSegment);
    Volta copy(v);
    EXPECT_TRUE(copy._segments.empty());
    EXPECT_EQ(copy._value2, -3);
    EXPECT_EQ(v.Dump(), "Volta von Takt 4 bis 6\n");
}
