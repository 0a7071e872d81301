#include "notation/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Geometry, LineHit)
{
    EXPECT_TRUE(LineHit(0, 0, 100, 0, 50, 4, 5));
    EXPECT_FALSE(LineHit(0, 0, 100, 0, 50, 5, 5));
    EXPECT_FALSE(LineHit(0, 0, 100, 0, 105, 0, 5));   // right edge of the box excluded
    EXPECT_TRUE(LineHit(0, 0, 0, 100, 3, 50, 5));     // steep
    EXPECT_TRUE(LineHit(10, 10, 10, 10, 12, 12, 5));  // a point
    EXPECT_TRUE(LineHit(0, 0, 100, 100, 50, 53, 5));
    EXPECT_FALSE(LineHit(0, 0, 100, 100, 50, 60, 5));
}

TEST(Geometry, BandHit)
{
    EXPECT_TRUE(BandHit(0, 0, 100, 0, 50, 50, 25, 0));
    EXPECT_FALSE(BandHit(0, 0, 100, 0, 50, 50, 60, 5));
    EXPECT_TRUE(BandHit(100, 100, 0, 0, 20, 50, 60, 0));   // ends given right to left
    EXPECT_FALSE(BandHit(0, 0, 100, 0, 50, 101, 25, 0));
    EXPECT_TRUE(BandHit(0, 0, 100, 0, -50, 50, -25, 0));
    EXPECT_TRUE(BandHit(50, 0, 50, 40, 10, 50, 20, 0));    // vertical: no division
}

TEST(Geometry, CircleHit)
{
    EXPECT_EQ(CircleHit(100, 100, 50, 50, 10), 1);
    EXPECT_EQ(CircleHit(100, 100, 50, 5, 10), 2);
    EXPECT_EQ(CircleHit(100, 100, 50, -20, 10), 0);
    EXPECT_EQ(CircleHit(20, 20, 10, 10, 10), 2);   // the shrunken ellipse has no size
}

TEST(Geometry, RectFrameHit)
{
    EXPECT_TRUE(RectFrameHit(0, 0, 100, 50, 2, 25, 5));
    EXPECT_FALSE(RectFrameHit(0, 0, 100, 50, 50, 25, 5));
    EXPECT_FALSE(RectFrameHit(0, 0, 100, 50, 110, 25, 5));
    EXPECT_TRUE(RectFrameHit(100, 50, -100, -50, 2, 25, 5));
}

TEST(Geometry, RangesAndRects)
{
    EXPECT_TRUE(WithinRange(10, 0, -3, 3));
    EXPECT_FALSE(WithinRange(10, 0, -4, 3));
    EXPECT_TRUE(Within(10, 0, 10));
    EXPECT_TRUE(PointInRect(CRect(10, 10, 0, 0), CPoint(5, 5)));
    EXPECT_TRUE(PointInRectTol(CRect(0, 0, 10, 10), CPoint(12, -2), 2));
    EXPECT_TRUE(PointInNormRectTol(CRect(0, 0, 10, 10), CPoint(12, 12), 2));
    EXPECT_FALSE(PointInNormRectTol(CRect(10, 10, 0, 0), CPoint(5, 5), 2));
    EXPECT_TRUE(HorizontalSegmentHit(0, 10, 100, 50, 12, 3));
    EXPECT_TRUE(VerticalSegmentHit(10, 0, 100, 12, 50, 3));
    EXPECT_FALSE(VerticalSegmentHit(10, 0, 100, 14, 50, 3));
    EXPECT_TRUE(PointNearPoint(10, 10, 5, 5, 5));
    EXPECT_FALSE(PointNearPoint(10, 10, 15, 10, 5));
    EXPECT_EQ(RectAroundPoint(10, 20, 3), CRect(7, 17, 13, 23));
    EXPECT_TRUE(PointEquals(CPoint(1, 2), 1, 2));
}

TEST(Geometry, DistancesAndFactorials)
{
    EXPECT_EQ(Distance(CPoint(0, 0), CPoint(3, 4)), 5);
    EXPECT_DOUBLE_EQ(DistanceF(CPoint(0, 0), CPoint(1, 1)), std::sqrt(2.0));
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(1), 1);
    EXPECT_EQ(Factorial(5), 120);
}

TEST(Geometry, SubdivideBezier)
{
    const std::vector<CPoint> curve = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
    std::vector<CPoint> out;
    SubdivideBezier(curve, out, 4);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], CPoint(0, 0));
    EXPECT_EQ(out[2], CPoint(149, 224));   // 112.5 + 37.5 truncated term by term
    EXPECT_EQ(out[4], CPoint(300, 0));
    EXPECT_EQ(out[1], CPoint(46, 168));   // terms truncated one by one
    SubdivideBezier(curve, out, 1);
    EXPECT_EQ(out, (std::vector<CPoint>{{0, 0}, {300, 0}}));
    const std::vector<CPoint> chain = {{0, 0}, {0, 3}, {3, 3}, {3, 0}, {3, -3}, {6, -3}, {6, 0}};
    SubdivideBezier(chain, out, 8);
    EXPECT_EQ(out.size(), 17u);
    EXPECT_EQ(out[8], CPoint(3, 0));
    std::vector<CPoint> none;
    EXPECT_THROW(SubdivideBezier(none, out, 4), std::out_of_range);
}

TEST(Geometry, BezierPoints)
{
    const std::vector<CPoint> line = {{0, 0}, {100, 200}};
    EXPECT_EQ(BezierPoints(line, 3), (std::vector<CPoint>{{0, 0}, {50, 100}, {100, 200}}));
    const std::vector<CPoint> curve = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
    const std::vector<CPoint> points = BezierPoints(curve, 3);
    EXPECT_EQ(points[1], CPoint(149, 224));
}
