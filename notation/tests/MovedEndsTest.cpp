// MovedEndsTest.cpp: the stored ends of moved lines.
#include "notation/MovedEnds.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<int> WrittenEnds(bool relative, const MovedEnds& ends)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    WriteMovedEnds(w, relative, ends);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    std::vector<int> values;
    for (int i = 0; i < 4; ++i)
        values.push_back(r.ReadInt());
    EXPECT_EQ(out.str().size(), 16u);
    return values;
}

} // namespace

TEST(MovedEnds, WrittenRelativeToAutomaticEndsOrToFirstAndLastEvent)
{
    const MovedEnds ends{CPoint(1050, -30), CPoint(4900, 20), CPoint(1000, -100), CPoint(5000, -80), 900, 4800};
    EXPECT_EQ(WrittenEnds(true, ends), (std::vector<int>{50, 70, -100, 100}));
    EXPECT_EQ(WrittenEnds(false, ends), (std::vector<int>{150, -30, 100, 20}));
}

TEST(MovedEnds, RelayoutKeepsOffsetsFromTheNewAutomaticEnds)
{
    CPoint start(1050, -30);
    CPoint end(4900, 20);
    CPoint autoStart(1000, -100);
    CPoint autoEnd(5000, -80);
    KeepOffsetsFromAutoEnds(start, end, autoStart, autoEnd, [&] {
        autoStart = CPoint(2000, -200);
        autoEnd = CPoint(7000, -60);
    });
    EXPECT_EQ(start, CPoint(2050, -130));
    EXPECT_EQ(end, CPoint(6900, 40));
}
