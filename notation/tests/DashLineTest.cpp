#include "notation/DashLine.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "testing/Golden.h"
#include "testing/OwnBug.h"
#include "voices/OxelWriter.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

// A line cut at two bars, laid out between them.
DashLine BarLine(int xStart = 1000, int xEnd = 3000)
{
    DashLine line(nullptr);
    line._barfrom = 2;
    line._barto = 3;
    line.Layout(xStart, xEnd);
    return line;
}

std::string Open(DashLine& line)
{
    OxelWriter w;
    std::string out;
    line.WriteTextOpen(out, w);
    return out;
}

std::string Close(DashLine& line)
{
    OxelWriter w;
    std::string out;
    line.WriteTextClose(out, w);
    return out;
}

}  // namespace

TEST(DashStyle, TableValuesAndRange)
{
    EXPECT_EQ(DashStyleCount(), 17);
    EXPECT_EQ(GetDashStyle(1), (DashStyle{90, 550, 25, 1}));
    EXPECT_EQ(GetDashStyle(16), (DashStyle{90, 850, 0, 1}));
    EXPECT_EQ(GetDashStyle(3), GetDashStyle(4));   // equal values, separate entries
    EXPECT_EQ(GetDashStyle(2), GetDashStyle(8));
    EXPECT_OWN_BUG(GetDashStyle(17));
    EXPECT_OWN_BUG(GetDashStyle(-1));
}

TEST(DashLine, OxelTextBetweenEvents)
{
    Voice voice{nullptr, nullptr};
    voice.AppendBars(1);
    auto* a = new SONote(&voice);
    auto* b = new SONote(&voice);
    voice.AddEventToBar(a, 0);
    voice.AddEventToBar(b, 0);
    DashLine line(&voice, a, b);
    EXPECT_EQ(Open(line), "StartDashLine ");
    EXPECT_EQ(Close(line), "StopDashLine ");
    line.SetStyle(5);
    EXPECT_EQ(Open(line), "StartDashLine{ style=5}");
    line.SetStyle(1);
    line._color = RGB(200, 0, 0);
    line._e.x = 40;
    EXPECT_EQ(Open(line), "StartDashLine{ dxe=40 color=(200,0,0)}");
    line._color = 0;
    line._a.x = 30;
    line._e.x = 30;
    line._a.y = -50;
    line._e.y = -50;
    EXPECT_EQ(Open(line), "StartDashLine{ dx=30 dy=50}");
    line._e.y = 0;
    line._e.x = 10;
    EXPECT_EQ(Open(line), "StartDashLine{ dxa=30 dxe=10 dya=50}");
    line._posMode = DashLine::kAbsolute;   // absolute: x against the anchors, y as it is
    line._startLineX = 10;
    EXPECT_EQ(Open(line), "StartDashLine{ xa=20 xe=10 y=50}");
}

TEST(DashLine, LinesFromABarAreWrittenAtTheirEnd)
{
    DashLine line = BarLine();
    line._barto = -1;   // from bar 2 to an event
    line._a.y += 40;
    EXPECT_EQ(Close(line), "StartDashLine{ dya=-40 frombar=2}");
    DashLine toBar(nullptr);
    toBar._barto = 3;
    EXPECT_EQ(Open(toBar), "StartDashLine{ tobar=3}");
    EXPECT_EQ(Close(toBar), "");
}

TEST(DashLine, AutomaticPlaceWithoutEvents)
{
    DashLine below = BarLine();
    EXPECT_EQ(below._a, CPoint(1000, 200));
    EXPECT_EQ(below._e, CPoint(3000, 200));
    EXPECT_EQ(below.GetRect(), CRect(1000, 50, 3000, 350));
    DashLine above(nullptr);
    above._above = true;
    above._barfrom = 0;
    above._barto = 0;
    above.Layout(0, 500);
    EXPECT_EQ(above._a.y, -600);
}

TEST(DashLine, OnASingleEventItIsAtLeast400Long)
{
    Voice voice{nullptr, nullptr};
    voice.AppendBars(1);
    auto* a = new SONote(&voice);
    a->_xLine = 700;
    voice.AddEventToBar(a, 0);
    DashLine line(&voice, a, a);
    line.Layout(0, 0);
    EXPECT_EQ(line._e.x - line._a.x, 400);
    EXPECT_EQ(line._a.x, a->GetX());
}

TEST(DashLine, UserOffsetsSurviveLayoutAndTheRecord)
{
    DashLine line = BarLine();
    line._a.y += 80;
    line._e.x -= 300;
    line.Layout(1100, 3100);   // the bars moved: offsets kept
    EXPECT_EQ(line._a, CPoint(1100, 280));
    EXPECT_EQ(line._e, CPoint(2800, 200));
    line.SetStyle(12);
    line._color = RGB(1, 2, 3);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    line.SerializeTyped(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    ASSERT_EQ(r.ReadInt(), SpannedObject::kDashLine);
    auto back = SpannedObject::CreateEmpty(SpannedObject::kDashLine, nullptr);
    back->DeserializeTyped(r);
    back->Layout(1100, 3100);
    auto* copy = dynamic_cast<DashLine*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->_a, line._a);
    EXPECT_EQ(copy->_e, line._e);
    EXPECT_EQ(copy->_style, 12);
    EXPECT_EQ(copy->_color, RGB(1, 2, 3));
    EXPECT_EQ(copy->_barfrom, 2);
    EXPECT_EQ(copy->_barto, 3);
}

TEST(DashLine, RecordWithAnUnknownStyleIsRefused)
{
    DashLine line = BarLine();
    line._style = 40;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    line.SerializeTyped(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    r.ReadInt();
    DashLine back(nullptr);
    EXPECT_THROW(back.DeserializeTyped(r), std::runtime_error);
}

TEST(DashLine, HandlesAndDragging)
{
    DashLine line = BarLine();   // 1000..3000 at y 200, style 1
    // The handles reach dash + phase of a gap (90 + 137) in from each end.
    EXPECT_EQ(line.HitHandle(1100, 200, 20), DashLine::kStartHandle);
    EXPECT_EQ(line.HitHandle(2900, 205, 20), DashLine::kEndHandle);
    EXPECT_EQ(line.HitHandle(2000, 210, 20), DashLine::kVerticalHandle);
    EXPECT_EQ(line.HitHandle(2000, 300, 20), 0);
    MoverSettings end(DashLine::kEndHandle, 0);
    line.MoveTo(500, 0, end);   // left of the start: stops at dash plus two gaps
    EXPECT_EQ(line._e.x, 1000 + 90 + 2 * 550);
    MoverSettings start(DashLine::kStartHandle, 0);
    line.MoveTo(5000, 0, start);
    EXPECT_EQ(line._a.x, line._e.x - 1190);
    MoverSettings vertical(DashLine::kVerticalHandle, 0);
    line._e.y = 260;
    line.MoveTo(0, -100, vertical);
    EXPECT_EQ(line._a.y, -100);
    EXPECT_EQ(line._e.y, -40);
    EXPECT_EQ(line._posMode, 0);   // a move keeps the mode; the drop makes it absolute
    line.OnDrop(vertical);
    EXPECT_EQ(line._posMode, DashLine::kAbsolute);
}

TEST(DashLine, DroppingAPartDetachesTheSystemParts)
{
    DashLine first = BarLine();
    DashLine second = BarLine();
    first._barfrom = -1;
    second._barto = -1;
    first._next = &second;
    second._prev = &first;
    EXPECT_EQ(Open(first), "StartDashLine ");   // cut ends are no user data
    MoverSettings settings(DashLine::kVerticalHandle, 0);
    second.OnDrop(settings);
    EXPECT_FALSE(first.IsBroken());
    EXPECT_FALSE(second.IsBroken());
    EXPECT_EQ(first._to, nullptr);
    EXPECT_EQ(second._from, nullptr);
}

TEST(DashLine, DrawingThroughTheRecordingDevice)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    DashLine solid = BarLine(0, 600);
    solid.SetStyle(0);
    dc.Note("style 0: one solid line");
    solid.Draw(dc, 0);
    DashLine dashed = BarLine(0, 2000);
    dc.Note("style 1 over 20 mm: a quarter gap free at both ends");
    dashed.Draw(dc, 100);
    DashLine dense = BarLine(0, 1000);
    dense.SetStyle(2);
    dense._color = RGB(0, 0, 200);
    dc.Note("style 2 in blue");
    dense.Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/dashline-ref.draw");
}
