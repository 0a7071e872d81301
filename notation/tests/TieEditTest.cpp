#include "notation/TieGroup.h"

#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "notation/tests/NotationTestSupport.h"
#include "testing/Golden.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

namespace {

// A tie from x 0 to 1000 at y 100, curving down by `dy`.
Tie Placed(int dy, bool up = false)
{
    Tie t(0, 0, up);
    t._xStart = 0;
    t._xEnd = 1000;
    t._y = 100;
    t._dy = static_cast<int16_t>(dy);
    t._dyAuto = static_cast<int16_t>(dy);
    t._inset = 200;
    return t;
}

}  // namespace

TEST(TieEdit, HitParts)
{
    const Tie t = Placed(120);
    CPoint grabbed;
    EXPECT_EQ(t.HitTest(0, 100, 10, grabbed), Tie::kTieStart);
    EXPECT_EQ(t.HitTest(1000, 100, 10, grabbed), Tie::kTieEnd);
    EXPECT_EQ(t.HitTest(500, 190, 10, grabbed), Tie::kHeight);
    EXPECT_EQ(grabbed, CPoint(0, 220));
    EXPECT_EQ(t.HitTest(150, 155, 15, grabbed), Tie::kWholeTie);
    EXPECT_EQ(grabbed, CPoint(0, 100));
    EXPECT_EQ(t.HitTest(500, 400, 10, grabbed), Tie::kNoHit);
}

TEST(TieEdit, DraggingChangesTheTie)
{
    Tie down = Placed(40);
    MoverSettings height(Tie::kHeight, 0);
    down.MoveTo(500, 0, height);   // dragged far up: stays a downward tie
    EXPECT_EQ(down._dy, 20);
    down.MoveTo(500, 300, height);
    EXPECT_EQ(down._dy, (300 - 20 - 100) * 3 / 4 + 20);
    Tie up = Placed(-40, true);
    up.MoveTo(500, 400, height);
    EXPECT_EQ(up._dy, -20);
    MoverSettings start(Tie::kTieStart, 0);
    down.MoveTo(60, 0, start);
    EXPECT_EQ(down._xStart, 60);
    EXPECT_EQ(down._dxa, 60);
    EXPECT_EQ(start.changed & 1, 1);
    MoverSettings whole(Tie::kWholeTie, 0);
    down.MoveTo(100, 130, whole);
    EXPECT_EQ(down._xStart, 100);
    EXPECT_EQ(down._xEnd, 1040);
    EXPECT_EQ(down._y, 130);
    down.OnDrop(whole);
    EXPECT_TRUE(down._tieFlags & Tie::kUserShaped);
}

TEST(TieEdit, GroupKeysAndSplitParts)
{
    TieGroup first(nullptr);
    TieGroup second(nullptr);
    first._ties = {Placed(60), Placed(80)};
    second._ties = first._ties;
    first._otherPart = &second;
    MoverSettings whole(Tie::kWholeTie, 1);
    first.MoveTo(0, 170, whole);
    EXPECT_EQ(second._ties[1]._y, 170);   // the other part follows its height
    MoverSettings key(0, 1);
    first.OnKey(' ', key);
    EXPECT_TRUE(first._ties[1].IsUp());
    EXPECT_TRUE(first._ties[1]._tieFlags & Tie::kForced);
    EXPECT_FALSE(first._ties[0].IsUp());
    EXPECT_EQ(key.mode, 5);
    first.OnKey('D', key);
    EXPECT_TRUE(first._ties[1]._tieFlags & Tie::kDotted);
    TraceRecorder trace;
    first.OnKey(112, key);
    EXPECT_EQ(first._dumpSwitch, 1);
    EXPECT_NE(trace.Text().find("       dxa  dxe  dy   y    \ntotal: "), std::string::npos);
}

TEST(TieEdit, DrawingThroughTheRecordingDevice)
{
    RecordingDC dc;
    dc.SetScale(0.5f);
    TieGroup group(nullptr);
    group._ties = {Placed(16), Placed(200)};
    dc.Note("a flat tie (half its height thick) and a high one (the greatest thickness)");
    group.Draw(dc, 0, 0);
    dc.Note("an inactive voice");
    group._ties = {Placed(-60, true)};
    group.Draw(dc, 0, 1);
    dc.Note("dotted, then dotted with dots below a pixel");
    Tie dotted = Placed(120);
    dotted._tieFlags |= Tie::kDotted;
    group._ties = {dotted};
    group.Draw(dc, 0, 0);
    dc.SetScale(0.03f);
    group.Draw(dc, 0, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/tie-ref.draw");
}

TEST(TieEdit, HiddenGroupsAreNotPrinted)
{
    SONote a(nullptr);
    SONote b(nullptr);
    a._display |= kInvisible;
    b._display |= kInvisible;
    TieGroup group(nullptr);
    group._fromEvent = &a;
    group._toEvent = &b;
    group._ties = {Placed(100)};
    RecordingDC dc;
    dc.SetScale(0.5f);
    group.Draw(dc, 0, 0);
    EXPECT_NE(dc.Text().find("color=#FFA078"), std::string::npos);   // the hidden colour on the screen
    dc.Clear();
    dc._printing = true;
    group.Draw(dc, 0, 0);
    EXPECT_EQ(dc.Text(), "");
    b._display = 0;   // one visible end: drawn normally
    group.Draw(dc, 0, 0);
    EXPECT_NE(dc.Text(), "");
    group._fromEvent = group._toEvent = nullptr;
}
