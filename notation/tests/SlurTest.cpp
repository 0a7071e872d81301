#include "notation/Slur.h"

#include "core/stream/BinaryStream.h"
#include "voices/OxelWriter.h"

#include "notation/tests/SlurBytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

Slur UserShaped()
{
    Slur slur(nullptr, 1, Slur::SOLID);
    slur._autoPoints = {{100, -300}, {200, -500}, {800, -500}, {900, -300}};
    slur._points = {{110, -320}, {210, -560}, {790, -520}, {905, -300}};
    slur._startX = 100;
    slur._endX = 900;
    slur._flags = Slur::kUserShaped;
    return slur;
}

}  // namespace

TEST(Slur, RelativeRecordKeepsTheOffsets)
{
    Slur slur = UserShaped();
    const std::string bytes = Typed(slur, true);
    auto back = ReadTyped(bytes);
    EXPECT_EQ(back->_count, 4);
    EXPECT_TRUE(back->_posMode & Slur::kJustRead);
    EXPECT_EQ(back->_points[1], CPoint(10, -60));   // offsets until the next layout
    EXPECT_EQ(Typed(*back, true).size(), bytes.size());
}

TEST(Slur, AbsoluteRecordStoresYThenXAgainstTheEnds)
{
    Slur slur = UserShaped();
    const std::string bytes = Typed(slur, false);
    auto back = ReadTyped(bytes);
    EXPECT_EQ(back->_points[0], CPoint(10, -320));
    EXPECT_EQ(back->_points[2], CPoint(-110, -520));
    EXPECT_EQ(back->_points[3], CPoint(5, -300));
}

TEST(Slur, RecordWithAnImpossiblePointCountIsRefused)
{
    Slur slur = UserShaped();
    std::string bytes = Typed(slur, true);
    // kind, from, to, inner count, prev, next, two bars, size, offset: 30 bytes before the count
    for (int count : {-4, 0, 3, 5, 6}) {
        SCOPED_TRACE(count);
        bytes[30] = static_cast<char>(count);
        EXPECT_THROW(ReadTyped(bytes), std::runtime_error);
    }
}

TEST(Slur, ChainRecordRoundTrip)
{
    Slur slur = UserShaped();
    slur.AddJoint(0);
    ASSERT_EQ(slur._count, 7);
    ASSERT_EQ(slur._points.size(), 7u);
    ASSERT_EQ(slur._autoPoints.size(), 7u);
    const std::string bytes = Typed(slur, false);
    auto back = ReadTyped(bytes);
    EXPECT_EQ(back->_count, 7);
    EXPECT_EQ(back->_autoPoints[3].x, slur._autoPoints[3].x);   // the per mille of the joint
    EXPECT_EQ(back->_points[3].y, slur._points[3].y);
}

TEST(Slur, RemovingAJointKeepsBothPointListsInStep)
{
    Slur slur = UserShaped();
    slur.AddJoint(0);
    slur.AddJoint(1);
    ASSERT_EQ(slur._count, 10);
    slur.RemoveJoint(0);
    EXPECT_EQ(slur._count, 7);
    EXPECT_EQ(slur._points.size(), 7u);
    EXPECT_EQ(slur._autoPoints.size(), 7u);
    slur.RemoveJoint(0);
    EXPECT_EQ(slur._count, 4);
    EXPECT_EQ(slur._autoPoints.size(), 4u);
    slur.RemoveJoint(0);   // a single segment has no joint
    EXPECT_EQ(slur._count, 4);
}

TEST(Slur, ChainInteriorFollowsTheEndsByPerMille)
{
    Slur slur = UserShaped();
    slur.AddJoint(0);
    const int perMille = slur._autoPoints[3].x;
    EXPECT_EQ(perMille, (slur._points[3].x - slur._points[0].x) * 1000 / (slur._points[6].x - slur._points[0].x));
}

TEST(Slur, ScaleChangesOnlyY)
{
    Slur slur = UserShaped();
    slur.Scale(0.5);
    EXPECT_EQ(slur._points[1], CPoint(210, -280));
    EXPECT_EQ(slur._autoPoints[0], CPoint(100, -150));
}

TEST(Slur, BoundsCoverTheCurve)
{
    Slur slur = UserShaped();
    slur.UpdateBounds();
    EXPECT_EQ(slur.GetRect().left, 110);
    EXPECT_EQ(slur.GetRect().right, 905);
    EXPECT_LT(slur.GetRect().top, -400);
    EXPECT_EQ(slur.GetRect().bottom, -300);
    EXPECT_EQ(slur._controlBox, CRect(110, -560, 905, -300));
}

TEST(Slur, OxelShortAndLongForms)
{
    OxelWriter w;
    Slur plain(nullptr, 0, Slur::SOLID);
    std::string out;
    plain.WriteTextOpen(out, w);
    EXPECT_EQ(out, "(");
    Slur forced(nullptr, 2, Slur::SOLID);
    out.clear();
    forced.WriteTextOpen(out, w);
    EXPECT_EQ(out, "Slur{ dir=2}");
    out.clear();
    plain.WriteTextClose(out, w);   // the forced slur opened after it is still open
    EXPECT_EQ(out, "){1}");
    out.clear();
    forced.WriteTextClose(out, w);
    EXPECT_EQ(out, ")");
    Slur dotted(nullptr, 1, Slur::DOTTED);
    out.clear();
    dotted.WriteTextOpen(out, w);
    EXPECT_EQ(out, "Slur{ style=DOTTED}");
    Slur shaped = UserShaped();
    out.clear();
    shaped.WriteTextOpen(out, w);
    EXPECT_EQ(out, "Slur{ points={4 10 20 10 60 -10 20 5 0 }}");
}

TEST(Slur, DirectionResets)
{
    Slur slur(nullptr, 1, 0);
    slur.ResetForcedDirection();
    EXPECT_EQ(slur._dir, 0);
    slur._dir = -2;
    slur.ResetForcedDirection();
    EXPECT_EQ(slur._dir, -2);
    Slur none(nullptr, 0, 0);
    none.UpdateDirection();
    EXPECT_EQ(none._dir, 1);   // no events: above
}
