// SlurCurve.h: the automatic slur curve from its end anchors and the notes under it (pure geometry).
#pragma once

#include "core/stream/CPoint.h"

#include <array>
#include <vector>

using SlurPoints = std::array<CPoint, 4>;

// What the curve of one slur part is computed from. Coordinates: document
// units, x in the system, y downwards from the staff's reference line.
struct SlurCurveInput
{
    bool above = true;
    std::vector<int> xs;      // x of each event from the first to the last
    std::vector<int> upper;   // highest point of each event (cross-staff corrected)
    std::vector<int> lower;   // lowest point of each event
    CPoint a;                 // start anchor, x absolute
    CPoint e;                 // end anchor, x absolute
    double sizeRatio = 1.0;   // staff size / 400 (r)
    double scaledRatio = 1.0; // staff size x staff scale / 400 (s)
    int stepHeight = 50;      // one staff step, scaled
    bool flatSlurs = false;
    int variant = 0;          // 0 standard; -1 and -2 the fitting variants
};

// The height of the curve for a chord length L at scaled ratio s.
int SlurHeight(int length, double s);
// The standard curve with its lift, or a fitting variant. Ends at the same x
// are first widened to 60 units; the width is then taken again, so nothing
// divides by zero.
SlurPoints ComputeSlurCurve(const SlurCurveInput& in);
// How far the furthest of the notes between the ends reaches through the straight line from
// the start to the end anchor on the slur's side (0 when none does).
int ReachThroughChord(const SlurCurveInput& in);
// A part with a single event: the ends are given; 45-degree arms, no lift.
SlurPoints ComputeFlatArms(CPoint a, CPoint e, bool above, double s);
// Indices of the hull over the obstacles, first and last included.
std::vector<int> UpperHull(const std::vector<int>& x, const std::vector<int>& y, bool above);
// x of the centroid of the area between the hull and the chord; -1 without area.
int HullCentroidX(const std::vector<int>& hx, const std::vector<int>& ho);
