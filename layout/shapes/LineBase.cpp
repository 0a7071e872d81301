// LineBase.cpp: line shapes: kinds, dash styles, drawing with end marks, bounds, clicks, drags, keys, storage.
#include "layout/shapes/LineBase.h"

#include "core/MusicTerms/DashStyleTable.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/BarlineKind.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "platform/UiServices.h"
#include "text/MusicFontManager.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

const char* const kKindNames[] = {"SIMPLELINE", "BEAMLINE", "WAVELINE", "GLISSANDO", "TRILL",
                                  "BARLINE",    "STAFFLINES", "ANGLE",  "PUSHBAR",   nullptr};
const char* const kEndMarkNames[] = {"NORMALEND", "CIRCLE",   "DASH",      "OPENARROW", "CLOSEDARROW",
                                     "UPHOOK",    "DOWNHOOK", "LEFTHOOK", "RIGHTHOOK", "NOTCHEDARROW", nullptr};
const char* const kConstraintNames[] = {"NONE", "HORIZONTAL", "VERTIKAL", nullptr};

constexpr COLORREF kAnchorLineColor = 0x78D2FF;
constexpr COLORREF kRed = 0x0000FF;
// Size of an end mark by size index 0, 1, 2 (1/100 mm).
constexpr int kCircleRadius[3] = {70, 100, 40};
constexpr int kDashHalf[3] = {150, 250, 70};
constexpr int kHookLength[3] = {200, 400, 100};
constexpr int kArrowLength = 300;
constexpr int kArrowDivisor[3] = {3, 2, 5};

int LineBaseRoundHalfAway(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

int SizeIndex(int size)
{
    return size >= 0 && size <= 2 ? size : 0;
}

}  // namespace

std::vector<std::pair<int, int>> LineDashes(int length, int d, int g, double q, int finest)
{
    std::vector<std::pair<int, int>> dashes;
    if (d + g <= finest || length <= 0)
        return dashes;
    const int n = LineBaseRoundHalfAway((length + (1 - 2 * q) * g) / (d + g));
    if (n <= 0)
        return dashes;
    const double denominator = n + 2 * q - 1;
    if (denominator == 0 || g == 0) {
        dashes.emplace_back(0, std::min(d, length));   // one dash and no margin: it starts the line
        return dashes;
    }
    const double stretch = (length - n * d) / static_cast<double>(g) / denominator;
    for (int i = 0; i < n; ++i)
        dashes.emplace_back(LineBaseRoundHalfAway(i * (g * stretch + d) + g * q * stretch), d);
    return dashes;
}

EndMarkShape MakeEndMark(int mark, int size, CPoint tip, double dx, double dy, double scale)
{
    EndMarkShape m;
    const int index = SizeIndex(size);
    // The normal to the line, turned a quarter to the left of the direction.
    const double nx = -dy, ny = dx;
    auto at = [&](double along, double across) {
        return CPoint(LineBaseRoundHalfAway(tip.x + along * dx + across * nx), LineBaseRoundHalfAway(tip.y + along * dy + across * ny));
    };
    switch (mark) {
    case LineBase::CIRCLE:
        m.kind = EndMarkShape::kCircle;
        m.radius = LineBaseRoundHalfAway(kCircleRadius[index] * scale);
        m.points = {tip};
        break;
    case LineBase::DASH: {
        const double r = kDashHalf[index] * scale;
        m.kind = EndMarkShape::kSegment;
        m.points = {at(0, -r), at(0, r)};
        break;
    }
    case LineBase::UPHOOK:
    case LineBase::DOWNHOOK: {
        const int r = LineBaseRoundHalfAway(kHookLength[index] * scale);
        m.kind = EndMarkShape::kSegment;
        m.points = {tip, CPoint(tip.x, mark == LineBase::UPHOOK ? tip.y - r : tip.y + r)};
        break;
    }
    case LineBase::LEFTHOOK:
    case LineBase::RIGHTHOOK: {
        const double r = kHookLength[index] * scale;
        m.kind = EndMarkShape::kSegment;
        m.points = {tip, at(0, mark == LineBase::LEFTHOOK ? -r : r)};
        break;
    }
    case LineBase::OPENARROW:
    case LineBase::CLOSEDARROW:
    case LineBase::NOTCHEDARROW: {
        const double length = kArrowLength * scale;
        const double half = kArrowLength / kArrowDivisor[index] * scale;
        const CPoint left = at(length, -half), right = at(length, half);
        if (mark == LineBase::OPENARROW) {
            m.kind = EndMarkShape::kPolyline;
            m.points = {left, tip, right};
        } else if (mark == LineBase::CLOSEDARROW) {
            m.kind = EndMarkShape::kPolygon;
            m.points = {tip, left, right};
        } else {
            // The notch is the triangle's centroid.
            const CPoint centroid((tip.x + left.x + right.x) / 3, (tip.y + left.y + right.y) / 3);
            m.kind = EndMarkShape::kPolygon;
            m.points = {tip, left, centroid, right};
        }
        break;
    }
    default:
        break;
    }
    return m;
}

const NameList& LineBase::KindNames()
{
    static const NameList names(kKindNames);
    return names;
}

const NameList& LineBase::EndMarkNames()
{
    static const NameList names(kEndMarkNames);
    return names;
}

const NameList& LineBase::ConstraintNames()
{
    static const NameList names(kConstraintNames);
    return names;
}

double LineBase::StaffScale() const
{
    return _pStaff ? _pStaff->_scale : 1.0;
}

int LineBase::StaffSpace() const
{
    return LineBaseRoundHalfAway(100 * StaffScale());
}

void LineBase::SetType(int kind)
{
    shape = static_cast<uint8_t>(kind);
    switch (kind) {
    case WAVELINE:
    case TRILL:
    case STAFFLINES:
        _e.y = _a.y;
        _e1.y = _a1.y;
        constraint = HORIZONTAL;
        break;
    case BARLINE:
        _e.x = _a.x;
        _e1.x = _a1.x;
        constraint = VERTIKAL;
        break;
    default:
        constraint = NONE;
        break;
    }
    if (kind == BEAMLINE) {
        if (parm == 0)
            parm = 1;
        // The third engraving pen: staff size x 10/80.
        linethickness = static_cast<int16_t>(LineBaseRoundHalfAway(700 * StaffScale() * 10 / 80));
    } else if (kind == SIMPLELINE) {
        parm = 0;
    } else if (kind == ANGLE) {
        parm = 20;
    }
}

void LineBase::SetDashStyle(int row)
{
    parm = static_cast<int8_t>(row);
    if (shape != SIMPLELINE)
        return;
    const DashStyleTable& table = TheDashStyleTable();
    if (row < 0 || row >= table.Count())
        return;
    const DashStyle& style = table.Get(row);
    _dash = style.dash;
    _gap = style.gap;
    _dashMargin = style.endSpace;
    _dashScaled = style.staffUnits != 0;
}

void LineBase::SetDashEntry(int dash, int gap, int margin, bool scaled)
{
    _dash = static_cast<int16_t>(dash);
    _gap = static_cast<int16_t>(gap);
    _dashMargin = static_cast<uint8_t>(margin);
    _dashScaled = scaled;
    const DashStyleTable& table = TheDashStyleTable();
    const DashStyle wanted{_dash, _gap, _dashMargin, static_cast<uint8_t>(scaled ? 1 : 0)};
    for (int row = 0; row < table.Count(); ++row) {
        if (table.Get(row) == wanted) {
            parm = static_cast<int8_t>(row);
            return;
        }
    }
    parm = kOwnDashStyle;
}

void LineBase::Refresh()
{
    if (shape == SIMPLELINE && parm >= 0 && parm < TheDashStyleTable().Count())
        SetDashStyle(parm);
}

void LineBase::ApplyPreset(int number)
{
    switch (number) {
    case 1:
        SetType(BEAMLINE);
        parm = 1;
        linethickness = 100;
        _vplace = 2;
        _color = 0;
        _e.y = _a.y;
        constraint = HORIZONTAL;
        break;
    case 2:
        SetType(SIMPLELINE);
        _e.y = _a.y;
        constraint = HORIZONTAL;
        end = UPHOOK;
        _color = 0x8C0000;   // RGB 0, 0, 140
        linethickness = 25;
        _vplace = 2;
        break;
    case 3:
        SetType(SIMPLELINE);
        parm = 3;
        constraint = NONE;
        end = CLOSEDARROW;
        _color = 0x8C0000;
        linethickness = 25;
        _vplace = 0;
        break;
    default:
        break;
    }
}

CPoint LineBase::Device(XDC& dc, CPoint origin, CPoint p)
{
    return CPoint(dc.Scale(p.x + origin.x), dc.Scale(p.y + origin.y));
}

int LineBase::DashPixels(XDC& dc, int length) const
{
    if (_dashScaled)
        return LineBaseRoundHalfAway(length * StaffScale() * dc.GetScale());
    return dc.Scale(length);
}

CPoint LineBase::AnglePeak(CPoint a, CPoint e, double scale) const
{
    const double dx = e.x - a.x, dy = e.y - a.y;
    const double length = std::hypot(dx, dy);
    const double h = length * parm / 100.0 * scale;
    const double angle = dx == 0 ? (dy >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2) : std::atan(dy / dx);
    const double mx = (a.x + e.x) / 2.0, my = (a.y + e.y) / 2.0;
    return CPoint(LineBaseRoundHalfAway(mx + std::sin(angle) * h), LineBaseRoundHalfAway(my - std::cos(angle) * h));
}

void LineBase::DrawSimple(XDC& dc, CPoint a, CPoint e)
{
    if (parm == 0) {
        const Pen pen(_color, dc.Scale(linethickness));
        dc.SelectPen(&pen);
        dc.DrawLine(a.x, a.y, e.x, e.y);
        dc.RestorePen();
        return;
    }
    const Pen pen(_color, std::max(1, dc.Scale(linethickness)));
    dc.SelectPen(&pen);
    const int d = DashPixels(dc, _dash);
    const int g = DashPixels(dc, _gap);
    const double q = _dashMargin / 100.0;
    const bool horizontal = a.y == e.y;
    const double dx = e.x - a.x, dy = e.y - a.y;
    const double length = std::hypot(dx, dy);
    const auto dashes = LineDashes(LineBaseRoundHalfAway(length), d, g, q, horizontal ? 2 : 3);
    if (dashes.empty()) {
        dc.DrawLine(a.x, a.y, e.x, e.y);
    } else if (horizontal) {
        const int sign = e.x >= a.x ? 1 : -1;
        for (const auto& [offset, len] : dashes)
            dc.DrawLine(a.x + sign * offset, a.y, a.x + sign * std::min(offset + len, LineBaseRoundHalfAway(length)), a.y);
    } else {
        const double ux = dx / length, uy = dy / length;
        for (const auto& [offset, len] : dashes) {
            const double l = std::max(len, 2);
            dc.DrawLine(LineBaseRoundHalfAway(a.x + offset * ux), LineBaseRoundHalfAway(a.y + offset * uy),
                        LineBaseRoundHalfAway(a.x + (offset + l) * ux), LineBaseRoundHalfAway(a.y + (offset + l) * uy));
        }
    }
    dc.RestorePen();
}

int LineBase::GlyphRowReach(XDC& dc, int glyph, bool above) const
{
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(700, static_cast<float>(StaffScale()));
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(index);
    if (!metrics || glyph < 0 || static_cast<size_t>(glyph) >= metrics->_boxes.size())
        return 0;
    const GlyphBox& box = metrics->_boxes[static_cast<size_t>(glyph)];
    return std::max(0, dc.Scale(above ? -box.top : box.bottom));
}

void LineBase::DrawGlyphRow(XDC& dc, CPoint a, CPoint e, int glyph, bool trill)
{
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(700, static_cast<float>(StaffScale()));
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(index);
    const GlyphBox box = metrics ? metrics->_boxes[static_cast<size_t>(glyph)] : GlyphBox{};
    const int w = std::max(1, dc.Scale(box.advance > 0 ? box.advance : box.right - box.left));
    const int oldAlign = dc.SetTextAlign(TA_BASELINE);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(_color);
    const double dx = e.x - a.x, dy = e.y - a.y;
    if (trill) {
        const int count = std::max(2, static_cast<int>((w / 2 + dx) / w));
        const int y = a.y + dc.Scale(box.bottom - box.top) / 2;
        for (int i = 0; i < count; ++i)
            fonts.DrawSymbol(dc, index, glyph, a.x + LineBaseRoundHalfAway(i * (dx - w) / std::max(1, count - 1)), y);
    } else {
        // Copies of the wave glyph one advance apart along the line, from its left end.
        const CPoint left = a.x <= e.x ? a : e;
        const double length = std::hypot(dx, dy);
        const int count = static_cast<int>((length + w / 2.0) / w);
        const double ux = length > 0 ? std::abs(dx) / length : 1;
        const double uy = length > 0 ? (a.x <= e.x ? dy : -dy) / length : 0;
        // The glyphs turn with the line: tenths of a degree, counter-clockwise on the page.
        const int escapement = LineBaseRoundHalfAway(-std::atan2(uy, ux) * 1800.0 / std::numbers::pi);
        for (int i = 0; i < count; ++i)
            fonts.DrawSymbolTurned(dc, index, glyph, LineBaseRoundHalfAway(left.x + i * w * ux),
                                   LineBaseRoundHalfAway(left.y + i * w * uy), escapement);
        if (DebugSwitches::_symbolanchor || TheUi().IsShiftDown()) {
            dc.DrawCross(a.x, a.y, 5, kRed);
            dc.DrawCross(e.x, e.y, 5, kRed);
        }
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

void LineBase::DrawBarline(XDC& dc, CPoint a, CPoint e)
{
    const double scale = StaffScale() * dc.GetScale();
    const int kind = parm;
    const int top = std::min(a.y, e.y), bottom = std::max(a.y, e.y);
    // The strokes as the systems draw a bar line of this kind, with the
    // staff's pens, in the line's colour.
    StaffUnits units = UnitsOfStaff(_pStaff);
    units.SetScale(dc.GetScale());
    BarlineDrawMetrics m = BarlineDrawMetricsOf(_pStaff, dc.GetScale());
    m.thinColor = m.thickColor = m.bracketColor = m.braceColor = _color;
    BarlineKind::Draw(dc, kind, m, a.x, top, bottom, false);
    // Repeat dots on the two middle spaces beyond the strokes: right of the
    // line for 5, 7, 8, left of it for 6, 7, 8.
    BarlineStaffMetrics widths = BarlineMetricsOf(units);
    widths.thin = m.thin;
    widths.thick = m.thick;
    widths.gap = m.gap;
    widths.gap7 = m.gap7;
    const int space = std::max(1, LineBaseRoundHalfAway(100 * scale));
    const int dot = std::max(1, widths.dotSize);
    auto dots = [&](int x) {
        for (int y : {top + space * 3 / 2, top + space * 5 / 2}) {
            if (dot <= 1)
                dc.SetPixel(x, y, _color);
            else if (dot <= 3)
                dc.FillSolidRect(CRect(x - dot / 2, y - dot / 2, x - dot / 2 + dot, y - dot / 2 + dot), _color);
            else {
                const Brush brush(_color);
                dc.SelectBrush(&brush);
                dc.SelectPen(StockPen(NULL_PEN));
                dc.DrawEllipse(x - dot / 2, y - dot / 2, x - dot / 2 + dot, y - dot / 2 + dot);
                dc.RestoreObjects();
            }
        }
    };
    if (kind == 5 || kind == 7 || kind == 8)
        dots(a.x + BarlineKind::RightWidthWithoutDots(kind, widths) + widths.dotDistance + dot / 2);
    if (kind == 6 || kind == 7 || kind == 8)
        dots(a.x - BarlineKind::WidthWithoutDots(kind, widths) - widths.dotDistance - (dot + 1) / 2);
    if (TheUi().IsShiftDown()) {
        dc.DrawCross(a.x, a.y, 5, kRed);
        dc.DrawCross(e.x, e.y, 5, kRed);
    }
}

void LineBase::DrawStaffLines(XDC& dc, CPoint a, CPoint e)
{
    const double scale = StaffScale() * dc.GetScale();
    const int lines = _pStaff ? std::max(1, static_cast<int>(_pStaff->_lines)) : 5;
    const int width = std::max(1, LineBaseRoundHalfAway(12 * scale));
    const int space = LineBaseRoundHalfAway(100 * scale);
    for (int i = 0; i < lines; ++i)
        dc.FillSolidRect(CRect(std::min(a.x, e.x), a.y + i * space - width / 2, std::max(a.x, e.x),
                               a.y + i * space - width / 2 + width),
                         _color);
    if (TheUi().IsShiftDown()) {
        dc.DrawCross(a.x, a.y, 4, kRed);
        dc.DrawCross(e.x, e.y, 4, kRed);
    }
}

void LineBase::Draw(XDC& dc, CPoint origin)
{
    const CPoint a = Device(dc, origin, _a);
    const CPoint e = Device(dc, origin, _e);
    switch (shape) {
    case SIMPLELINE:
        DrawSimple(dc, a, e);
        break;
    case BEAMLINE:
        if (a.x == e.x) {
            const Pen pen(_color, 1);
            dc.SelectPen(&pen);
            dc.DrawLine(a.x, a.y, e.x, e.y);
            dc.RestorePen();
        } else {
            const int t = std::max(1, dc.Scale(linethickness));
            for (int i = 0; i < parm; ++i) {
                const int shift = LineBaseRoundHalfAway(i * 1.5 * t);
                dc.DrawWedge(a.x, a.y + shift, e.x, e.y + shift, t, 1, _color);
            }
        }
        break;
    case WAVELINE: {
        const Pen pen(_color, dc.Scale(linethickness));
        dc.SelectPen(&pen);
        const int l = std::max(1, LineBaseRoundHalfAway(100 * StaffScale() * dc.GetScale()));
        const int amplitude = (8 * l / 5) / 2;
        const int n = std::max(1, LineBaseRoundHalfAway(std::abs(e.x - a.x) / static_cast<double>(l)));
        std::vector<CPoint> points{a};
        for (int i = 0; i < n; ++i) {
            const int x0 = a.x + i * (e.x - a.x) / n;
            const int x1 = a.x + (i + 1) * (e.x - a.x) / n;
            const int y = (i % 2 == 1) ? a.y - amplitude : a.y + amplitude;
            points.emplace_back(x0 + (x1 - x0) / 4, y);
            points.emplace_back(x0 + 3 * (x1 - x0) / 4, y);
            points.emplace_back(x1, a.y);
        }
        dc.DrawPolyBezier(points.data(), static_cast<int>(points.size()));
        dc.RestorePen();
        break;
    }
    case GLISSANDO:
        DrawGlyphRow(dc, a, e, kGlissGlyph, false);
        break;
    case TRILL:
        DrawGlyphRow(dc, a, e, kTrillGlyph, true);
        break;
    case BARLINE:
        DrawBarline(dc, a, e);
        break;
    case STAFFLINES:
        DrawStaffLines(dc, a, e);
        break;
    case ANGLE: {
        const Pen pen(_color, dc.Scale(linethickness));
        dc.SelectPen(&pen);
        const CPoint peak = AnglePeak(a, e, 1.0);
        const CPoint points[] = {a, peak, e};
        dc.DrawPolyline(points, 3);
        dc.RestorePen();
        break;
    }
    case PUSHBAR: {
        const int t = std::max(1, dc.Scale(linethickness));
        const int width = std::max(e.x - a.x, dc.Scale(20));
        dc.FillSolidRect(CRect(a.x, a.y - t / 2, a.x + width, a.y - t / 2 + t), _color);
        break;
    }
    default:
        break;
    }
    if (shape == SIMPLELINE && (start != NORMALEND || end != NORMALEND)) {
        const double dx = e.x - a.x, dy = e.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length != 0)
            DrawEnds(dc, a, e, dx, dy, length);
    }
    DrawMarks(dc, origin, a, e);
}

void LineBase::DrawMarks(XDC& dc, CPoint origin, CPoint a, CPoint e) const
{
    if ((_state & kSelected) && !dc._printing) {
        for (const CPoint& p : {a, e})
            dc.InvertRect(CRect(p.x - 3, p.y - 3, p.x + 4, p.y + 4));
    }
    if (DebugSwitches::_bbslur)
        dc.DrawDottedFrameScaled(CRect(_box.left + origin.x, _box.top + origin.y, _box.right + origin.x,
                                       _box.bottom + origin.y),
                                 kRed, 0);
    if (DebugSwitches::_symbolanchor || (_state & (kSelected | kPicked))) {
        const Pen pen(kAnchorLineColor, 1);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(origin.x, origin.y, origin.x + _a.x, origin.y + _a.y);
        dc.RestorePen();
    }
}

void LineBase::DrawEnds(XDC& dc, CPoint a, CPoint e, double dx, double dy, double length,
                        std::optional<CPoint> startNeighbour, std::optional<CPoint> endNeighbour)
{
    if (length == 0)
        return;
    const Pen pen(_color, dc.Scale(linethickness));
    const Brush brush(_color);
    dc.SelectPen(&pen);
    dc.SelectBrush(&brush);
    const double scale = dc.GetScale() * StaffScale();
    auto direction = [](CPoint from, CPoint to, double fx, double fy) {
        const double x = to.x - from.x, y = to.y - from.y;
        const double l = std::hypot(x, y);
        return l > 0 ? std::pair<double, double>(x / l, y / l) : std::pair<double, double>(fx, fy);
    };
    const auto [sx, sy] = direction(a, startNeighbour.value_or(e), dx / length, dy / length);
    const auto [ex, ey] = direction(e, endNeighbour.value_or(a), -dx / length, -dy / length);
    const struct {
        uint8_t mark;
        uint8_t size;
        CPoint tip;
        double ux, uy;
    } ends[] = {{start, startpar, a, sx, sy}, {end, endpar, e, ex, ey}};
    for (const auto& end : ends) {
        const EndMarkShape m = MakeEndMark(end.mark, end.size, end.tip, end.ux, end.uy, scale);
        switch (m.kind) {
        case EndMarkShape::kCircle:
            dc.DrawEllipse(end.tip.x - m.radius, end.tip.y - m.radius, end.tip.x + m.radius, end.tip.y + m.radius);
            break;
        case EndMarkShape::kSegment:
            dc.DrawLine(m.points[0].x, m.points[0].y, m.points[1].x, m.points[1].y);
            break;
        case EndMarkShape::kPolyline:
            dc.DrawPolyline(m.points.data(), static_cast<int>(m.points.size()));
            break;
        case EndMarkShape::kPolygon:
            dc.DrawPolygon(m.points.data(), static_cast<int>(m.points.size()));
            break;
        case EndMarkShape::kNone:
            break;
        }
    }
    dc.RestoreObjects();
}

void LineBase::Normalize()
{
    CRect r(std::min(_a.x, _e.x), std::min(_a.y, _e.y), std::max(_a.x, _e.x), std::max(_a.y, _e.y));
    if (shape == BEAMLINE)
        r.bottom += (3 * parm - 1) * linethickness / 2;
    if (shape == ANGLE) {
        const CPoint peak = AnglePeak(_a, _e, 1.0);
        r = CRect(std::min<int>(r.left, peak.x), std::min<int>(r.top, peak.y), std::max<int>(r.right, peak.x),
                  std::max<int>(r.bottom, peak.y));
    }
    _box = CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

void LineBase::EnsureMinSize()
{
    const int w = std::abs(_e.x - _a.x), h = std::abs(_e.y - _a.y);
    if (h > w || constraint == VERTIKAL) {
        if (h < kMinSize) {
            if (_e.y < _a.y)
                _a.y = _e.y + kMinSize;
            else
                _e.y = _a.y + kMinSize;
        }
    } else if (w < kMinSize) {
        if (_e.x < _a.x)
            _a.x = _e.x + kMinSize;
        else
            _e.x = _a.x + kMinSize;
    }
    Normalize();
}

bool LineBase::HitTest(const ShapeClick& click, CPoint p) const
{
    return PointInNormRectTol(_box, p, click.tolerance) &&
           LineHit(_a.x, _a.y, _e.x, _e.y, p.x, p.y, click.tolerance);
}

ShapeTool LineBase::MakeTool(IMoveable* holder, const ShapeClick& click, int handle)
{
    if (click.rightButton)
        return CreatePopupTool(holder);
    ShapeTool tool;
    tool.kind = ShapeTool::kMove;
    tool.handle = handle;
    tool.from = _a;
    tool.holder = holder;
    tool.shape = this;
    return tool;
}

ShapeTool LineBase::CreatePopupTool(IMoveable* holder)
{
    ShapeTool tool;
    tool.kind = ShapeTool::kPopup;
    tool.holder = holder;
    tool.shape = this;
    return tool;
}

ShapeTool LineBase::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    const int t = click.tolerance;
    if (!PointInNormRectTol(_box, p, t))
        return {};
    if (shape == BEAMLINE) {
        const int w = linethickness * (3 * parm - 1) / 2;
        auto below = [&](CPoint q) { return std::abs(p.x - q.x) <= t && p.y >= q.y - t && p.y <= q.y + w + t; };
        if (below(_e))
            return MakeTool(holder, click, kEndHandle);
        if (below(_a))
            return MakeTool(holder, click, kStartHandle);
        if (_a.x == _e.x) {
            if (LineHit(_a.x, _a.y, _e.x, _e.y, p.x, p.y, t))
                return MakeTool(holder, click, kMoveHandle);
            return {};
        }
        // The band of height w under the line.
        const double f = static_cast<double>(p.x - _a.x) / (_e.x - _a.x);
        if (f >= 0 && f <= 1) {
            const double y = _a.y + f * (_e.y - _a.y);
            if (p.y >= y - t && p.y <= y + w + t)
                return MakeTool(holder, click, kMoveHandle);
        }
        return {};
    }
    if (shape == ANGLE) {
        if (std::abs(p.x - _a.x) <= t && std::abs(p.y - _a.y) <= t)
            return MakeTool(holder, click, kStartHandle);
        if (std::abs(p.x - _e.x) <= t && std::abs(p.y - _e.y) <= t)
            return MakeTool(holder, click, kEndHandle);
        const CPoint peak = AnglePeak(_a, _e, 1.0);
        if (LineHit(_a.x, _a.y, peak.x, peak.y, p.x, p.y, t) || LineHit(peak.x, peak.y, _e.x, _e.y, p.x, p.y, t))
            return MakeTool(holder, click, kMoveHandle);
        return {};
    }
    if (!LineHit(_a.x, _a.y, _e.x, _e.y, p.x, p.y, t))
        return {};
    int z = t;
    if (shape == SIMPLELINE && parm != 0) {
        z = _dash + _gap * _dashMargin / 100;
        if (_dashScaled)
            z = LineBaseRoundHalfAway(z * StaffScale());
    }
    if (std::abs(p.x - _a.x) <= 2 * z && std::abs(p.y - _a.y) <= 2 * z)
        return MakeTool(holder, click, kStartHandle);
    if (std::abs(p.x - _e.x) <= 2 * z && std::abs(p.y - _e.y) <= 2 * z)
        return MakeTool(holder, click, kEndHandle);
    return MakeTool(holder, click, kMoveHandle);
}

void LineBase::MoveEnd(CPoint& p, const CPoint& other, int x, int y) const
{
    if (constraint == HORIZONTAL)
        p.x = x;
    else if (constraint == VERTIKAL)
        p.y = y;
    else
        p = CPoint(x, y);
    if (TheUi().IsCtrlDown()) {
        const int h = std::abs(p.x - other.x), v = std::abs(p.y - other.y);
        if (h * 5 < v)
            p.x = other.x;
        else if (v * 5 < h)
            p.y = other.y;
    }
}

void LineBase::DragHandle(int x, int y, int handle)
{
    switch (handle) {
    case kMoveHandle: {
        const int dx = x - _a.x, dy = y - _a.y;
        _a = CPoint(x, y);
        _e = CPoint(_e.x + dx, _e.y + dy);
        break;
    }
    case kStartHandle:
        MoveEnd(_a, _e, x, y);
        break;
    case kEndHandle:
        MoveEnd(_e, _a, x, y);
        break;
    case kYHandle: {
        const int dy = y - _a.y;
        _a.y += dy;
        _e.y += dy;
        break;
    }
    default:
        break;
    }
    const int space = StaffSpace();
    if (shape == STAFFLINES && std::abs(_a.y) < 2 * space) {
        _a.y = 0;
        _e.y = 0;
    }
    if (shape == BARLINE) {
        for (int* py : {&_a.y, &_e.y}) {
            if (std::abs(*py) < space)
                *py = 0;
            else if (std::abs(*py + 8 * space) < space)
                *py = -8 * space;
        }
    }
    Normalize();
}

void LineBase::OnKey(int key)
{
    if (key == 'C') {
        uint32_t color = _color;
        if (s_chooseColor && s_chooseColor(color))
            _color = color;
        return;
    }
    if (key == 'B') {
        _color = 0;
        return;
    }
    if (key == 'E' && shape == SIMPLELINE) {
        const int next = parm + 1;
        SetDashStyle(next >= TheDashStyleTable().Count() || next < 1 ? 1 : next);
        return;
    }
    switch (shape) {
    case SIMPLELINE:
        if (key == 'Q')
            start = static_cast<uint8_t>((start + 1) % 9);
        else if (key == 'W')
            end = static_cast<uint8_t>((end + 1) % 9);
        else if (key == 'A')
            startpar = static_cast<uint8_t>((startpar + 1) % 3);
        else if (key == 'S')
            endpar = static_cast<uint8_t>((endpar + 1) % 3);
        break;
    case BEAMLINE:
        if (key >= '1' && key <= '5')
            parm = static_cast<int8_t>(key - '0');
        else if (key == 'Q')
            parm = static_cast<int8_t>(parm >= 5 || parm < 1 ? 1 : parm + 1);
        break;
    case BARLINE:
        if (key >= '1' && key <= '9')
            parm = static_cast<int8_t>(key - '1');
        else if (key == 'Q')
            parm = static_cast<int8_t>(parm >= 22 || parm < 0 ? 0 : parm + 1);
        break;
    case ANGLE:
        if (key == ' ')
            parm = static_cast<int8_t>(-parm);
        else if (key == 'Q' && std::abs(parm) < 120)
            parm = static_cast<int8_t>(parm < 0 ? parm - 2 : parm + 2);
        else if (key == 'W' && std::abs(parm) >= 3)
            parm = static_cast<int8_t>(parm < 0 ? parm + 2 : parm - 2);
        break;
    default:
        break;
    }
    Normalize();
}

void LineBase::AddParameters(ParTab& table)
{
    table.AddNamedUChar("shape", &shape, &KindNames());
    table.AddChar("parm", reinterpret_cast<char*>(&parm));
    table.AddColor("linecolor", &_color);
    table.AddShort("linethickness", &linethickness);
    table.AddNamedUChar("constraint", &constraint, &ConstraintNames());
    table.AddNamedUChar("start", &start, &EndMarkNames());
    table.AddNamedUChar("end", &end, &EndMarkNames());
    table.AddChar("startpar", reinterpret_cast<char*>(&startpar));
    table.AddChar("endpar", reinterpret_cast<char*>(&endpar));
}

std::unique_ptr<ParTab> LineBase::GetParameters()
{
    auto table = std::make_unique<ParTab>();
    AddParameters(*table);
    return table;
}

void LineBase::Serialize(BinaryStream& s)
{
    ShapeBase::Serialize(s);
    s.Serialize(_color);
    s.Serialize(_lineFlag);
    s.Serialize(shape);
    s.Serialize(parm);
    s.Serialize(end);
    s.Serialize(endpar);
    s.Serialize(start);
    s.Serialize(startpar);
    s.Serialize(linethickness);
    s.Serialize(constraint);
    if (s.Since(115)) {
        s.Serialize(_dash);
        s.Serialize(_gap);
        s.Serialize(_dashMargin);
        s.Serialize(_dashScaled);
    } else {
        SetDashStyle(parm);
    }
    unsigned char reserved[4] = {0, 0, 0, 0};
    s.SerializeBytes(reserved, 4);
}

void LineBase::Dump() const
{
    Trace("Line: pos  = %d %d .. %d %d\n", _a.x, _a.y, _e.x, _e.y);
    Trace("      pos1 = %d %d .. %d %d\n", _a1.x, _a1.y, _e1.x, _e1.y);
    const_cast<LineBase*>(this)->GetParameters()->Dump();
}
