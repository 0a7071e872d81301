// SlurCurve.cpp: the automatic slur curve.
//
// The chord from the start to the end anchor is limited to 45 degrees; the
// height H grows with the chord length L: 0.33 L up to b = 400 s, then 0.22
// per unit up to the maximum Q = 450 s. The control points leave the ends at
// 45 degrees (27 with "flatSlurs") on the slur's side. The standard lift then
// raises the curve by the note that reaches furthest through the chord,
// split between the two ends by its position. The fitting variants instead
// take the hull of the notes and shape the curve by the hull's centroid.
#include "notation/SlurCurve.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

int Trunc(double v)
{
    return static_cast<int>(v);
}

// Adds the two arms of height h to the ends.
void Arms(SlurPoints& p, float alpha, float sigmaDegrees, int h)
{
    const float a1 = alpha + sigmaDegrees * kPi / 180.0f;
    const float a2 = alpha + (180.0f - sigmaDegrees) * kPi / 180.0f;
    p[1] = CPoint(p[0].x + Trunc(std::cos(a1) * h), p[0].y + Trunc(std::sin(a1) * h));
    p[2] = CPoint(p[3].x + Trunc(std::cos(a2) * h), p[3].y + Trunc(std::sin(a2) * h));
}

void AddY(SlurPoints& p, int a, int c1, int c2, int e)
{
    p[0].y += a;
    p[1].y += c1;
    p[2].y += c2;
    p[3].y += e;
}

double Relative(int x, int x0, int x1)
{
    return x1 == x0 ? 0.5 : static_cast<double>(x - x0) / (x1 - x0);
}

// Steps 1 to 4 of the fitting: the obstacles, their hull and the hull's
// offsets from the chord; false when there are too few events.
bool FitHull(const SlurCurveInput& in, const SlurPoints& p, float slope, std::vector<int>& X, std::vector<int>& Y,
             std::vector<int>& hx, std::vector<int>& ho, int& hm)
{
    const size_t v = in.xs.size();
    if (v < 3)
        return false;
    X = in.xs;
    Y = in.above ? in.upper : in.lower;
    Y[0] = p[0].y;
    Y[v - 1] = p[3].y;
    const int shift = v == 3 ? in.stepHeight * 8 / 10 : in.stepHeight * 17 / 10;
    for (size_t i = 1; i + 1 < v; ++i)
        Y[i] += in.above ? shift : -shift;
    hm = 0;
    for (int i : UpperHull(X, Y, in.above)) {
        hx.push_back(X[static_cast<size_t>(i)]);
        const int o = Trunc(Y[static_cast<size_t>(i)] - ((X[static_cast<size_t>(i)] - X[0]) * slope + Y[0]));
        ho.push_back(o);
        hm = in.above ? std::min(hm, o) : std::max(hm, o);
    }
    return true;
}

// An end leaves its note's anchor by one staff space at most, whatever moved it: the slope
// limit moves the far end of a steep chord (a slur from a grace note, or to a note on another
// staff) by as much as the notes lie apart, and the lift adds its share. The controls keep
// their places, so the curve keeps its shape and turns to the note at its end.
void KeepEndsAtTheirNotes(SlurPoints& p, CPoint startAnchor, CPoint endAnchor, int space)
{
    p[0].y = std::clamp(p[0].y, startAnchor.y - space, startAnchor.y + space);
    p[3].y = std::clamp(p[3].y, endAnchor.y - space, endAnchor.y + space);
}

double SegmentSlope(int x0, int y0, int x1, int y1)
{
    return x1 == x0 ? 0.0 : static_cast<double>(y1 - y0) / (x1 - x0);
}

}  // namespace

int SlurHeight(int length, double s)
{
    const int b = Round(400 * s);
    const int c = Trunc(0.33 * b);
    const int q = Round(450 * s);
    const int t = Trunc((q - c) / 0.22 + b);
    if (length > t)
        return q;
    if (length > b)
        return Trunc((length - b) * 0.22 + c);
    return Trunc(0.33 * length);
}

int ReachThroughChord(const SlurCurveInput& in)
{
    const long long dx = std::max(1, in.e.x - in.a.x);
    int reach = 0;
    for (size_t j = 1; j + 1 < in.xs.size() && j + 1 < in.upper.size() && j + 1 < in.lower.size(); ++j) {
        const int lineY = in.a.y + static_cast<int>((in.e.y - in.a.y) * (in.xs[j] - in.a.x) / dx);
        reach = std::max(reach, in.above ? lineY - in.upper[j] : in.lower[j] - lineY);
    }
    return reach;
}

SlurPoints ComputeFlatArms(CPoint a, CPoint e, bool above, double s)
{
    SlurPoints p = {a, a, e, e};
    Arms(p, 0.0f, above ? -45.0f : 45.0f, SlurHeight(e.x - a.x, s));
    return p;
}

SlurPoints ComputeSlurCurve(const SlurCurveInput& in)
{
    SlurPoints p = {in.a, in.a, in.e, in.e};
    int dx = p[3].x - p[0].x;
    if (dx <= 0) {
        const int h = dx / 2;
        p[0].x = p[0].x + h - 30;
        p[3].x = p[3].x - h + 30;
        dx = p[3].x - p[0].x;   // at least 60 now
    }
    // The anchors at the notes: the curve is shaped over a chord of at most 45 degrees, but
    // each end comes back to within a staff space of its note at last.
    const CPoint startAnchor = p[0], endAnchor = p[3];
    int dy = p[3].y - p[0].y;
    const int limit = dx * 100 / 100;
    if (dy > limit) {
        dy = limit;
        if (in.above)
            p[3].y = p[0].y + limit;
        else
            p[0].y = p[3].y - limit;
    } else if (dy < -limit) {
        dy = -limit;
        if (in.above)
            p[0].y = p[3].y + limit;
        else
            p[3].y = p[0].y - limit;
    }
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    const int length = Trunc(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    const int h = SlurHeight(length, in.scaledRatio);
    const float alpha = std::atan2(static_cast<float>(dy), static_cast<float>(dx));
    float sigma = in.flatSlurs ? -27.0f : -45.0f;
    if (!in.above)
        sigma = -sigma;
    p[1] = p[0];
    p[2] = p[3];
    Arms(p, alpha, sigma, h);

    const size_t v = in.xs.size();
    if (in.variant == -1 || in.variant == -2) {
        std::vector<int> X, Y, hx, ho;
        int hm = 0;
        if (!FitHull(in, p, slope, X, Y, hx, ho, hm))
            return p;
        const int cx = HullCentroidX(hx, ho);
        const double rel = Relative(cx, X[0], X[v - 1]);
        if (in.variant == -1) {
            const double m = (rel - 0.5) * 2.9 + 0.5;
            Trace("xc=%f\n", rel);
            Trace("xc=%5.2f\n", m);
            AddY(p, Trunc((1 - m) * 1.3 * hm), Trunc((1 - m) * 2.4 * hm), Trunc(m * 2.4 * hm), Trunc(m * 1.3 * hm));
            return p;
        }
        const double big = 2.4 * hm;
        const double sc = SegmentSlope(X[0], Y[0], X[v - 1], Y[v - 1]);
        const size_t n = hx.size();
        const double f = n > 1 ? SegmentSlope(hx[0], ho[0], hx[1], ho[1]) : 0.0;
        const double l = n > 1 ? SegmentSlope(hx[n - 2], ho[n - 2], hx[n - 1], ho[n - 1]) : 0.0;
        const double u = 0.8 * sc + 0.3 * (sc + l);
        const double w = 0.8 * sc + 0.3 * (f + sc);
        double ke = in.above ? u + 1 : 1 - u;
        double ks = in.above ? 1 - w : w + 1;
        ke = std::min(ke, 1.8);
        ks = std::min(ks, 1.8);
        AddY(p, Trunc(0.5 * (1 - rel) * big * ks), Trunc((1 - rel) * big), Trunc(rel * big), Trunc(0.5 * rel * big * ke));
        return p;
    }

    // Standard lift by the note reaching furthest through the chord.
    int best = 0;
    size_t k = 0;
    for (size_t j = 1; j + 1 < v; ++j) {
        const int lineY = Trunc((in.xs[j] - p[0].x) * slope + p[0].y);
        const int d = in.above ? in.upper[j] - lineY : in.lower[j] - lineY;
        if (in.above ? d < best : d > best) {
            best = d;
            k = j;
        }
    }
    if (v > 0) {
        const int t = (in.xs[k] - in.xs[0]) * best / dx;
        const int m = best - t;
        // An end leaves its note by one staff space at most: the rest of the lift goes to the
        // control on its side, so the curve clears the note as high near that end. A lift of
        // several spaces comes from notes on another staff, which that would make taller still.
        const int space = 2 * in.stepHeight;
        const int m0 = std::clamp(m, -space, space);
        const int t0 = std::clamp(t, -space, space);
        AddY(p, m0, 3 * m - m0, 3 * t - t0, t0);
    }
    KeepEndsAtTheirNotes(p, startAnchor, endAnchor, 2 * in.stepHeight);
    return p;
}

std::vector<int> UpperHull(const std::vector<int>& x, const std::vector<int>& y, bool above)
{
    const int n = static_cast<int>(x.size());
    std::vector<int> hull = {0};
    if (n == 0)
        return hull;
    int b = 0;
    while (n > 2) {
        double best = -1000;
        int picked = -1;
        for (int j = b + 1; j < n; ++j) {
            if (x[static_cast<size_t>(j)] == x[static_cast<size_t>(b)])
                continue;   // no slope to a note at the same x
            double value = static_cast<double>(y[static_cast<size_t>(j)] - y[static_cast<size_t>(b)]) /
                           (x[static_cast<size_t>(j)] - x[static_cast<size_t>(b)]);
            if (above)
                value = -value;
            if (value > best) {
                best = value;
                picked = j;
            }
        }
        if (picked < 0)
            break;
        hull.push_back(picked);
        b = picked;
        if (picked >= n - 2)
            break;
    }
    if (hull.back() != n - 1)
        hull.push_back(n - 1);
    return hull;
}

int HullCentroidX(const std::vector<int>& hx, const std::vector<int>& ho)
{
    if (hx.size() < 2)
        return -1;
    double area = 0;
    double weighted = 0;
    for (size_t i = 0; i + 1 < hx.size(); ++i) {
        const double sum = ho[i] + ho[i + 1];
        if (sum == 0)
            continue;
        const double a = (hx[i + 1] - hx[i]) * sum / 2;
        const double xi = ((ho[i + 1] + 2.0 * ho[i]) * hx[i] + (ho[i] + 2.0 * ho[i + 1]) * hx[i + 1]) / 3 / sum;
        area += a;
        weighted += xi * a;
    }
    if (area == 0)
        return -1;
    return Trunc(weighted / area);
}
