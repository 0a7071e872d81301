// GuitarBend.cpp: guitar bends: peak placement, curves and arrowheads, grade text, handles, keys, record.
#include "layout/shapes/GuitarBend.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "text/TextFont.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kGrades[] = {"", "1/4", "1/2", "1", "1 1/2", "2", "full"};
// How far left of the peak the grade text starts, in tenths of its size, for grades 1 to 6.
constexpr int kGradeShift[] = {0, 6, 6, 3, 10, 3, 6};

std::vector<CPoint> Straight(CPoint a, CPoint b)
{
    return {a, a, b, b};
}

std::vector<CPoint> Quarter(CPoint a, CPoint b)
{
    // Leaves a horizontally and arrives at b vertically.
    return {a, CPoint((a.x + b.x) / 2, a.y), CPoint(b.x, (a.y + b.y) / 2), b};
}

}  // namespace

GuitarBend::GuitarBend(MasterStaff* staff) : LineBase(staff) {}

const char* GuitarBend::GradeText(int grade)
{
    return grade >= 0 && grade <= 6 ? kGrades[grade] : "";
}

void GuitarBend::SetStartPoint(CPoint p)
{
    ShapeBase::SetStartPoint(p);
    _peak = p;
}

void GuitarBend::PlacePeak()
{
    const int w = _e.x - _a.x;
    switch (_bendType) {
    case BEND: _peak = CPoint(_e.x, _a.y - w); break;
    case BEND_RELEASE: _peak = CPoint((_a.x + _e.x) / 2, _a.y - w / 2); break;
    case PREBEND: _peak = CPoint(_a.x, _a.y - 700); break;
    default: _peak = CPoint(_a.x, _a.y - w); break;
    }
}

std::vector<std::vector<CPoint>> GuitarBend::Curves(CPoint s, CPoint e, CPoint k, int u) const
{
    const int a = u / 3;
    std::vector<std::vector<CPoint>> curves;
    if (_bendType == BEND || _bendType == BEND_RELEASE)
        curves.push_back(Quarter(s, CPoint(k.x, k.y + u)));
    else
        curves.push_back(Straight(s, CPoint(k.x, k.y + a)));
    if (_bendType == BEND_RELEASE || _bendType == PREBEND_RELEASE)
        curves.push_back(Quarter(CPoint(k.x + a, k.y + u / 5), CPoint(e.x, e.y - u)));
    return curves;
}

void GuitarBend::Draw(XDC& dc, CPoint origin)
{
    const CPoint s = Device(dc, origin, _a), e = Device(dc, origin, _e), k = Device(dc, origin, _peak);
    const int u = std::max(3, dc.Scale(120));
    const int t = std::max(1, dc.Scale(linethickness));
    const Pen pen(_color, t);
    const Brush brush(_color);
    dc.SelectPen(&pen);
    dc.SelectBrush(&brush);
    for (std::vector<CPoint>& curve : Curves(s, e, k, u))
        dc.DrawThickCurve(4, curve.data(), t, t);
    // Arrowheads: up with the tip at the peak; a release also points down at the end.
    auto arrow = [&](CPoint tip, int direction) {
        const CPoint points[] = {tip, CPoint(tip.x - u / 2, tip.y + direction * u),
                                 CPoint(tip.x + u / 2, tip.y + direction * u)};
        dc.DrawPolygon(points, 3);
    };
    arrow(k, 1);
    if (_bendType == BEND_RELEASE || _bendType == PREBEND_RELEASE)
        arrow(e, -1);
    dc.RestoreObjects();
    if (showtext && _grade > 0 && _grade <= 6) {
        const int size = dc.Scale(175);
        LogFont lf;
        FillLogFont(lf, -size, TextFont::FaceOfCode('a'), false, false, false, 0);
        const Font font(lf);
        dc.SelectFont(&font);
        const int oldAlign = dc.SetTextAlign(TA_BOTTOM);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc.SetTextColor(_color);
        dc.DrawString(k.x - kGradeShift[_grade] * size / 10, k.y, GradeText(_grade));
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldColor);
        dc.RestoreFont();
    }
    if ((_state & kSelected) && !dc._printing) {
        const int m = std::max(1, dc.Scale(40));
        for (const CPoint& p : {s, e, k})
            dc.InvertRect(CRect(p.x - m, p.y - m, p.x + m, p.y + m));
    }
    DrawMarks(dc, origin, s, e);
}

void GuitarBend::Normalize()
{
    _box = CRect(std::min({_a.x, _e.x, _peak.x}), std::min({_a.y, _e.y, _peak.y}), std::max({_a.x, _e.x, _peak.x}),
                 std::max({_a.y, _e.y, _peak.y}));
}

ShapeTool GuitarBend::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    const int t = click.tolerance;
    if (!PointInNormRectTol(_box, p, t))
        return {};
    auto near = [&](CPoint q) { return std::abs(p.x - q.x) <= 2 * t && std::abs(p.y - q.y) <= 2 * t; };
    if (near(_peak))
        return MakeTool(holder, click, kPeakHandle);
    if (near(_a))
        return MakeTool(holder, click, kStartHandle);
    if (near(_e))
        return MakeTool(holder, click, kEndHandle);
    if (_bendType != PREBEND) {
        for (const std::vector<CPoint>& curve : Curves(_a, _e, _peak, 120)) {
            std::vector<CPoint> flat;
            SubdivideBezier(curve, flat, 8);
            for (size_t i = 1; i < flat.size(); ++i)
                if (LineHit(flat[i - 1].x, flat[i - 1].y, flat[i].x, flat[i].y, p.x, p.y, t))
                    return MakeTool(holder, click, kMoveHandle);
        }
    }
    return {};
}

void GuitarBend::DragHandle(int x, int y, int handle, bool creating)
{
    switch (handle) {
    case kMoveHandle: {
        const int dx = x - _a.x, dy = y - _a.y;
        for (CPoint* p : {&_a, &_e, &_peak})
            *p = CPoint(p->x + dx, p->y + dy);
        break;
    }
    case kStartHandle: {
        const int dx = x - _a.x;
        _a = CPoint(x, y);
        if (_bendType == PREBEND) {
            _e.x += dx;
            _peak.x += dx;
        } else if (_bendType == PREBEND_RELEASE) {
            _peak.x += dx;
        }
        break;
    }
    case kEndHandle:
        if (creating) {
            _e.x = x;
            PlacePeak();
        } else if (_bendType == BEND) {
            _e = CPoint(x, y);
            _a.y = y;
            _peak.x = x;
        } else if (_bendType == PREBEND) {
            _a = _e;   // the start goes onto the end point; the end stays
        } else {
            _e = CPoint(x, y);
        }
        break;
    case kPeakHandle:
        if (_bendType == BEND) {
            _peak = CPoint(x, y);
            _e.x = x;
        } else if (_bendType == BEND_RELEASE) {
            _peak = CPoint(x, y);
        } else {
            _peak.y = y;
        }
        break;
    default:
        break;
    }
    Normalize();
}

void GuitarBend::OnKey(int key)
{
    if (key == 'E')
        showtext = !showtext;
    else if (key == 'Q')
        _grade = static_cast<uint8_t>(_grade >= 6 ? 0 : _grade + 1);
    else if (key == 'W')
        _bendType = static_cast<uint8_t>(_bendType >= 3 ? 0 : _bendType + 1);
}

void GuitarBend::AddParameters(ParTab& table)
{
    table.AddShort("linethickness", &linethickness);
    table.AddChar("type", reinterpret_cast<char*>(&_bendType));
    table.AddChar("grade", reinterpret_cast<char*>(&_grade));
    table.AddInt("xm", &_peak.x);
    table.AddInt("ym", &_peak.y);
    table.AddBool("showtext", &showtext);
    table.AddBool("showarrows", &showarrows);
}

void GuitarBend::SetReference(CPoint a1, CPoint e1)
{
    _peak = CPoint(_peak.x - _a1.x + a1.x, _peak.y - _a1.y + a1.y);
    LineBase::SetReference(a1, e1);
}

void GuitarBend::Serialize(BinaryStream& s)
{
    const CPoint anchor = _a1;
    LineBase::Serialize(s);
    CPoint peak(_peak.x - anchor.x, _peak.y - anchor.y);
    s.Serialize(peak);
    if (!s._writing)
        _peak = peak;
    s.Serialize(_bendType);
    s.Serialize(_grade);
    s.Serialize(showtext);
}

void GuitarBend::Dump() const
{
    Trace("Bend: \n");
    LineBase::Dump();
    Trace("  pm =%d %d\n", _peak.x, _peak.y);
    Trace("  type=%d, grade=%d\n", _bendType, _grade);
}
