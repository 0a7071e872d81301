// SlurEdit.cpp: dragging a slur's points, its keys and its hit test.
#include "notation/Slur.h"

#include "core/app/ProcessServices.h"
#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "voices/Event.h"

#include <cmath>

namespace {

constexpr double kSlurEditPi = 3.14159265;

double Angle(CPoint p, CPoint q)
{
    return std::atan2(static_cast<double>(q.y - p.y), static_cast<double>(q.x - p.x));
}

CPoint FromPolar(double length, double angle)
{
    return CPoint(Round(length * std::cos(angle)), Round(length * std::sin(angle)));
}

// The angle from a to b seen from the vertex, in whole degrees, -179 to 180.
int VertexAngle(CPoint a, CPoint b, CPoint vertex)
{
    const int da = Round(Angle(vertex, a) * 180 / kSlurEditPi);
    const int db = Round(Angle(vertex, b) * 180 / kSlurEditPi);
    int d = ((db - da) % 360 + 360) % 360;
    return d > 180 ? d - 360 : d;
}

// The control point B moves by (dx, dy); the opposite one O stays on the line
// through the joint J and keeps its distance from it.
void MirrorAcrossJoint(CPoint j, CPoint& o, CPoint& b, int dx, int dy)
{
    b = CPoint(b.x + dx, b.y + dy);
    const double bj = DistanceF(b, j);
    if (bj == 0)
        return;
    const double k = DistanceF(o, j) / bj;
    o = CPoint(j.x + Round(k * (j.x - b.x)), j.y + Round(k * (j.y - b.y)));
}

}  // namespace

bool Slur::IsBadlyShaped() const
{
    if (_count != 4 || _points.size() < 4)
        return false;
    auto length = [](CPoint p, CPoint q) { return static_cast<int>(DistanceF(p, q)); };
    const int middle = length(_points[2], _points[1]);
    if (middle < length(_points[1], _points[0]) / 2 || middle < length(_points[3], _points[2]) / 2)
        return true;
    const int a1 = std::abs(VertexAngle(_points[0], _points[2], _points[1]));
    const int a2 = std::abs(VertexAngle(_points[1], _points[3], _points[2]));
    return a1 < 90 || a1 > 160 || a2 < 90 || a2 > 160;
}

void Slur::MoveEndKeepingArms(CPoint delta, int index)
{
    if (_points.size() != 4)
        return;
    const bool start = index == 0;
    const CPoint other = start ? _points[3] : _points[0];
    const double l1 = DistanceF(_points[1], _points[0]);
    const double l2 = DistanceF(_points[2], _points[3]);
    float a1 = static_cast<float>(Angle(_points[1], _points[0]));
    float a2 = static_cast<float>(Angle(_points[2], _points[3]));
    CPoint& end = start ? _points[0] : _points[3];
    const float before = static_cast<float>(Angle(end, other));
    end = CPoint(end.x + delta.x, end.y + delta.y);
    const float turn = static_cast<float>(Angle(end, other)) - before;
    a1 += turn;
    a2 += turn;
    const CPoint arm1 = FromPolar(l1, a1);
    const CPoint arm2 = FromPolar(l2, a2);
    _points[1] = CPoint(_points[0].x - arm1.x, _points[0].y - arm1.y);
    _points[2] = CPoint(_points[3].x - arm2.x, _points[3].y - arm2.y);
}

void Slur::RotateArms(double alpha)
{
    if (_points.size() != 4)
        return;
    if (_dir < 0 || (_dir == 0 && _points[1].y > _points[0].y))
        alpha = -alpha;   // a slur below turns the other way
    const double v = Angle(_points[0], _points[3]) + 1.57075;
    double l1 = DistanceF(_points[1], _points[0]);
    double a1 = Angle(_points[1], _points[0]);
    double l2 = DistanceF(_points[2], _points[3]);
    double a2 = Angle(_points[2], _points[3]);
    const double c1 = std::cos(a1 + alpha - v);
    const double c2 = std::cos(a2 - alpha - v);
    if (c1 == 0 || c2 == 0)
        return;   // an arm along the chord cannot keep its distance across it
    l1 = std::cos(a1 - v) / c1 * l1;
    a1 += alpha;
    l2 = std::cos(a2 - v) / c2 * l2;
    a2 -= alpha;
    const CPoint arm1 = FromPolar(l1, a1);
    const CPoint arm2 = FromPolar(l2, a2);
    _points[1] = CPoint(_points[0].x - arm1.x, _points[0].y - arm1.y);
    _points[2] = CPoint(_points[3].x - arm2.x, _points[3].y - arm2.y);
}

void Slur::MoveTo(int x, int y, MoverSettings& settings)
{
    if (_points.size() < 4)
        return;
    const size_t last = _points.size() - 1;
    const int index = settings.index;
    auto moveBy = [&](size_t i, int dx, int dy) { _points[i] = CPoint(_points[i].x + dx, _points[i].y + dy); };
    switch (settings.mode) {
    case kWhole: {
        const int dx = x - _points[0].x;
        const int dy = y - _points[0].y;
        for (size_t i = 0; i <= last; ++i)
            moveBy(i, dx, dy);
        break;
    }
    case kStart:
    case kEnd: {
        const bool start = settings.mode == kStart;
        const size_t at = start ? 0 : last;
        const CPoint delta(x - _points[at].x, y - _points[at].y);
        if (_count == 4) {
            MoveEndKeepingArms(delta, static_cast<int>(at));
        } else {
            moveBy(at, delta.x, delta.y);
            moveBy(start ? 1 : last - 1, delta.x, delta.y);
        }
        // A single slur's end follows the event nearest to its new x.
        if (_count == 4 && (start ? _barfrom == -1 : _barto == -1)) {
            int shift = 0;
            Event* before = start ? _from : _to;
            if (start)
                ReanchorFrom(x, shift);
            else
                ReanchorTo(x, shift);
            Event* after = start ? _from : _to;
            if (after != before) {
                if (start) {
                    if (before)
                        before->DecSlurStarts();
                    if (after)
                        after->IncSlurStarts();
                } else {
                    if (before)
                        before->DecSlurEnds();
                    if (after)
                        after->IncSlurEnds();
                }
            }
            if (shift != 0 && _autoPoints.size() == 4) {
                const size_t a = start ? 0 : 2;
                _autoPoints[a].x += shift;
                _autoPoints[a + 1].x += shift;
                ResetForcedDirection();
            }
        }
        break;
    }
    case kMiddle: {
        const int dx = x - _points[1].x;
        const int dy = y - _points[1].y;
        moveBy(1, dx, dy);
        moveBy(2, dx, dy);
        break;
    }
    case kPoint:
        if (index >= 0 && static_cast<size_t>(index) <= last)
            _points[static_cast<size_t>(index)] = CPoint(x, y);
        break;
    case kJoint:
        if (index > 0 && static_cast<size_t>(index) < last && index % 3 == 0) {
            const int dx = x - _points[static_cast<size_t>(index)].x;
            const int dy = y - _points[static_cast<size_t>(index)].y;
            for (int i = index - 1; i <= index + 1; ++i)
                moveBy(static_cast<size_t>(i), dx, dy);
        }
        break;
    case kBeforeJoint:
        if (index % 3 == 2 && static_cast<size_t>(index + 2) < last) {
            CPoint& b = _points[static_cast<size_t>(index)];
            MirrorAcrossJoint(_points[static_cast<size_t>(index + 1)], _points[static_cast<size_t>(index + 2)], b,
                              x - b.x, y - b.y);
        }
        break;
    case kAfterJoint:
        if (index % 3 == 1 && index >= 4 && static_cast<size_t>(index) < last) {
            CPoint& b = _points[static_cast<size_t>(index)];
            MirrorAcrossJoint(_points[static_cast<size_t>(index - 1)], _points[static_cast<size_t>(index - 2)], b,
                              x - b.x, y - b.y);
        }
        break;
    default:
        break;
    }
    UpdateBounds();
}

void Slur::OnDrop(MoverSettings& settings)
{
    _flags |= kUserShaped;
    if (_count > 4)
        CapturePerMille();
    DetachParts();
    _state &= static_cast<uint8_t>(~kHighlight);
    settings.changed |= 1;
}

void Slur::AddJointAtCurvePoint(int i)
{
    if (_barfrom != -1 || _barto != -1 || i < 2 || _count > 124)
        return;
    std::vector<CPoint> s;
    SubdivideBezier(_points, s, 8);
    const int a = std::min(i, static_cast<int>(s.size()) - 2);
    if (a < 1)
        return;
    const CPoint m = s[static_cast<size_t>(a)];
    const double phi = (Angle(s[static_cast<size_t>(a)], s[static_cast<size_t>(a + 1)]) +
                        Angle(s[static_cast<size_t>(a - 1)], s[static_cast<size_t>(a)])) / 2;
    const int h = Round(DistanceF(s[static_cast<size_t>(a - 1)], s[static_cast<size_t>(a + 1)])) / 2;
    const CPoint d(Round(h * std::cos(phi)), Round(h * std::sin(phi)));
    const CPoint b(m.x - d.x, m.y - d.y);
    const CPoint c(m.x + d.x, m.y + d.y);
    const auto at = static_cast<std::ptrdiff_t>((a / 8) * 3 + 2);
    _points.insert(_points.begin() + at, {b, m, c});
    _autoPoints.insert(_autoPoints.begin() + at, 3, CPoint());
    _count = static_cast<int8_t>(_points.size());
    CapturePerMille();
    UpdateBounds();
}

void Slur::OnKey(int key, MoverSettings& settings)
{
    const uint8_t oldFlags = settings.flags;
    settings.flags |= 1;
    const int index = settings.index;
    switch (key) {
    case ' ':
        FlipDirection();
        settings.mode = kKeyDone;
        break;
    case 46:   // Delete
    case 'S':
        if (settings.mode == kJoint && index >= 1 && index <= _count - 2 && index % 3 == 0) {
            RemoveJoint(index / 3 - 1);
            settings.mode = kKeyDone;
        }
        break;
    case 'A':
        if (settings.mode == kWhole && index >= 2) {
            AddJointAtCurvePoint(index);
            Select();
        }
        break;
    case 'D':
        _style = static_cast<uint8_t>((_style + 1) % 3);
        break;
    case 'Q':
    case 'W':
        RotateArms((key == 'Q' ? 5 : -5) * 3.1415 / 180);
        Select();
        break;
    default:
        settings.flags = oldFlags;   // not handled
        return;
    }
    UpdateBounds();
}

int Slur::HitMode(int x, int y, int r, int& index) const
{
    index = 0;
    if (_points.size() < 4)
        return -1;
    const size_t last = _points.size() - 1;
    auto near = [&](size_t i) { return PointNearPoint(_points[i].x, _points[i].y, x, y, r); };
    auto leg = [&](size_t i, size_t j) {
        return LineHit(_points[i].x, _points[i].y, _points[j].x, _points[j].y, x, y, r);
    };
    if (near(last))
        return kEnd;
    if (near(0))
        return kStart;
    if (IsHighlighted()) {
        if (near(1)) {
            index = 1;
            return kPoint;
        }
        if (near(last - 1)) {
            index = static_cast<int>(last - 1);
            return kPoint;
        }
        if (_count == 4) {
            if (leg(1, 2))
                return kMiddle;
            if (leg(0, 1))
                return kStart;
            if (leg(2, 3))
                return kEnd;
        } else {
            for (size_t i = 2; i + 2 <= last; ++i)
                if (near(i)) {
                    index = static_cast<int>(i);
                    return i % 3 == 0 ? kJoint : i % 3 == 2 ? kBeforeJoint : kAfterJoint;
                }
        }
    }
    std::vector<CPoint> curve;
    SubdivideBezier(_points, curve, 8);
    for (size_t i = 0; i + 1 < curve.size(); ++i)
        if (LineHit(curve[i].x, curve[i].y, curve[i + 1].x, curve[i + 1].y, x, y, r)) {
            index = static_cast<int>(i);
            return kWhole;
        }
    return -1;
}
