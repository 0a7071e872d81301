// StaffGeometryTest.cpp: unit sizes, scaled pens, staff ranges, steps under a y, lead-record hit
// tests, and staff lines drawn through the recording device.
#include "voices/LeadRecord.h"
#include "voices/StaffGeometry.h"

#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "voices/StaffBar.h"
#include "voices/StaffLineList.h"

#include <gtest/gtest.h>

TEST(StaffUnits, ValuesOfTheNormalSize)
{
    const StaffUnits u(700, 100);
    EXPECT_EQ(u.pens[0].width, 19);
    EXPECT_EQ(u.pens[1].width, 32);
    EXPECT_EQ(u.pens[2].width, 123);
    EXPECT_EQ(u.pens[5].width, 77);
    EXPECT_EQ(u.given.leadGap, 140);
    EXPECT_EQ(u.given.clefGap, 116);
    EXPECT_EQ(u.given.keyGap, 116);
    EXPECT_EQ(u.given.accidentalGap, 38);
    EXPECT_EQ(u.given.strokeDistance, 63);
    EXPECT_EQ(u.given.dotDistance, 50);
    EXPECT_EQ(u.scaled.leadGap, 140);   // scale 1 on creation
}

TEST(StaffUnits, ScaleAndThickness)
{
    StaffUnits thin(700, 50);
    EXPECT_EQ(thin.pens[0].width, (19 * 50 + 50) / 100);
    StaffUnits u(700, 100);
    u.SetScale(0.5);
    EXPECT_EQ(u.scaled.leadGap, 70);
    EXPECT_EQ(u.scaled.clefGap, 58);
    EXPECT_EQ(u.scaled.accidentalGap, 19);
    EXPECT_EQ(u.given.leadGap, 140);
    EXPECT_EQ(u.pens[2].scaledWidth, 62);   // 61.5 + 0.5
}

TEST(ScaledPen, RoundedUpThinLinesAreLightened)
{
    struct Case { int width; COLORREF color; double factor; int scaled; COLORREF scaledColor; };
    const Case cases[] = {
        {19, 0, 0.1, 2, RGB(12, 12, 12)},                         // 1.9 -> 2, 5 % toward white
        {19, RGB(100, 200, 255), 0.1, 2, RGB(107, 202, 255)},
        {19, RGB(10, 20, 30), 1.0, 19, RGB(10, 20, 30)},          // exact
        {3, RGB(10, 20, 30), 0.3, 1, RGB(10, 20, 30)},            // 0.9 -> 1: thicker, so lighter (below)
        {10, 0, 0.25, 3, 0},                                      // 3 is not below 3
        {5, 0, 0.02, 1, RGB(229, 229, 229)},                      // at least one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.factor);
        ScaledPen pen(c.width, c.color);
        pen.SetScale(c.factor);
        EXPECT_EQ(pen.scaledWidth, c.scaled);
        if (c.width == 3)
            EXPECT_EQ(pen.scaledColor, RGB(34, 43, 52));   // k = 0.1
        else
            EXPECT_EQ(pen.scaledColor, c.scaledColor);
    }
}

TEST(ScaledPen, RecordHoldsWidthAndScaledColour)
{
    ScaledPen pen(19, 0);
    pen.SetScale(0.1);
    std::string bytes;
    BinaryStream out;
    out.OpenWriteMemory(&bytes);
    pen.Serialize(out);
    out.Close();
    EXPECT_EQ(bytes.size(), 8u);
    BinaryStream in;
    in.OpenReadMemory(bytes);
    ScaledPen back;
    back.Serialize(in);
    EXPECT_EQ(back.width, 19);
    EXPECT_EQ(back.scaledColor, RGB(12, 12, 12));
    EXPECT_EQ(back.color, 0u);
}

namespace {

struct StaffFixture : VoicePiece
{
    MasterStaff& Staff() { return *piece.GetStaff(0); }
};

}  // namespace

TEST(StaffYRange, RangesOfAStaff)
{
    StaffFixture f;
    f.Staff().SetSizeSimple(800);
    StaffYRange r(&f.Staff(), 0, 3);
    EXPECT_EQ(r.NoteMargin(), 600);
    EXPECT_EQ(r._lines.top, -800);
    EXPECT_EQ(r._lines.bottom, 0);
    EXPECT_EQ(r._setNotes.top, -1400);
    EXPECT_EQ(r._setNotes.bottom, 600);

    r.SetYRel(2000);
    EXPECT_EQ(f.Staff().GetStaffBar(0)->_staffY, 2000);
    EXPECT_EQ(f.Staff().GetStaffBar(3)->_staffY, 2000);
    r.SetSepTop(2000 - 1000);      // closer than the note margin: pulls the top in
    r.SetSepBottom(2000 + 900);    // farther: the margin stays
    EXPECT_EQ(r._staffSep.top, -1000);
    EXPECT_EQ(r._setNotes.top, -1000);
    EXPECT_EQ(r._staffSep.bottom, 900);
    EXPECT_EQ(r._setNotes.bottom, 600);

    f.Staff().GetStaffBar(1)->_extentTop = -1700;
    f.Staff().GetStaffBar(2)->_extentBottom = 300;
    r.Update();
    EXPECT_EQ(r._elements.top, -1700);
    EXPECT_EQ(r._elements.bottom, 300);
    EXPECT_EQ(r._action.top, -1700);
    EXPECT_EQ(r._action.bottom, 900);
    EXPECT_EQ(r._display.top, -1700);
    EXPECT_TRUE(r.IsInAction(2000 - 1700));
    EXPECT_TRUE(r.IsInAction(2000 + 900));
    EXPECT_FALSE(r.IsInAction(2000 + 901));
    EXPECT_TRUE(r.IsInStaffSep(2000 - 1000));
    EXPECT_FALSE(r.IsInStaffSep(2000 - 1001));
    r.MoveYRel(100);
    EXPECT_EQ(r.GetYRel(), 2100);
    EXPECT_EQ(f.Staff().GetStaffBar(2)->_staffY, 2100);

    const std::string dump = r.Dump();
    EXPECT_EQ(dump.rfind("Ausgabe der y-Bereiche:\n", 0), 0u);
    EXPECT_NE(dump.find(" - _yRel   :   2100 \n"), std::string::npos);
    EXPECT_NE(dump.find(" - Action  :    900 bis -1700\n"), std::string::npos);
    EXPECT_NE(dump.find(" - MS: h=800 refh=800\n"), std::string::npos);
}

TEST(StaffYRange, AStaffWithoutVoicesKeepsItsLines)
{
    Doc doc;
    Piece piece{&doc};
    piece.GetBarList().AppendBars(2, Meter(1, 4, 4), Key(0));
    MasterStaff* staff = piece.AppendStaff();
    staff->GetStaffBar(0)->_extentTop = -3000;
    StaffYRange r(staff, 0, 1);
    r.CalcElements();
    EXPECT_EQ(r._elements.top, -staff->_height);
    EXPECT_EQ(r._elements.bottom, 0);
}

TEST(StaffYRange, StepUnderAY)
{
    StaffFixture f;
    f.Staff().SetSizeSimple(800);
    StaffYRange r(&f.Staff(), 0, 0);
    struct Case { int y; int step; int residual; };
    const Case cases[] = {
        {-100, 1, 0}, {0, 0, 0}, {-850, 9, -50}, {-60, 1, -40}, {40, 0, -40}, {60, -1, 40},
        {-800, 8, 0}, {700, -7, 0},
    };
    for (const Case& c : cases) {
        int residual = 99, step = 99;
        r.YToStep(c.y, residual, step);
        EXPECT_EQ(step, c.step) << c.y;
        EXPECT_EQ(residual, c.residual) << c.y;
    }
    f.Staff()._type = 3;   // tablature, the size kept
    int residual = 0, step = 0;
    r.YToStep(-300, residual, step);
    EXPECT_EQ(step, 4);   // whole lines only
    r.YToStep(-90, residual, step);
    EXPECT_EQ(step, 0);
}

TEST(RefHeights, CollectAndRemap)
{
    StaffFixture f;
    f.piece.AppendStaff()->SetSizeSimple(500);
    MasterStaff* third = f.piece.AppendStaff();
    RefHeightCollector collect;
    for (int i = 0; i < 3; ++i)
        collect.Visit(*f.piece.GetStaff(i));
    EXPECT_EQ(collect._heightMap.at(700), 2);
    EXPECT_EQ(collect._heightMap.at(500), 1);

    f.Staff()._lyricStyle = 1;
    third->_lyricStyle = -1;
    RefHeightRemapper remap({5, 7});
    remap.Visit(f.Staff());
    remap.Visit(*third);
    EXPECT_EQ(f.Staff()._lyricStyle, 7);
    EXPECT_EQ(third->_lyricStyle, -1);
}

TEST(LeadRecord, MergeTakesTheLargerComponents)
{
    LeadRecord a, b;
    for (int i = 0; i < LeadRecord::kCount; ++i) {
        a[i] = i % 2 ? 10 * i : 1;
        b[i] = i % 2 ? 1 : 10 * i;
    }
    a[LeadRecord::kTotal] = 5;
    b[LeadRecord::kTotal] = 500;
    a.MergeMax(b);
    for (int i = 0; i <= LeadRecord::kAccidentalStep; ++i)
        EXPECT_EQ(a[i], std::max(i % 2 ? 10 * i : 1, i % 2 ? 1 : 10 * i)) << i;
    EXPECT_EQ(a[LeadRecord::kTotal], 5);       // not merged
    EXPECT_EQ(a[LeadRecord::kPartACopy], 130);
}

TEST(LeadRecord, HitTests)
{
    LeadRecord withKey;
    withKey[LeadRecord::kGap] = 100;
    withKey[LeadRecord::kClef] = 400;
    withKey[LeadRecord::kKey] = 300;
    withKey[LeadRecord::kMeter] = 280;
    withKey[LeadRecord::kPartB] = 20;
    LeadRecord noKey = withKey;
    noKey[LeadRecord::kKey] = 0;
    LeadRecord noClef = withKey;
    noClef[LeadRecord::kClef] = 0;

    struct Case { const LeadRecord* r; int x; bool clef, key, meter; };
    const Case cases[] = {
        {&withKey, 50, true, true, true},
        {&withKey, 519, true, true, true},
        {&withKey, 520, false, true, true},
        {&withKey, 819, false, true, true},
        {&withKey, 820, false, false, true},
        {&withKey, 1100, false, false, true},
        {&withKey, 1101, false, false, false},
        {&noKey, 399, true, false, true},      // 3/4 of the clef
        {&noKey, 400, false, true, true},
        {&noKey, 539, false, true, true},      // clef + meter / 7
        {&noKey, 540, false, false, true},
        {&noClef, 50, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.r->IsOnClef(c.x), c.clef);
        EXPECT_EQ(c.r->IsOnKey(c.x), c.key);
        EXPECT_EQ(c.r->IsOnMeter(c.x), c.meter);
    }
    LeadRecord noMeter = withKey;
    noMeter[LeadRecord::kMeter] = 0;
    EXPECT_FALSE(noMeter.IsOnMeter(10));

    LeadRecord start = withKey;                 // items end at 1100
    start[LeadRecord::kStartPartA] = 90;
    EXPECT_FALSE(start.IsOnBarlineDecoration(1100));
    EXPECT_TRUE(start.IsOnBarlineDecoration(1101));
    EXPECT_TRUE(start.IsOnBarlineDecoration(1189));
    EXPECT_FALSE(start.IsOnBarlineDecoration(1190));
    EXPECT_TRUE(start.IsOnBarlineDecoration(1095, 10));
    EXPECT_TRUE(start.IsOnBarlineDecoration(1195, 10));
    EXPECT_FALSE(start.IsOnBarlineDecoration(1200, 10));
    EXPECT_FALSE(withKey.IsOnBarlineDecoration(1150, 100));

    LeadRecord change;
    change[LeadRecord::kClefChangeX] = 300;
    change[LeadRecord::kPartACopy] = 20;
    EXPECT_FALSE(change.IsOnBarlineClefChange(-320));
    EXPECT_TRUE(change.IsOnBarlineClefChange(-319));
    EXPECT_TRUE(change.IsOnBarlineClefChange(-1));
    EXPECT_FALSE(change.IsOnBarlineClefChange(0));
    EXPECT_FALSE(LeadRecord().IsOnBarlineClefChange(-10));
}

TEST(StaffYRange, StaffLinesThroughTheRecordingDevice)
{
    StaffFixture f;
    MasterStaff& staff = f.Staff();
    staff.SetDrawScale(1.0);
    StaffYRange r(&staff, 0, 3);
    r.SetYRel(0);
    r.SetSepTop(-1100);
    r.SetSepBottom(400);
    RecordingDC dc;
    r.SetDrawY(dc, 3000);
    EXPECT_EQ(r.GetDrawY(), 3000);
    EXPECT_EQ(r.TopLineY(), 3000 - 700);
    EXPECT_EQ(r.BottomLineY(), 3000);
    EXPECT_EQ(r.StepsAboveTop(2), 3000 - 875);
    EXPECT_EQ(r.StepsBelowBottom(4), 3000 + 350);

    const bool grid = AppSettings::_showStaffGrid;
    const bool overlay = AppSettings::_overlayGrid;
    dc.Note("five lines on the screen");
    r.DrawStaffLines(dc, 1000, 9000, 0);
    dc.Note("five lines on paper");
    dc._printing = true;
    r.DrawStaffLines(dc, 1000, 9000, 0);
    dc._printing = false;
    dc.Note("line colour of the staff");
    staff._lineColor = RGB(0, 0, 200);
    r.DrawStaffLines(dc, 1000, 9000, 0);
    dc.Note("three custom lines: 1, 3 and 5");
    staff._lineColor = 1 | (3 << 8) | (5 << 16);
    r.DrawStaffLines(dc, 1000, 9000, 0);
    staff._lineColor = 0;
    dc.Note("individual lines: full at 2, dashed at 6, unknown kind at 8");
    staff._pLineTypes = std::make_unique<StaffLineList>();
    StaffLine full(2), dashed(6), other(8);
    dashed.kind = 1;
    other.kind = 2;
    staff._pLineTypes->_lines = {full, dashed, other};
    r.DrawStaffLines(dc, 1000, 9000, 0);
    staff._pLineTypes.reset();
    dc.Note("guide lines at even steps, dotted at odd ones, between the staff limits");
    AppSettings::_showStaffGrid = true;
    AppSettings::_overlayGrid = true;
    r.DrawStaffLines(dc, 1000, 2000, 0);
    dc.Note("no guide lines when shown as printed");
    AppSettings::_displayAsPrinted = true;
    r.DrawStaffLines(dc, 1000, 2000, 0);
    AppSettings::_displayAsPrinted = false;
    AppSettings::_showStaffGrid = grid;
    AppSettings::_overlayGrid = overlay;
    ExpectMatchesGolden(dc.Text(), "voices/tests/data/staff-lines.draw");
}

TEST(StaffYRange, NamesCentredOnTheStaff)
{
    StaffFixture f;
    MasterStaff& staff = f.Staff();
    StaffYRange r(&staff, 0, 0);
    r.SetYRel(1000);
    RecordingDC dc;
    r.SetDrawY(dc, 2000);
    EXPECT_EQ(r.GetDocY(), 3000);
    EXPECT_EQ(r.DrawName(dc, 500, true), 3000 - staff._height / 2);
    EXPECT_EQ(dc.Text(), "");   // no name: nothing drawn
    staff.SetNames("Flute", "");
    EXPECT_EQ(r.DrawName(dc, 500, true), 3000 - staff._height / 2);
    EXPECT_NE(dc.Text(), "");
    dc.Clear();
    r.DrawName(dc, 500, false);
    r.DrawGroupName(dc, 500, true);
    EXPECT_EQ(dc.Text(), "");   // no abbreviation, no group name
}
