#include "notation/Crescendo.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "testing/Golden.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Crescendo, OxelShortFormAndAttributes)
{
    OxelWriter w;
    Crescendo plain(nullptr, Crescendo::kCrescendo);
    std::string out;
    plain.WriteTextOpen(out, w);
    EXPECT_EQ(out, "Cresc ");
    Crescendo dim(nullptr, Crescendo::kDiminuendo);
    dim._color = RGB(0, 220, 0);
    dim._end = CPoint(40, -60);
    out.clear();
    dim.WriteTextOpen(out, w);
    EXPECT_EQ(out, "Dim{ dxe=40 dye=60 color=(0,220,0)} ");
    out.clear();
    plain.WriteTextClose(out, w);   // the wedge opened after it is still open
    EXPECT_EQ(out, "EndCresc{1}");
    out.clear();
    dim.WriteTextClose(out, w);
    EXPECT_EQ(out, "EndDim ");
    out.clear();
    dim.WriteTextClose(out, w);   // not open any more: nothing
    EXPECT_EQ(out, "");
}

TEST(Crescendo, HalfHeights)
{
    Crescendo c(nullptr, Crescendo::kCrescendo);
    ASSERT_EQ(c._opening, 118);
    EXPECT_EQ(c.StartHalf(true), 0);
    EXPECT_EQ(c.EndHalf(true), 59);
    c._flags = Crescendo::kOpenTip;
    EXPECT_EQ(c.StartHalf(true), 29);
    EXPECT_EQ(c.StartHalf(false), 0);
    c._barto = 4;   // cut at a system break
    EXPECT_EQ(c.EndHalf(true), 39);
    EXPECT_EQ(c.EndHalf(false), 14);
}

TEST(Crescendo, WithoutEventsItLiesBetweenTheBars)
{
    Crescendo c(nullptr, Crescendo::kCrescendo);
    c._barfrom = 2;
    c._barto = 3;
    c.Layout(1000, 3000);
    EXPECT_EQ(c._start, CPoint(1000, 120));
    EXPECT_EQ(c._end, CPoint(3000, 120));
    c._end.y = 200;   // a user offset survives the next layout
    c.Layout(1100, 3100);
    EXPECT_EQ(c._end, CPoint(3100, 200));
}

TEST(Crescendo, RecordRoundTrip)
{
    Crescendo c(nullptr, Crescendo::kDiminuendo);
    c._barfrom = 2;
    c._barto = 3;
    c.Layout(1000, 3000);
    c._start.x += 50;
    c._opening = 150;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    c.SerializeTyped(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    EXPECT_EQ(r.ReadInt(), SpannedObject::kCrescendo);
    auto back = SpannedObject::CreateEmpty(SpannedObject::kCrescendo, nullptr);
    back->DeserializeTyped(r);
    back->Layout(1000, 3000);
    auto* wedge = dynamic_cast<Crescendo*>(back.get());
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(wedge->_start, CPoint(1050, 120));
    EXPECT_EQ(wedge->_end, CPoint(3000, 120));
    EXPECT_EQ(wedge->_opening, 150);
    EXPECT_EQ(wedge->_direction, Crescendo::kDiminuendo);
}

TEST(Crescendo, Keys)
{
    Crescendo c(nullptr, Crescendo::kCrescendo);
    MoverSettings settings;
    c.OnKey(' ', settings);
    EXPECT_EQ(c._direction, Crescendo::kDiminuendo);
    c.OnKey('Q', settings);
    EXPECT_EQ(c._opening, 142);
    c.OnKey('W', settings);
    EXPECT_EQ(c._opening, 118);
    c.OnKey('A', settings);
    EXPECT_EQ(c._flags, Crescendo::kOpenTip);
}

TEST(Crescendo, DrawingThroughTheRecordingDevice)
{
    RecordingDC dc;
    Crescendo c(nullptr, Crescendo::kCrescendo);
    c._barfrom = 2;
    c._barto = 3;
    c.Layout(1000, 3000);
    dc.Note("crescendo cut at both ends");
    c.Draw(dc, 0);
    Crescendo d(nullptr, Crescendo::kDiminuendo);
    d._start = CPoint(0, 100);
    d._end = CPoint(800, 100);
    d._flags = Crescendo::kOpenTip;
    dc.Note("diminuendo with an open tip");
    d.Draw(dc, 50);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/crescendo-ref.draw");
}

TEST(Crescendo, HandlesAndDragging)
{
    Crescendo c(nullptr, Crescendo::kCrescendo);
    c._barfrom = 2;
    c._barto = 3;
    c.Layout(1000, 3000);
    c._barfrom = -1;   // ends without cuts: hit half heights 0 at the tip and 59 at the open end
    c._barto = -1;
    c.UpdateBounds();
    EXPECT_EQ(c.HitHandle(1000, 120, 10, 10), 0);
    EXPECT_EQ(c.HitHandle(3000, 150, 10, 10), 1);
    EXPECT_EQ(c.HitHandle(2000, 150, 10, 10), 2);   // on the lower line
    EXPECT_EQ(c.HitHandle(2000, 400, 10, 10), -1);
    MoverSettings start(0, 0);
    c.MoveTo(2950, 100, start);   // closer than 100 to the end: ignored
    EXPECT_EQ(c._start, CPoint(1000, 120));
    c.MoveTo(1500, 100, start);
    EXPECT_EQ(c._start, CPoint(1500, 100));
    EXPECT_EQ(c._posMode & Crescendo::kAbsolute, Crescendo::kAbsolute);
    MoverSettings whole(2, 0);
    c.MoveTo(1600, 150, whole);
    EXPECT_EQ(c._end, CPoint(3100, 170));
}
