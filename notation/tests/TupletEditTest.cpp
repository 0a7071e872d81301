// TupletEditTest.cpp: dragging tuplet brackets, their keys and hit modes.
#include "notation/Tuplet.h"

#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

Tuplet Bracket()
{
    Tuplet t(nullptr, nullptr, nullptr, TupletRatio{2, 3, 6});
    t._bracket = 2;
    t._start = CPoint(1000, -500);
    t._end = CPoint(3000, -700);
    t.UpdateBounds();
    return t;
}

}  // namespace

TEST(TupletEdit, DragsMoveOneEndOrBoth)
{
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    struct Case { int mode; CPoint to; bool ctrl; CPoint start; CPoint end; };
    const Case cases[] = {
        {1, {1500, -400}, false, {1500, -400}, {3000, -700}},
        {1, {2950, -400}, false, {1000, -500}, {3000, -700}},   // closer than 1 mm: refused
        {1, {1500, -400}, true, {1500, -700}, {3000, -700}},    // Ctrl: level with the other end
        {2, {3500, -900}, false, {1000, -500}, {3500, -900}},
        {2, {1050, -900}, false, {1000, -500}, {3000, -700}},   // refused
        {2, {3500, -900}, true, {1000, -500}, {3500, -500}},
        {3, {1200, -600}, false, {1200, -600}, {3200, -800}},
        {3, {1200, -600}, true, {1200, -600}, {3200, -600}},
    };
    for (const Case& c : cases) {
        Tuplet t = Bracket();
        ui.SetModifiers(false, c.ctrl);
        MoverSettings settings(static_cast<int16_t>(c.mode), 0);
        t.MoveTo(c.to.x, c.to.y, settings);
        EXPECT_EQ(t._start, c.start) << c.mode << " " << c.ctrl;
        EXPECT_EQ(t._end, c.end) << c.mode << " " << c.ctrl;
        EXPECT_EQ(t.GetRect().left, t._start.x);
        EXPECT_EQ(t.GetRect().right, t._end.x);
    }
    Tuplet dropped = Bracket();
    MoverSettings settings(3, 0);
    dropped.OnDrop(settings);
    EXPECT_TRUE(dropped._moveFlags & Tuplet::kMoved);
}

TEST(TupletEdit, KeysChangeTheLook)
{
    Tuplet t = Bracket();
    MoverSettings settings(0, 0);
    t.OnKey('Q', settings);
    EXPECT_EQ(t._bracket, 0);
    EXPECT_EQ(settings.flags & 1, 1);
    t.OnKey('Q', settings);
    EXPECT_EQ(t._bracket, 2);
    t.OnKey('E', settings);
    EXPECT_TRUE(t._tupletFlags & Tuplet::kFigureInside);
    for (int expected : {2, 0, 1}) {
        t.OnKey('W', settings);
        EXPECT_EQ(t._figure, expected);
    }
    MoverSettings other(0, 0);
    t.OnKey('X', other);
    EXPECT_EQ(other.flags & 1, 0);   // not handled

    // Space flips the side and drops the user's offsets; the moved mark stays.
    t._location = Tuplet::ABOVE;
    t._moveFlags |= Tuplet::kMoved;
    t._autoStart = CPoint(900, -450);
    t._autoEnd = CPoint(2900, -450);
    t.OnKey(' ', settings);
    EXPECT_EQ(t._location, Tuplet::BELOW);
    EXPECT_EQ(t._locSetting, Tuplet::USER);
    EXPECT_TRUE(t._moveFlags & Tuplet::kMoved);
    t.PlaceAbove();
    EXPECT_EQ(t._location, Tuplet::ABOVE);
    t.PlaceBelow();
    EXPECT_EQ(t._location, Tuplet::BELOW);
}

TEST(TupletEdit, HitModes)
{
    Tuplet t = Bracket();
    struct Case { CPoint p; int mode; };
    const Case cases[] = {
        {{1000, -450}, 1},   // on the start hook (pointing down)
        {{3000, -650}, 2},   // on the end hook
        {{2000, -600}, 3},   // at the number
        {{1500, -550}, 3},   // on the bracket line
        {{2000, 2000}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.HitMode(c.p, 20), c.mode) << c.p.x << "," << c.p.y;
    t._bracket = 0;
    EXPECT_EQ(t.HitMode(CPoint(1500, -550), 20), 0);   // no bracket line to grab
    t._hide = true;
    EXPECT_EQ(t.HitMode(CPoint(2000, -600), 20), 0);
}

TEST(TupletEdit, HooksPointTowardsTheNotes)
{
    Voice voice(nullptr, nullptr);
    SORest first(&voice), last(&voice);
    first._yTop = -200;
    first._yBot = 0;
    last._yTop = -200;
    last._yBot = 0;
    Tuplet t(nullptr, &first, &last, TupletRatio{2, 3, 6});
    t._start = CPoint(0, -500);   // above the notes: hooks point down
    t._end = CPoint(1000, 400);   // below: up
    t.UpdateHookDirections();
    EXPECT_FALSE(t._tupletFlags & Tuplet::kStartHookUp);
    EXPECT_TRUE(t._tupletFlags & Tuplet::kEndHookUp);
}
