#include "notation/Slur.h"

#include "layout/xdc/RecordingDC.h"
#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Slur Single()
{
    Slur slur(nullptr, 1, Slur::SOLID);
    slur._points = {{0, -300}, {200, -500}, {800, -500}, {1000, -300}};
    slur._autoPoints = slur._points;
    slur.UpdateBounds();
    return slur;
}

double Length(CPoint a, CPoint b)
{
    return DistanceF(a, b);
}

// Distance of p from the line through a and b.
double Across(CPoint a, CPoint b, CPoint p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::abs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::hypot(dx, dy);
}

}  // namespace

TEST(SlurEdit, ASelectedSlurOffersItsControlsAndLegs)
{
    Slur slur = Single();
    int index = -1;
    EXPECT_EQ(slur.HitMode(200, -500, 10, index), -1);   // unselected: no control point
    EXPECT_EQ(slur.HitMode(1000, -300, 10, index), Slur::kEnd);
    EXPECT_EQ(slur.HitMode(0, -300, 10, index), Slur::kStart);
    EXPECT_EQ(slur.HitMode(500, -450, 10, index), Slur::kWhole);   // on the curve
    EXPECT_EQ(index, 3);   // the first subdivided segment through the click
    slur.Select();
    EXPECT_EQ(slur.HitMode(200, -500, 10, index), Slur::kPoint);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(slur.HitMode(800, -500, 10, index), Slur::kPoint);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(slur.HitMode(500, -500, 10, index), Slur::kMiddle);
    EXPECT_EQ(slur.HitMode(100, -400, 10, index), Slur::kStart);
    EXPECT_EQ(slur.HitMode(500, 500, 10, index), -1);
}

TEST(SlurEdit, DraggingAnEndTurnsTheArmsWithTheChord)
{
    Slur slur = Single();
    const double arm1 = Length(slur._points[0], slur._points[1]);
    const double arm2 = Length(slur._points[3], slur._points[2]);
    MoverSettings end(Slur::kEnd, 0);
    slur.MoveTo(1000, 200, end);   // the end drops 500
    EXPECT_EQ(slur._points[3], CPoint(1000, 200));
    EXPECT_NEAR(Length(slur._points[0], slur._points[1]), arm1, 1.5);
    EXPECT_NEAR(Length(slur._points[3], slur._points[2]), arm2, 1.5);
    // The arms keep their angle to the chord.
    const double chord = std::atan2(500.0, 1000.0);
    const double before = std::atan2(-200.0, 200.0);
    const double after = std::atan2(slur._points[1].y - slur._points[0].y, slur._points[1].x - slur._points[0].x);
    EXPECT_NEAR(after, before + chord, 0.01);
    MoverSettings middle(Slur::kMiddle, 0);
    const CPoint p2 = slur._points[2];
    slur.MoveTo(slur._points[1].x + 10, slur._points[1].y - 20, middle);
    EXPECT_EQ(slur._points[2], CPoint(p2.x + 10, p2.y - 20));
    MoverSettings whole(Slur::kWhole, 3);
    slur.MoveTo(100, -300, whole);
    EXPECT_EQ(slur._points[0], CPoint(100, -300));
    EXPECT_EQ(slur._points[3], CPoint(1100, 200));
}

TEST(SlurEdit, KeyAAddsAJointOnTheCurve)
{
    Slur slur = Single();
    std::vector<CPoint> curve;
    SubdivideBezier(slur._points, curve, 8);
    MoverSettings whole(Slur::kWhole, 3);
    slur.OnKey('A', whole);
    ASSERT_EQ(slur._count, 7);
    EXPECT_EQ(slur._points.size(), 7u);
    EXPECT_EQ(slur._autoPoints.size(), 7u);
    EXPECT_EQ(slur._points[3], curve[3]);   // the grabbed place of the curve
    // Its controls lie on either side along the curve's direction there.
    EXPECT_LT(slur._points[2].x, slur._points[3].x);
    EXPECT_GT(slur._points[4].x, slur._points[3].x);
    MoverSettings early(Slur::kWhole, 1);
    slur.OnKey('A', early);   // too near the start: nothing
    EXPECT_EQ(slur._count, 7);
    Slur split = Single();
    split._barto = 3;
    split.OnKey('A', whole);   // a slur cut at a system break gets no joint
    EXPECT_EQ(split._count, 4);
}

TEST(SlurEdit, ControlsNextToAJointStayInLine)
{
    Slur slur = Single();
    MoverSettings whole(Slur::kWhole, 4);
    slur.OnKey('A', whole);
    ASSERT_EQ(slur._count, 7);
    const CPoint joint = slur._points[3];
    const double opposite = Length(slur._points[4], joint);
    MoverSettings before(Slur::kBeforeJoint, 2);
    slur.MoveTo(joint.x - 150, joint.y - 90, before);
    EXPECT_EQ(slur._points[2], CPoint(joint.x - 150, joint.y - 90));
    EXPECT_NEAR(Length(slur._points[4], joint), opposite, 1.5);
    EXPECT_LT(Across(slur._points[2], joint, slur._points[4]), 1.5);
    MoverSettings drag(Slur::kJoint, 3);
    slur.MoveTo(joint.x, joint.y - 100, drag);
    EXPECT_EQ(slur._points[3], CPoint(joint.x, joint.y - 100));
    // Delete while the joint is dragged: a single segment again, both lists in step.
    slur.OnKey(46, drag);
    EXPECT_EQ(slur._count, 4);
    EXPECT_EQ(slur._points.size(), 4u);
    EXPECT_EQ(slur._autoPoints.size(), 4u);
    EXPECT_EQ(drag.mode, Slur::kKeyDone);
}

TEST(SlurEdit, StyleAndArmKeys)
{
    Slur slur = Single();
    MoverSettings settings;
    for (int expected : {Slur::DOTTED, Slur::DASHED, Slur::SOLID}) {
        slur.OnKey('D', settings);
        EXPECT_EQ(slur._style, expected);
        EXPECT_EQ(settings.flags & 1, 1);
    }
    const double height = Across(slur._points[0], slur._points[3], slur._points[1]);
    const CPoint p1 = slur._points[1];
    slur.OnKey('Q', settings);
    EXPECT_NE(slur._points[1], p1);
    EXPECT_NEAR(Across(slur._points[0], slur._points[3], slur._points[1]), height, 1.5);
    MoverSettings other;
    slur.OnKey('X', other);
    EXPECT_EQ(other.flags & 1, 0);   // not handled
}

TEST(SlurEdit, BadShapesAndTheDrop)
{
    Slur slur = Single();
    EXPECT_FALSE(slur.IsBadlyShaped());
    slur._points[1] = CPoint(450, -500);   // a middle leg shorter than half an arm
    slur._points[2] = CPoint(550, -500);
    EXPECT_TRUE(slur.IsBadlyShaped());
    MoverSettings drop(Slur::kPoint, 1);
    slur.Select();
    slur.OnDrop(drop);
    EXPECT_TRUE(slur._flags & Slur::kUserShaped);
    EXPECT_FALSE(slur.IsHighlighted());
}

TEST(SlurEdit, SelectedAndReversedSlursThroughTheRecordingDevice)
{
    RecordingDC dc;
    dc.SetScale(0.5f);
    Slur selected = Single();
    selected.Select();
    dc.Note("selected: the curve, the editing frame and its marks");
    selected.Draw(dc, 0);
    Slur reversed = Single();
    std::swap(reversed._points[0], reversed._points[3]);
    std::swap(reversed._points[1], reversed._points[2]);
    dc.Note("end left of the start: blue");
    reversed.Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/slur-edit-ref.draw");
}
