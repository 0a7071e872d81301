// Geometry.h: hit tests with a tolerance, distances and Bezier evaluation shared by the notation elements.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"

#include <cstdint>
#include <vector>

bool PointEquals(CPoint p, int x, int y);
CRect RectAroundPoint(int x, int y, int r);
// (px, py) within RectAroundPoint(x, y, r), right and bottom edges excluded.
bool PointNearPoint(int x, int y, int px, int py, int r);
bool LineHit(int x1, int y1, int x2, int y2, int px, int py, int r);
// The band between the segment and the segment moved down by t (beams, wedges).
bool BandHit(int x1, int y1, int x2, int y2, int t, int px, int py, int r);
// 0 outside, 1 inside, 2 on the border band of the ellipse in a width x height box.
int CircleHit(int width, int height, int dx, int dy, int r);
bool RectFrameHit(int x, int y, int w, int h, int px, int py, int r);
bool WithinRange(int a, int b, int v, int r);
bool Within(int a, int b, int v);
bool PointInRect(const CRect& rect, CPoint p);
bool PointInRectTol(const CRect& rect, CPoint p, int r);
bool PointInNormRectTol(const CRect& rect, CPoint p, int r);
bool HorizontalSegmentHit(int x1, int y, int x2, int px, int py, int r);
bool VerticalSegmentHit(int x, int y1, int y2, int px, int py, int r);
int Distance(CPoint p, CPoint q);
double DistanceF(CPoint p, CPoint q);
int32_t Factorial(int n);
// m points along the Bezier curve of the control points (m at least 2).
std::vector<CPoint> BezierPoints(const std::vector<CPoint>& control, int m);
// n parts per cubic segment of a poly-Bezier of 3k + 1 points: n * k + 1 points.
void SubdivideBezier(const std::vector<CPoint>& points, std::vector<CPoint>& out, int n);
