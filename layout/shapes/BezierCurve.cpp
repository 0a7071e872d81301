// BezierCurve.cpp: free curves: control points, drawing with end marks along the tangents, clicks, drags, record.
#include "layout/shapes/BezierCurve.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr COLORREF kGuideColor = 0xC8C8C8;   // RGB 200, 200, 200

}  // namespace

BezierCurve::BezierCurve(MasterStaff* staff) : LineBase(staff) {}

std::vector<CPoint> BezierCurve::CurvePoints() const
{
    const CPoint c1 = _controls.size() > 0 ? _controls[0] : _a;
    const CPoint c2 = _controls.size() > 1 ? _controls[1] : _e;
    return {_a, c1, c2, _e};
}

void BezierCurve::SetStartPoint(CPoint p)
{
    ShapeBase::SetStartPoint(p);
    _controls.resize(std::max<size_t>(_controls.size(), 2));
    _controls[0] = CPoint((_e.x + 2 * _a.x) / 3, (_e.y + 4 * _a.y) / 5);
    _controls[1] = CPoint((_a.x + 2 * _e.x) / 3, (_a.y + 4 * _e.y) / 5);
}

void BezierCurve::PlaceControls()
{
    // Single precision throughout, as the arc has always been placed.
    const float dx = static_cast<float>(_e.x - _a.x), dy = static_cast<float>(_e.y - _a.y);
    const float c = std::sqrt(dx * dx + dy * dy);
    const float phi = std::atan2(dy, dx);
    const float r = std::trunc(std::trunc(c) * 0.33f);
    _controls.resize(std::max<size_t>(_controls.size(), 2));
    const float a1 = phi - 0.7853981625f, a2 = phi + 3.9269908125f;
    _controls[0] = CPoint(_a.x + static_cast<int>(r * std::cos(a1)), _a.y + static_cast<int>(r * std::sin(a1)));
    _controls[1] = CPoint(_e.x + static_cast<int>(r * std::cos(a2)), _e.y + static_cast<int>(r * std::sin(a2)));
}

void BezierCurve::Normalize()
{
    int left = std::min(_a.x, _e.x), top = std::min(_a.y, _e.y);
    int right = std::max(_a.x, _e.x), bottom = std::max(_a.y, _e.y);
    for (const CPoint& c : _controls) {
        left = std::min<int>(left, c.x);
        top = std::min<int>(top, c.y);
        right = std::max<int>(right, c.x);
        bottom = std::max<int>(bottom, c.y);
    }
    _box = CRect(left, top, right, bottom);
}

void BezierCurve::Draw(XDC& dc, CPoint origin)
{
    std::vector<CPoint> points;
    for (const CPoint& p : CurvePoints())
        points.push_back(Device(dc, origin, p));
    const int t = std::max(1, dc.Scale(linethickness));
    const Pen pen(_color, t);
    dc.SelectPen(&pen);
    dc.DrawThickCurve(4, points.data(), t, t);
    dc.RestorePen();
    const double dx = points[3].x - points[0].x, dy = points[3].y - points[0].y;
    const double length = std::hypot(dx, dy);
    if ((start != NORMALEND || end != NORMALEND) && length != 0)
        DrawEnds(dc, points[0], points[3], dx, dy, length, points[1], points[2]);
    if ((_state & kSelected) && !dc._printing) {
        const Pen guide(kGuideColor, 1, PS_DOT);
        dc.SelectPen(&guide);
        dc.DrawLine(points[0].x, points[0].y, points[1].x, points[1].y);
        dc.DrawLine(points[2].x, points[2].y, points[3].x, points[3].y);
        dc.RestorePen();
        const int r = dc.Scale(40);
        dc.SelectBrush(StockBrush(NULL_BRUSH));
        for (int i : {1, 2})
            dc.DrawEllipse(points[i].x - r, points[i].y - r, points[i].x + r, points[i].y + r);
        dc.RestoreBrush();
    }
    DrawMarks(dc, origin, points[0], points[3]);
}

ShapeTool BezierCurve::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    const int z = std::max<int>(linethickness / 2, click.tolerance);
    if (!PointInNormRectTol(_box, p, z))
        return {};
    auto near = [&](CPoint q) { return std::abs(p.x - q.x) <= z && std::abs(p.y - q.y) <= z; };
    if (const int i = HitControl(p, z); i >= 0) {
        _pickedControl = i;
        ShapeTool tool = MakeTool(holder, click, kControlHandle);
        tool.from = _controls[static_cast<size_t>(i)];
        return tool;
    }
    if (near(_a))
        return MakeTool(holder, click, kStartHandle);
    if (near(_e))
        return MakeTool(holder, click, kEndHandle);
    std::vector<CPoint> flat;
    SubdivideBezier(CurvePoints(), flat, 8);
    for (size_t i = 1; i < flat.size(); ++i)
        if (LineHit(flat[i - 1].x, flat[i - 1].y, flat[i].x, flat[i].y, p.x, p.y, z))
            return MakeTool(holder, click, kMoveHandle);
    return {};
}

int BezierCurve::HitControl(CPoint p, int z) const
{
    for (size_t i = 0; i < _controls.size(); ++i)
        if (std::abs(p.x - _controls[i].x) <= z && std::abs(p.y - _controls[i].y) <= z)
            return static_cast<int>(i);
    return -1;
}

void BezierCurve::DragHandle(int x, int y, int handle, int index, bool creating)
{
    switch (handle) {
    case kMoveHandle: {
        const int dx = x - _a.x, dy = y - _a.y;
        _a = CPoint(x, y);
        _e = CPoint(_e.x + dx, _e.y + dy);
        for (CPoint& c : _controls)
            c = CPoint(c.x + dx, c.y + dy);
        break;
    }
    case kStartHandle: {
        const int dx = x - _a.x, dy = y - _a.y;
        _a = CPoint(x, y);
        if (!_controls.empty())
            _controls.front() = CPoint(_controls.front().x + dx, _controls.front().y + dy);
        break;
    }
    case kEndHandle: {
        const int dx = x - _e.x, dy = y - _e.y;
        _e = CPoint(x, y);
        if (!_controls.empty())
            _controls.back() = CPoint(_controls.back().x + dx, _controls.back().y + dy);
        if (creating)
            PlaceControls();
        break;
    }
    case kControlHandle:
        if (index >= 0 && index < static_cast<int>(_controls.size()))
            _controls[static_cast<size_t>(index)] = CPoint(x, y);
        break;
    default:
        break;
    }
    Normalize();
}

void BezierCurve::Serialize(BinaryStream& s)
{
    LineBase::Serialize(s);
    int32_t count = static_cast<int32_t>(_controls.size());
    s.Serialize(count);
    if (!s._writing) {
        // Eight bytes a point: a count the rest of the record cannot hold is damage.
        if (count < 0 || count > s.BytesLeft() / 8)
            s.Damaged("curve control count " + std::to_string(count) + " impossible");
        _controls.assign(static_cast<size_t>(count), CPoint());
    }
    for (CPoint& c : _controls)
        s.Serialize(c);
    if (_controls.size() < 2)
        _controls.resize(2);
}
