// Geometry.cpp: hit tests, distances and Bezier subdivision in integer document or device units.
//
// Bezier points are summed term by term, each sum truncated to an integer, so
// the rounding of every term accumulates downwards exactly as the drawing and
// the bounding boxes expect.
#include "notation/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

bool PointEquals(CPoint p, int x, int y)
{
    return p.x == x && p.y == y;
}

CRect RectAroundPoint(int x, int y, int r)
{
    return CRect(x - r, y - r, x + r, y + r);
}

bool PointNearPoint(int x, int y, int px, int py, int r)
{
    const CRect rect = RectAroundPoint(x, y, r);
    return px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom;
}

bool LineHit(int x1, int y1, int x2, int y2, int px, int py, int r)
{
    if (x1 == x2 && y1 == y2)
        return PointNearPoint(x1, y1, px, py, r);
    const int left = std::min(x1, x2) - r;
    const int right = std::max(x1, x2) + r;
    const int top = std::min(y1, y2) - r;
    const int bottom = std::max(y1, y2) + r;
    if (!(px >= left && px < right && py >= top && py < bottom))
        return false;
    int d;
    if (std::abs(x2 - x1) < std::abs(y2 - y1))
        d = x1 + (py - y1) * (x2 - x1) / (y2 - y1) - px;
    else
        d = y1 + (px - x1) * (y2 - y1) / (x2 - x1) - py;
    return std::abs(d) < r;
}

bool BandHit(int x1, int y1, int x2, int y2, int t, int px, int py, int r)
{
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long long dx = x2 - x1;
    if (px < x1 || px > x2)
        return false;
    if (t > 0) {
        if ((py < y1 - r && py < y2 - r) || (py > y1 + t + r && py > y2 + t + r))
            return false;
    } else {
        if ((py > y1 + r && py > y2 + r) || (py < y1 + t - r && py < y2 + t - r))
            return false;
    }
    const long long f = static_cast<long long>(y2 - y1) * (px - x1);
    if (t > 0)
        return (static_cast<long long>(py - y1 + r) * dx - f >= 0) && (static_cast<long long>(py - y1 - t - r) * dx - f <= 0);
    return (static_cast<long long>(py - y1 - t + r) * dx - f >= 0) && (static_cast<long long>(py - y1 - r) * dx - f <= 0);
}

int CircleHit(int width, int height, int dx, int dy, int r)
{
    const int a = width / 2;
    const int b = height / 2;
    const float X = static_cast<float>(dx - a);
    const float Y = static_cast<float>(dy - b);
    const float ra = static_cast<float>(a > 0 ? r : -r);
    const float rb = static_cast<float>(b > 0 ? r : -r);
    const float outerX = X / (static_cast<float>(a) + ra);
    const float outerY = Y / (static_cast<float>(b) + rb);
    if (outerX * outerX + outerY * outerY - 1.0f > 0.0f)
        return 0;
    const float innerA = static_cast<float>(a) - ra;
    const float innerB = static_cast<float>(b) - rb;
    if (innerA == 0.0f || innerB == 0.0f)
        return 2;
    const float innerX = X / innerA;
    const float innerY = Y / innerB;
    if (innerX * innerX + innerY * innerY - 1.0f < 0.0f)
        return 1;
    return 2;
}

namespace {

bool OuterAxis(int x, int w, int p, int r)
{
    return w >= 0 ? (x - r <= p && p <= x + w + r) : (x + w - r <= p && p <= x + r);
}

bool InnerAxis(int x, int w, int p, int r)
{
    return w >= 0 ? (x + r <= p && p <= x + w - r) : (x + w + r <= p && p <= x - r);
}

}  // namespace

bool RectFrameHit(int x, int y, int w, int h, int px, int py, int r)
{
    if (!OuterAxis(x, w, px, r) || !OuterAxis(y, h, py, r))
        return false;
    if (InnerAxis(x, w, px, r) && InnerAxis(y, h, py, r))
        return false;
    return true;
}

bool WithinRange(int a, int b, int v, int r)
{
    return v >= std::min(a, b) - r && v <= std::max(a, b) + r;
}

bool Within(int a, int b, int v)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

bool PointInRect(const CRect& rect, CPoint p)
{
    return Within(rect.left, rect.right, p.x) && Within(rect.top, rect.bottom, p.y);
}

bool PointInRectTol(const CRect& rect, CPoint p, int r)
{
    return WithinRange(rect.left, rect.right, p.x, r) && WithinRange(rect.top, rect.bottom, p.y, r);
}

bool PointInNormRectTol(const CRect& rect, CPoint p, int r)
{
    return rect.left - r <= p.x && p.x <= rect.right + r && rect.top - r <= p.y && p.y <= rect.bottom + r;
}

bool HorizontalSegmentHit(int x1, int y, int x2, int px, int py, int r)
{
    return WithinRange(y, y, py, r) && WithinRange(x1, x2, px, r);
}

bool VerticalSegmentHit(int x, int y1, int y2, int px, int py, int r)
{
    return WithinRange(y1, y2, py, r) && WithinRange(x, x, px, r);
}

double DistanceF(CPoint p, CPoint q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

int Distance(CPoint p, CPoint q)
{
    return static_cast<int>(DistanceF(p, q) + 0.5);
}

int32_t Factorial(int n)
{
    int32_t f = 1;
    for (int i = 2; i <= n; ++i)
        f = static_cast<int32_t>(static_cast<uint32_t>(f) * static_cast<uint32_t>(i));
    return f;
}

std::vector<CPoint> BezierPoints(const std::vector<CPoint>& control, int m)
{
    std::vector<CPoint> out;
    const int n = static_cast<int>(control.size());
    if (n == 0 || m < 2)
        return out;
    for (int i = 0; i < m; ++i) {
        const double t = static_cast<double>(i) / (m - 1);
        CPoint p(0, 0);
        for (int j = 0; j < n; ++j) {
            const double b = static_cast<double>(Factorial(n - 1)) / (static_cast<double>(Factorial(j)) * Factorial(n - 1 - j)) *
                             std::pow(t, j) * std::pow(1 - t, n - 1 - j);
            p.x = static_cast<int32_t>(p.x + b * control[static_cast<size_t>(j)].x);
            p.y = static_cast<int32_t>(p.y + b * control[static_cast<size_t>(j)].y);
        }
        out.push_back(p);
    }
    return out;
}

namespace {

// The weights of a cubic curve's four points at each of `n` steps: they depend on the step
// count alone, so the weights of the last count asked for are kept (curves are mostly cut
// into the same number of steps) instead of being worked out again for every curve.
const std::vector<std::array<double, 4>>& BezierWeights(int n)
{
    thread_local int known = 0;
    thread_local std::vector<std::array<double, 4>> weights;
    if (n != known) {
        static const double kBinomial[4] = {1, 3, 3, 1};
        weights.assign(static_cast<size_t>(std::max(n, 0)), std::array<double, 4>{});
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            for (int j = 0; j < 4; ++j)
                weights[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                    kBinomial[j] * std::pow(t, j) * std::pow(1 - t, 3 - j);
        }
        known = n;
    }
    return weights;
}

}  // namespace

void SubdivideBezier(const std::vector<CPoint>& points, std::vector<CPoint>& out, int n)
{
    if (points.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    const int k = (static_cast<int>(points.size()) - 1) / 3;
    out.assign(static_cast<size_t>(n * k + 1), CPoint(0, 0));
    const std::vector<std::array<double, 4>>& weights = BezierWeights(n);
    for (int i = 1; i < n; ++i) {
        const std::array<double, 4>& w = weights[static_cast<size_t>(i)];
        for (int s = 0; s < k; ++s) {
            CPoint p(0, 0);
            for (int j = 0; j < 4; ++j) {
                const double b = w[static_cast<size_t>(j)];
                const CPoint& c = points[static_cast<size_t>(3 * s + j)];
                p.x = static_cast<int32_t>(p.x + b * c.x);
                p.y = static_cast<int32_t>(p.y + b * c.y);
            }
            out[static_cast<size_t>(s * n + i)] = p;
        }
    }
    for (int s = 0; s <= k; ++s)
        out[static_cast<size_t>(s * n)] = points[static_cast<size_t>(3 * s)];
}
