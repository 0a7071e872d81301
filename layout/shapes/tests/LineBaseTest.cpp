#include "layout/shapes/LineBase.h"

#include "layout/shapes/tests/ShapeRecords.h"

#include "core/MusicTerms/DashStyleTable.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "platform/UiServices.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

LineBase LineBaseLine(CPoint a, CPoint e, int kind = LineBase::SIMPLELINE)
{
    LineBase line;
    line._a = a;
    line._e = e;
    line.SetType(kind);
    line.Normalize();
    return line;
}

std::string Params(LineBase& line)
{
    ParTab table;
    line.AddParameters(table);
    table.SetStyle(kStyleOxelBlock);
    std::ostringstream out;
    table.Write(out, false, 0);
    return out.str();
}

}  // namespace

TEST(LineBase, FactoryMakesALineWithItsDefaults)
{
    auto shape = ShapeFactory::Create(kShapeLine, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetTypeName(), "Line");
    auto* line = dynamic_cast<LineBase*>(shape.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->linethickness, 30);
    EXPECT_EQ(line->_dash, 50);
    EXPECT_EQ(line->_gap, 70);
    EXPECT_TRUE(line->_dashScaled);
    EXPECT_EQ(line->shape, LineBase::SIMPLELINE);
    EXPECT_EQ(Params(*line), " shape=SIMPLELINE parm=0 linecolor=(0,0,0) linethickness=30 constraint=NONE"
                             " start=NORMALEND end=NORMALEND startpar=0 endpar=0");
}

TEST(LineBase, KindsSetTheirConstraintAndParameter)
{
    const struct {
        int kind;
        int constraint;
        bool horizontal;
        bool vertical;
    } cases[] = {
        {LineBase::WAVELINE, LineBase::HORIZONTAL, true, false},
        {LineBase::TRILL, LineBase::HORIZONTAL, true, false},
        {LineBase::STAFFLINES, LineBase::HORIZONTAL, true, false},
        {LineBase::BARLINE, LineBase::VERTIKAL, false, true},
        {LineBase::ANGLE, LineBase::NONE, false, false},
        {LineBase::PUSHBAR, LineBase::NONE, false, false},
    };
    for (const auto& c : cases) {
        LineBase line = LineBaseLine(CPoint(100, 200), CPoint(900, 700), c.kind);
        EXPECT_EQ(line.constraint, c.constraint) << c.kind;
        EXPECT_EQ(line._e.y == line._a.y, c.horizontal) << c.kind;
        EXPECT_EQ(line._e.x == line._a.x, c.vertical) << c.kind;
    }
    LineBase beam = LineBaseLine(CPoint(0, 0), CPoint(1000, 0), LineBase::BEAMLINE);
    EXPECT_EQ(beam.parm, 1);
    EXPECT_EQ(beam.linethickness, 88);   // the third engraving pen of a 7 mm staff
    EXPECT_EQ(LineBaseLine(CPoint(0, 0), CPoint(1, 1), LineBase::ANGLE).parm, 20);
}

TEST(LineBase, DashStylesComeFromTheTable)
{
    LineBase line;
    line.SetDashStyle(5);
    EXPECT_EQ(line.parm, 5);
    EXPECT_EQ(line._dash, 100);
    EXPECT_EQ(line._gap, 100);
    line.SetDashEntry(60, 120, 0, true);
    EXPECT_EQ(line.parm, 10);
    // No row matches: a style of its own, which a refresh leaves alone.
    line.SetDashEntry(77, 33, 0, true);
    EXPECT_EQ(line.parm, LineBase::kOwnDashStyle);
    line.Refresh();
    EXPECT_EQ(line._dash, 77);
    EXPECT_EQ(line._gap, 33);
    // A preset sets the style number alone; a refresh copies the row.
    LineBase preset;
    preset.ApplyPreset(3);
    EXPECT_EQ(preset.parm, 3);
    EXPECT_EQ(preset._dash, 50);
    preset.Refresh();
    EXPECT_EQ(preset._dash, 100);
    EXPECT_EQ(preset._gap, 30);
    EXPECT_EQ(preset.end, LineBase::CLOSEDARROW);
    EXPECT_EQ(preset._color, 0x8C0000u);
}

TEST(LineBase, KeysStepStylesMarksAndCounts)
{
    LineBase line;
    line.OnKey('E');
    EXPECT_EQ(line.parm, 1);   // solid steps to style 1
    line.SetDashStyle(TheDashStyleTable().Count() - 1);
    line.OnKey('E');
    EXPECT_EQ(line.parm, 1);   // the last style returns to 1, never to solid
    for (int i = 0; i < 9; ++i)
        line.OnKey('Q');
    EXPECT_EQ(line.start, LineBase::NORMALEND);   // nine marks, then back
    line.OnKey('W');
    line.OnKey('S');
    line.OnKey('S');
    line.OnKey('S');
    EXPECT_EQ(line.end, LineBase::CIRCLE);
    EXPECT_EQ(line.endpar, 0);
    line._color = 0x123456;
    line.OnKey('B');
    EXPECT_EQ(line._color, 0u);

    LineBase beam = LineBaseLine(CPoint(0, 0), CPoint(1000, 0), LineBase::BEAMLINE);
    beam.OnKey('4');
    EXPECT_EQ(beam.parm, 4);
    beam.OnKey('Q');
    beam.OnKey('Q');
    EXPECT_EQ(beam.parm, 1);

    LineBase angle = LineBaseLine(CPoint(0, 0), CPoint(1000, 0), LineBase::ANGLE);
    angle.OnKey(' ');
    EXPECT_EQ(angle.parm, -20);
    angle.OnKey('Q');
    EXPECT_EQ(angle.parm, -22);
    angle.parm = 3;
    angle.OnKey('W');
    EXPECT_EQ(angle.parm, 1);
    angle.OnKey('W');
    EXPECT_EQ(angle.parm, 1);   // no shrinking below 3
}

TEST(LineBase, RecordRoundTripAndOldFiles)
{
    LineBase line = LineBaseLine(CPoint(100, -200), CPoint(1500, 300));
    line._a1 = CPoint(100, 0);
    line._e1 = CPoint(1000, 0);
    line._a = CPoint(1100, 50);
    line._e = CPoint(1300, 80);
    line.SetDashStyle(6);
    line.start = LineBase::CIRCLE;
    line.end = LineBase::NOTCHEDARROW;
    line.endpar = 2;
    line._color = 0x00AA00;
    line.constraint = LineBase::VERTIKAL;
    line._lineFlag = 7;
    line._vplace = 2;
    const std::string bytes = Write(line);
    EXPECT_EQ(bytes.size(), 8u + 8 + 3 + 4 + 1 + 6 + 2 + 1 + 2 + 2 + 1 + 4 + 4);
    LineBase back;
    Read(back, bytes);
    EXPECT_EQ(back._a, CPoint(1000, 50));   // relative to the references until placed
    EXPECT_EQ(back._e, CPoint(300, 80));
    EXPECT_EQ(back.parm, 6);
    EXPECT_EQ(back._gap, 200);
    EXPECT_EQ(back.end, LineBase::NOTCHEDARROW);
    EXPECT_EQ(back._lineFlag, 7);
    EXPECT_EQ(Write(back), bytes);

    // A file of version 114 has no dash fields: they come from the style number.
    LineBase old = line;
    old._dash = 1;
    BinaryStream w;
    std::string oldBytes;
    w.OpenWriteMemory(&oldBytes);
    w._writing = true;
    old.ShapeBase::Serialize(w);
    w.Serialize(old._color);
    w.Serialize(old._lineFlag);
    for (uint8_t b : {old.shape, static_cast<uint8_t>(old.parm), old.end, old.endpar, old.start, old.startpar}) {
        uint8_t v = b;
        w.Serialize(v);
    }
    w.Serialize(old.linethickness);
    w.Serialize(old.constraint);
    unsigned char reserved[4] = {};
    w.SerializeBytes(reserved, 4);
    LineBase fromOld;
    Read(fromOld, oldBytes, 114);
    EXPECT_EQ(fromOld.parm, 6);
    EXPECT_EQ(fromOld._dash, 100);
    EXPECT_EQ(fromOld._gap, 200);
}

TEST(LineBase, DashesFillTheLineOrFallBackToSolid)
{
    // (length, dash, gap, margin, finest) -> dash offsets; empty: drawn solid.
    const struct {
        int length, d, g;
        double q;
        int finest;
        std::vector<std::pair<int, int>> dashes;
    } cases[] = {
        {1000, 1, 1, 0.0, 2, {}},                         // a period of 2 pixels: solid
        {1000, 2, 1, 0.0, 3, {}},                         // slanted: 3 pixels is still solid
        {100, 20, 20, 0.0, 2, {{0, 20}, {40, 20}, {80, 20}}},
        {100, 10, 40, 0.25, 2, {{13, 10}, {77, 10}}},   // a third of the free room at each end
        {15, 20, 20, 0.0, 2, {{0, 15}}},                  // one dash, shorter than the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineDashes(c.length, c.d, c.g, c.q, c.finest), c.dashes) << c.length << " " << c.d << " " << c.g;
}

TEST(LineBase, EndMarksPointAlongTheLine)
{
    // A line to the right: the start mark's direction points right (to the other end).
    const EndMarkShape closed = MakeEndMark(LineBase::CLOSEDARROW, 0, CPoint(0, 0), 1, 0, 1.0);
    ASSERT_EQ(closed.kind, EndMarkShape::kPolygon);
    EXPECT_EQ(closed.points, (std::vector<CPoint>{{0, 0}, {300, -100}, {300, 100}}));
    const EndMarkShape wide = MakeEndMark(LineBase::OPENARROW, 1, CPoint(0, 0), 0, 1, 1.0);
    EXPECT_EQ(wide.kind, EndMarkShape::kPolyline);
    EXPECT_EQ(wide.points, (std::vector<CPoint>{{150, 300}, {0, 0}, {-150, 300}}));
    const EndMarkShape notched = MakeEndMark(LineBase::NOTCHEDARROW, 2, CPoint(0, 0), 1, 0, 1.0);
    EXPECT_EQ(notched.points.size(), 4u);
    EXPECT_EQ(notched.points[2], CPoint(200, 0));   // the centroid
    EXPECT_EQ(MakeEndMark(LineBase::UPHOOK, 1, CPoint(10, 10), 1, 0, 1.0).points[1], CPoint(10, -390));
    EXPECT_EQ(MakeEndMark(LineBase::CIRCLE, 2, CPoint(0, 0), 1, 0, 2.0).radius, 80);
    EXPECT_EQ(MakeEndMark(LineBase::NORMALEND, 0, CPoint(0, 0), 1, 0, 1.0).kind, EndMarkShape::kNone);
    EXPECT_EQ(MakeEndMark(LineBase::DASH, 7, CPoint(0, 0), 1, 0, 1.0).points[1], CPoint(0, 150));   // bad size: 0
}

TEST(LineBase, ZeroLengthLineDrawsNoEndMarks)
{
    LineBase line = LineBaseLine(CPoint(500, 500), CPoint(500, 500));
    line.start = LineBase::CLOSEDARROW;
    line.end = LineBase::CIRCLE;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    line.Draw(dc, CPoint(0, 0));
    EXPECT_EQ(dc.Text().find("polygon"), std::string::npos);
    EXPECT_EQ(dc.Text().find("ellipse"), std::string::npos);
}

TEST(LineBase, DrawingOfEveryKind)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    const CPoint origin(1000, 2000);
    auto draw = [&](const char* note, LineBase line) {
        dc.Note(note);
        line.Normalize();
        line.Draw(dc, origin);
    };
    LineBase arrows = LineBaseLine(CPoint(0, 0), CPoint(3000, 1000));
    arrows.start = LineBase::CIRCLE;
    arrows.end = LineBase::CLOSEDARROW;
    arrows._color = 0x0000C0;
    draw("solid slanted line, circle at the start, closed arrow at the end", arrows);
    LineBase dashed = LineBaseLine(CPoint(0, 500), CPoint(2000, 500));
    dashed.SetDashStyle(1);
    dashed.start = LineBase::LEFTHOOK;
    dashed.end = LineBase::DOWNHOOK;
    dashed.endpar = 1;
    draw("dash style 1, a quarter gap free at both ends, hooks", dashed);
    LineBase slanted = LineBaseLine(CPoint(0, 0), CPoint(1200, 900));
    slanted.SetDashStyle(5);
    slanted.end = LineBase::NOTCHEDARROW;
    draw("dash style 5 along a slanted line, notched arrow", slanted);
    LineBase beam = LineBaseLine(CPoint(0, 0), CPoint(2000, -300), LineBase::BEAMLINE);
    beam.parm = 2;
    draw("two beams", beam);
    draw("wavy line", LineBaseLine(CPoint(0, 0), CPoint(1000, 0), LineBase::WAVELINE));
    LineBase angle = LineBaseLine(CPoint(0, 0), CPoint(2000, 0), LineBase::ANGLE);
    draw("bent line, 20 per cent", angle);
    LineBase push = LineBaseLine(CPoint(0, 0), CPoint(1500, 0), LineBase::PUSHBAR);
    push.linethickness = 80;
    draw("push bar", push);
    LineBase bar = LineBaseLine(CPoint(0, 0), CPoint(0, 400), LineBase::BARLINE);
    bar.parm = 7;
    draw("bar line with repeat dots on both sides", bar);
    draw("staff lines", LineBaseLine(CPoint(0, 0), CPoint(1000, 0), LineBase::STAFFLINES));
    LineBase selected = LineBaseLine(CPoint(0, 0), CPoint(800, 0));
    selected._state = Selectable::kSelected;   // a copy is never selected: drawn in place
    dc.Note("a selected line: end squares and the anchor line");
    selected.Draw(dc, origin);
    ExpectMatchesGolden(dc.Text(), SourcePath("layout/shapes/tests/data/line-shapes-ref.draw"));
}

TEST(LineBase, FineDashesAtSmallScalesDrawSolid)
{
    LineBase line = LineBaseLine(CPoint(0, 0), CPoint(20000, 0));
    line.SetDashStyle(12);   // 10 + 40 units
    RecordingDC dc;
    dc.SetScale(0.04f);      // 0.4 + 1.6 pixels: at most 2
    line.Draw(dc, CPoint(0, 0));
    EXPECT_EQ(std::count(dc.Text().begin(), dc.Text().end(), '\n'), 1) << dc.Text();
}

TEST(LineBase, BoundsMinimumSizeAndDrags)
{
    LineBase beam = LineBaseLine(CPoint(0, 0), CPoint(1000, 0), LineBase::BEAMLINE);
    beam.parm = 2;
    beam.linethickness = 100;
    beam.Normalize();
    EXPECT_EQ(beam._box, CRect(0, 0, 1000, 250));   // (3 x 2 - 1) x 100 / 2 below

    LineBase steep = LineBaseLine(CPoint(0, 0), CPoint(20, -100));
    steep.EnsureMinSize();
    EXPECT_EQ(steep._a, CPoint(0, 50));   // more vertical: the start moves below the end
    LineBase flat = LineBaseLine(CPoint(0, 0), CPoint(100, 0));
    flat.EnsureMinSize();
    EXPECT_EQ(flat._e, CPoint(150, 0));

    LineBase bar = LineBaseLine(CPoint(0, -300), CPoint(0, -700), LineBase::BARLINE);
    bar.DragHandle(40, 80, LineBase::kStartHandle);
    EXPECT_EQ(bar._a, CPoint(0, 0));      // within a staff space of 0: snapped, x kept
    bar.DragHandle(0, -760, LineBase::kEndHandle);
    EXPECT_EQ(bar._e.y, -800);            // within a space of 8 spaces up

    LineBase free = LineBaseLine(CPoint(0, 0), CPoint(1000, 0));
    free.DragHandle(100, 100, LineBase::kMoveHandle);
    EXPECT_EQ(free._e, CPoint(1100, 100));
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    ui.SetModifiers(false, true);
    free.DragHandle(1150, 900, LineBase::kEndHandle);
    EXPECT_EQ(free._e, CPoint(1150, 900));   // neither axis five times the other
    free.DragHandle(120, 900, LineBase::kEndHandle);
    EXPECT_EQ(free._e, CPoint(100, 900));    // snaps to the start's x
}

TEST(LineBase, ClicksPickHandles)
{
    LineBase line = LineBaseLine(CPoint(0, 0), CPoint(2000, 0));
    ShapeClick click;
    click.tolerance = 40;
    EXPECT_EQ(line.CreateTool(nullptr, click, CPoint(10, 5)).handle, LineBase::kStartHandle);
    EXPECT_EQ(line.CreateTool(nullptr, click, CPoint(1990, -5)).handle, LineBase::kEndHandle);
    const ShapeTool middle = line.CreateTool(nullptr, click, CPoint(1000, 10));
    EXPECT_EQ(middle.kind, ShapeTool::kMove);
    EXPECT_EQ(middle.handle, LineBase::kMoveHandle);
    EXPECT_FALSE(line.CreateTool(nullptr, click, CPoint(1000, 200)));
    click.rightButton = true;
    EXPECT_EQ(line.CreateTool(nullptr, click, CPoint(1000, 0)).kind, ShapeTool::kPopup);
    // A dashed line's end zone is a dash and its margin long.
    LineBase dashed = LineBaseLine(CPoint(0, 0), CPoint(2000, 0));
    dashed.SetDashStyle(6);   // 100 + 200 x 0 %
    click.rightButton = false;
    EXPECT_EQ(dashed.CreateTool(nullptr, click, CPoint(190, 0)).handle, LineBase::kStartHandle);
    EXPECT_EQ(dashed.CreateTool(nullptr, click, CPoint(210, 0)).handle, LineBase::kMoveHandle);
}
