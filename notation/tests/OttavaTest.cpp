#include "notation/Ottava.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "testing/Golden.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

TEST(Ottava, DashesFillTheLineExactly)
{
    const auto dashes = DashSegments(1000, 60, 40, 0.0);
    ASSERT_EQ(dashes.size(), 10u);
    EXPECT_EQ(dashes.front().first, 0);
    EXPECT_EQ(dashes.back().first + dashes.back().second, 1000);
    EXPECT_TRUE(DashSegments(5, 60, 40, 0.0).empty());   // too short for one dash: none
    EXPECT_EQ(DashSegments(70, 60, 40, 0.0), (std::vector<std::pair<int, int>>{{0, 60}}));   // n = 1
}

TEST(Ottava, PartsAcrossSystemsTakeTheirBarEnds)
{
    Ottava first(nullptr, nullptr, nullptr, 1);
    first._barfrom = 3;   // a part that comes from the previous system
    first._barto = 5;     // and goes on to the next one
    first.Layout(1200, 9000);
    EXPECT_EQ(first._start, CPoint(1200, -100));
    EXPECT_EQ(first._end, CPoint(9000, 50));
    Ottava below(nullptr, nullptr, nullptr, -1);
    below._barfrom = 0;
    below._barto = 0;
    below.Layout(0, 4000);
    // The sign's height below the bottom line, half a millimetre clear of it, and no less than
    // 2.9 mm.
    const int rise = below._start.y - below.SignRect().top;
    EXPECT_EQ(below._start.y, std::max(290, 50 + rise));
    EXPECT_GT(rise, 0);
    EXPECT_EQ(below._end.y - below._start.y, 150);   // the hook is drawn upwards for 8vb
}

TEST(Ottava, UserOffsetsSurviveRelayout)
{
    Ottava line(nullptr, nullptr, nullptr, 2);
    line._barfrom = 1;
    line._barto = 2;
    line.Layout(1000, 5000);
    line.SetUserOffsets(50, -100, 0, 0);
    line.Layout(1100, 5200);
    EXPECT_EQ(line._start, CPoint(1150, -200));
    EXPECT_EQ(line._end.x, 5200);
}

TEST(Ottava, OxelText)
{
    OxelWriter w;
    for (int kind : {1, 2, -1, -2}) {
        Ottava line(nullptr, nullptr, nullptr, kind);
        std::string out;
        line.WriteTextOpen(out, w);
        line.WriteTextClose(out, w);
        const int interval = kind > 0 ? 7 * kind + 1 : 7 * kind - 1;
        EXPECT_EQ(out, "Ottava{" + std::to_string(interval) + "} EndOttava ");
    }
    Ottava moved(nullptr, nullptr, nullptr, 1);
    moved.SetUserOffsets(30, -40, 0, 20);
    moved._color = 200;
    std::string out;
    moved.WriteTextOpen(out, w);
    EXPECT_EQ(out, "Ottava{8 dy=40 dxa=30 dye=-20 color=(200,0,0)} ");
    EXPECT_EQ(Ottava::GetGlyph(-2), 221);
    EXPECT_EQ(Ottava::GetGlyph(3), -1);
}

TEST(Ottava, RecordRoundTripAndVersion115)
{
    Ottava line(nullptr, nullptr, nullptr, -2);
    line._barfrom = 1;
    line._barto = 2;
    line.Layout(1000, 5000);
    line.SetUserOffsets(50, 30, 0, 0);
    line._color = 0x0000c8;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    line.SerializeTyped(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    EXPECT_EQ(r.ReadInt(), SpannedObject::kOttava);
    auto back = SpannedObject::CreateEmpty(SpannedObject::kOttava, nullptr);
    back->DeserializeTyped(r);
    back->Layout(1000, 5000);
    auto* o = dynamic_cast<Ottava*>(back.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->_ottavaKind, -2);
    EXPECT_EQ(o->_color, 0x0000c8u);
    EXPECT_EQ(o->_start, line._start);
    EXPECT_EQ(o->_end, line._end);
    // a version 115 reader finds no colour in the record
    std::string old = out.str().substr(4);
    old.erase(4 * 5 + 2 * 2 + 2, 4);
    std::istringstream oldIn(old);
    BinaryStream oldReader(&oldIn);
    oldReader._version = 115;
    Ottava plain(nullptr);
    plain.DeserializeTyped(oldReader);
    EXPECT_EQ(plain._color, 0u);
    EXPECT_EQ(plain._ottavaKind, -2);
}

TEST(Ottava, DrawingSegmentsThroughTheRecordingDevice)
{
    RecordingDC dc;
    Ottava part(nullptr, nullptr, nullptr, 1);
    part._barfrom = 2;
    part._barto = 4;   // continues on the next system: no hook
    part.Layout(1000, 2000);
    dc.Note("8va part that goes on");
    part.Draw(dc, 0);
    Ottava last(nullptr, nullptr, nullptr, -1);
    last._barfrom = 4;
    last._barto = -1;
    last._start = CPoint(0, 200);
    last._end = CPoint(600, 350);
    dc.Note("8vb last part with its hook");
    last.Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/ottava-ref.draw");
}

TEST(Ottava, HandlesAndDragging)
{
    Ottava line(nullptr, nullptr, nullptr, 1);
    line._barfrom = 0;
    line._barto = 0;
    line.Layout(1000, 3000);   // start (1000, -100), hook tip (3000, 50)
    EXPECT_EQ(line.HitMode(3000, 50, 10), 0);
    EXPECT_EQ(line.HitMode(3000, -20, 10), 2);
    EXPECT_EQ(line.HitMode(1000, -100, 10), 1);
    EXPECT_EQ(line.HitMode(2000, -95, 10), 3);
    EXPECT_EQ(line.HitMode(2000, 400, 10), -1);
    MoverSettings hook(0, 0);
    line.MoveTo(3000, 120, hook);
    EXPECT_EQ(line._end.y, 120);
    MoverSettings vertical(3, 0);
    line.MoveTo(1500, -200, vertical);
    EXPECT_EQ(line._start.y, -200);
    EXPECT_EQ(line._end.y, 20);   // the hook keeps its length
    line.OnDrop(vertical);
    EXPECT_TRUE(line._moveFlags & Ottava::kMoved);
    EXPECT_EQ(vertical.flags & 1, 1);
    line.Layout(1100, 3100);   // the user's offsets stay
    EXPECT_EQ(line._start, CPoint(1100, -200));
}
