#include "notation/SlurCurve.h"

#include "notation/tests/NotationTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SlurCurveInput Input(CPoint a, CPoint e, bool above)
{
    SlurCurveInput in;
    in.above = above;
    in.a = a;
    in.e = e;
    in.xs = {a.x, e.x};
    in.upper = {a.y, e.y};
    in.lower = {a.y, e.y};
    return in;
}

}  // namespace

TEST(SlurCurve, HeightGrowsWithLengthUpToTheMaximum)
{
    EXPECT_EQ(SlurHeight(300, 1.0), 99);
    EXPECT_EQ(SlurHeight(400, 1.0), 132);
    EXPECT_EQ(SlurHeight(1000, 1.0), 264);
    EXPECT_EQ(SlurHeight(1845, 1.0), 449);
    EXPECT_EQ(SlurHeight(1846, 1.0), 450);
    EXPECT_EQ(SlurHeight(100000, 1.0), 450);
    EXPECT_EQ(SlurHeight(800, 2.0), 264);   // L = 400 s gives 132 s
    EXPECT_EQ(SlurHeight(100000, 0.5), 225);
}

TEST(SlurCurve, StandardCurveAboveAndBelow)
{
    EXPECT_EQ(ComputeSlurCurve(Input({0, 0}, {1000, 0}, true)),
              (SlurPoints{CPoint(0, 0), CPoint(186, -186), CPoint(814, -186), CPoint(1000, 0)}));
    EXPECT_EQ(ComputeSlurCurve(Input({0, 0}, {1000, 0}, false)),
              (SlurPoints{CPoint(0, 0), CPoint(186, 186), CPoint(814, 186), CPoint(1000, 0)}));
}

TEST(SlurCurve, FlatSlursLeaveTheEndsAt27Degrees)
{
    SlurCurveInput in = Input({0, 0}, {1000, 0}, true);
    in.flatSlurs = true;
    const SlurPoints p = ComputeSlurCurve(in);
    EXPECT_EQ(p[1], CPoint(235, -119));   // 264 x (cos, sin) of -27 degrees
    EXPECT_EQ(p[2], CPoint(765, -119));
}

TEST(SlurCurve, EndsAtTheSameXAreWidenedWithoutDividingByZero)
{
    const SlurPoints p = ComputeSlurCurve(Input({500, 0}, {500, 0}, true));
    EXPECT_EQ(p[0].x, 470);
    EXPECT_EQ(p[3].x, 530);
    SlurCurveInput in = Input({500, 0}, {500, 40}, true);
    in.xs = {500, 500, 500};
    in.upper = {0, -300, 40};
    in.lower = {0, 300, 40};
    const SlurPoints lifted = ComputeSlurCurve(in);   // a note in the middle, no width at all
    EXPECT_EQ(lifted[0].x, 470);
    EXPECT_EQ(lifted[3].x, 530);
    for (int variant : {-1, -2}) {
        SCOPED_TRACE(variant);
        in.variant = variant;
        TraceRecorder quiet;
        const SlurPoints fitted = ComputeSlurCurve(in);
        EXPECT_EQ(fitted[0].x, 470);
    }
}

// A chord steeper than 45 degrees is shaped as the 45-degree chord its far end would make, yet
// each end stays within a staff space (100 at step height 50) of its note: a slur to a note an
// octave or a staff away must still reach it.
TEST(SlurCurve, SteepChordIsShapedAt45DegreesWithTheEndsAtTheirNotes)
{
    struct Case
    {
        const char* name;
        CPoint a, e;
        bool above;
        CPoint shapedA, shapedE;   // the ends of the 45-degree chord the arms are built on
        CPoint drawnA, drawnE;     // the ends drawn
    };
    const std::vector<Case> cases = {
        {"above, a step steeper than 45 degrees: the lower end rises to it", {0, 0}, {100, 150}, true,
         {0, 0}, {100, 100}, {0, 0}, {100, 100}},
        {"above, far steeper: the lower end rises one space", {0, 0}, {100, 300}, true,
         {0, 0}, {100, 100}, {0, 0}, {100, 200}},
        {"below, far steeper: the upper end comes down one space", {0, 0}, {100, 300}, false,
         {0, 200}, {100, 300}, {0, 100}, {100, 300}},
        {"above, falling to the right", {0, 300}, {100, 0}, true, {0, 100}, {100, 0}, {0, 200}, {100, 0}},
        {"above, to a note a staff below", {0, 0}, {300, 2500}, true, {0, 0}, {300, 300}, {0, 0}, {300, 2400}},
        {"below, from a note a staff below", {0, 2500}, {300, 0}, false, {0, 2500}, {300, 2200}, {0, 2500},
         {300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SlurPoints p = ComputeSlurCurve(Input(c.a, c.e, c.above));
        EXPECT_EQ(p[0], c.drawnA);
        EXPECT_EQ(p[3], c.drawnE);
        const SlurPoints shaped = ComputeSlurCurve(Input(c.shapedA, c.shapedE, c.above));
        EXPECT_EQ(p[1], shaped[1]);
        EXPECT_EQ(p[2], shaped[2]);
    }
}

TEST(SlurCurve, StandardLiftOverAMiddleNote)
{
    SlurCurveInput in = Input({0, 0}, {300, 0}, true);
    in.xs = {0, 100, 300};
    in.upper = {0, -100, 0};
    const SlurPoints plain = ComputeSlurCurve(Input({0, 0}, {300, 0}, true));
    const SlurPoints lifted = ComputeSlurCurve(in);
    EXPECT_EQ(lifted[0].y - plain[0].y, -67);
    EXPECT_EQ(lifted[1].y - plain[1].y, -134);
    EXPECT_EQ(lifted[2].y - plain[2].y, -66);
    EXPECT_EQ(lifted[3].y - plain[3].y, -33);
    in.upper = {0, 50, 0};   // the note stays below the chord: nothing to lift
    EXPECT_EQ(ComputeSlurCurve(in), plain);
}

// A high note next to the start lifts that end by one staff space only; its control takes the
// rest, so the slur still begins at its own note.
TEST(SlurCurve, LiftKeepsTheEndsNearTheirNotes)
{
    SlurCurveInput in = Input({0, 0}, {1000, 0}, true);
    in.xs = {0, 200, 1000};
    in.upper = {0, -250, 0};
    const SlurPoints plain = ComputeSlurCurve(Input({0, 0}, {1000, 0}, true));
    const SlurPoints lifted = ComputeSlurCurve(in);
    EXPECT_EQ(lifted[0].y - plain[0].y, -100);
    EXPECT_EQ(lifted[1].y - plain[1].y, -500);
    EXPECT_EQ(lifted[2].y - plain[2].y, -100);
    EXPECT_EQ(lifted[3].y - plain[3].y, -50);

    // A note of another staff reaching four spaces through the chord moves no end further.
    in.upper = {0, -400 - 2500, 0};
    const SlurPoints far = ComputeSlurCurve(in);
    EXPECT_EQ(far[0].y - plain[0].y, -100);
    EXPECT_EQ(far[3].y - plain[3].y, -100);
    EXPECT_LT(far[1].y, lifted[1].y);
}

TEST(SlurCurve, FittingVariantsLiftOverTheHull)
{
    SlurCurveInput in = Input({0, 0}, {600, 0}, true);
    in.xs = {0, 150, 300, 450, 600};
    in.upper = {0, -100, -300, -100, 0};
    in.stepHeight = 50;
    in.variant = -1;
    TraceRecorder trace;
    const SlurPoints one = ComputeSlurCurve(in);
    EXPECT_EQ(trace.Text(), "xc=0.500000\nxc= 0.50\n");
    const SlurPoints plain = ComputeSlurCurve(Input({0, 0}, {600, 0}, true));
    // hm = -300 + 85 = -215; M = 0.5
    EXPECT_EQ(one[0].y - plain[0].y, -139);
    EXPECT_EQ(one[1].y - plain[1].y, -258);
    EXPECT_EQ(one[2].y - plain[2].y, -258);
    EXPECT_EQ(one[3].y - plain[3].y, -139);
    in.variant = -2;
    const SlurPoints two = ComputeSlurCurve(in);
    EXPECT_LT(two[1].y, plain[1].y);
    EXPECT_EQ(two[1].y - plain[1].y, two[2].y - plain[2].y);   // symmetric obstacles
    in.xs = {0, 600};
    in.upper = {0, 0};
    EXPECT_EQ(ComputeSlurCurve(in), plain);   // fewer than three events: arms only
}

TEST(SlurCurve, FlatArmsOfASingleEventPart)
{
    const SlurPoints p = ComputeFlatArms(CPoint(0, -450), CPoint(1000, -450), true, 1.0);
    EXPECT_EQ(p, (SlurPoints{CPoint(0, -450), CPoint(186, -636), CPoint(814, -636), CPoint(1000, -450)}));
    const SlurPoints q = ComputeFlatArms(CPoint(0, 50), CPoint(1000, 50), false, 1.0);
    EXPECT_EQ(q[1], CPoint(186, 236));
}

TEST(SlurCurve, HullAndCentroid)
{
    EXPECT_EQ(UpperHull({0, 100, 200, 300, 400}, {0, -100, -300, -100, 0}, true), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(UpperHull({0, 100}, {0, 0}, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(UpperHull({0, 100, 200}, {0, 100, 0}, false), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(HullCentroidX({0, 200, 400}, {0, -300, 0}), 200);
    EXPECT_EQ(HullCentroidX({0}, {5}), -1);
    EXPECT_EQ(HullCentroidX({0, 100}, {0, 0}), -1);
}

// How far the notes between the ends reach through the straight line from end to end, on the
// slur's side only: a note inside the line, or beyond it on the other side, reaches nothing.
TEST(SlurCurve, ReachThroughTheChordOnTheSlursSide)
{
    struct Case
    {
        const char* name;
        bool above;
        std::vector<int> upper, lower;   // of the start, the notes between and the end
        int reach;
    };
    const std::vector<Case> cases = {
        {"above: the highest note's top beyond the line", true, {0, -150, -300, 0}, {0, 50, 0, 0}, 300},
        {"above: notes under the line reach nothing", true, {0, 40, 100, 0}, {0, 300, 400, 0}, 0},
        {"below: the lowest note's bottom beyond the line", false, {0, -900, -100, 0}, {0, 700, 200, 0}, 700},
        {"below: notes over the line reach nothing", false, {0, -500, -300, 0}, {0, -20, -100, 0}, 0},
        {"no notes between the ends", true, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlurCurveInput in = Input({0, 0}, {900, 0}, c.above);
        in.xs.clear();
        for (size_t i = 0; i < c.upper.size(); ++i)
            in.xs.push_back(static_cast<int>(900 * i / (c.upper.size() - 1)));
        in.upper = c.upper;
        in.lower = c.lower;
        EXPECT_EQ(ReachThroughChord(in), c.reach);
    }
    // A rising line: a note level with the start stands over it by the rise at its place.
    SlurCurveInput in = Input({0, 300}, {900, 0}, true);
    in.xs = {0, 300, 900};
    in.upper = {300, 300, 0};
    in.lower = {300, 400, 0};
    EXPECT_EQ(ReachThroughChord(in), 0);
    in.upper = {300, 100, 0};
    EXPECT_EQ(ReachThroughChord(in), 100);
}
