// TieEdit.cpp: drawing ties, finding the tie under the mouse, dragging them, their keys and the group's dump.
#include "notation/TieGroup.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "voices/Event.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kInactiveColor = RGB(180, 180, 150);
constexpr COLORREF kHiddenColor = RGB(255, 160, 120);

}  // namespace

void Tie::Draw(XDC& dc, int dx, int dy, int maxThickness, uint32_t color, int penWidth) const
{
    CPoint p[4];
    p[0] = CPoint(dx + dc.Scale(_xStart), dy + dc.Scale(_y));
    p[3] = CPoint(dx + dc.Scale(_xEnd), dy + dc.Scale(_y));
    const int inset = dc.Scale(_inset);
    const int height = _dy < 0 ? -dc.Scale(-_dy) : dc.Scale(_dy);
    p[1] = CPoint(p[0].x + inset, p[0].y + height);
    p[2] = CPoint(p[3].x - inset, p[3].y + height);
    if (_tieFlags & kDotted) {
        const int step = std::max(1, dc.Scale(10));
        const int steps = std::max(1, (p[3].x - p[0].x) / step);
        std::vector<CPoint> curve;
        SubdivideBezier(std::vector<CPoint>(p, p + 4), curve, steps);
        const int apart = dc.Scale(90);
        const int radius = dc.Scale(14);
        std::vector<CPoint> dots;
        for (const CPoint& c : curve) {
            if (!dots.empty()) {
                const int64_t ddx = c.x - dots.back().x;
                const int64_t ddy = c.y - dots.back().y;
                if (ddx * ddx + ddy * ddy <= static_cast<int64_t>(apart) * apart)
                    continue;
            }
            dots.push_back(c);
        }
        if (radius < 1) {
            for (const CPoint& d : dots)
                dc.SetPixel(d.x, d.y, RGB(0, 0, 0));
            return;
        }
        dc.SelectPen(StockPen(NULL_PEN));
        dc.SelectBrush(StockBrush(BLACK_BRUSH));
        for (const CPoint& d : dots)
            dc.DrawEllipse(d.x - radius, d.y - radius, d.x + radius, d.y + radius);
        dc.RestoreBrush();
        dc.RestorePen();
        return;
    }
    const int w = std::abs(height);
    const int thickness = w < 2 * maxThickness ? w / 2 : maxThickness;
    const Pen pen(color, penWidth);
    dc.SelectPen(&pen);
    dc.DrawThickBezier(p, thickness);
    dc.RestorePen();
}

int Tie::HitTest(int x, int y, int r, CPoint& grabbed) const
{
    const CRect box(_xStart, std::min(_y, static_cast<int16_t>(_y + _dy)), _xEnd,
                    std::max(_y, static_cast<int16_t>(_y + _dy)));
    if (!PointInRectTol(box, CPoint(x, y), r))
        return kNoHit;
    if (PointNearPoint(_xStart, _y, x, y, r))
        return kTieStart;
    if (PointNearPoint(_xEnd, _y, x, y, r))
        return kTieEnd;
    CPoint p[4];
    GetCurve(p);
    const std::vector<CPoint> curve = BezierPoints(std::vector<CPoint>(p, p + 4), 8);
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        if (LineHit(curve[i].x, curve[i].y, curve[i + 1].x, curve[i + 1].y, x, y, r)) {
            if (i == 3) {
                grabbed = CPoint(_xStart, _y + _dy);
                return kHeight;
            }
            grabbed = p[0];
            return kWholeTie;
        }
    }
    return kNoHit;
}

void Tie::MoveTo(int x, int y, MoverSettings& settings)
{
    switch (settings.mode) {
    case kWholeTie: {
        const int d = x - _xStart;
        _dxa = static_cast<int16_t>(_dxa + d);
        _dxe = static_cast<int16_t>(_dxe + d);
        _xStart += d;
        _xEnd += d;
        _y = static_cast<int16_t>(y);
        break;
    }
    case kTieStart:
        _dxa = static_cast<int16_t>(_dxa + x - _xStart);
        _xStart = x;
        settings.changed |= 1;
        break;
    case kTieEnd:
        _dxe = static_cast<int16_t>(_dxe + x - _xEnd);
        _xEnd = x;
        settings.changed |= 1;
        break;
    case kHeight: {
        int height = (y - _dy - _y) * 3 / 4 + _dy;
        // A tie keeps the side it curves to.
        height = _dy < 1 ? std::min(height, -20) : std::max(height, 20);
        _dy = static_cast<int16_t>(height);
        break;
    }
    default:
        break;
    }
}

void Tie::OnDrop(MoverSettings& settings)
{
    _tieFlags |= kUserShaped;
    settings.changed |= 1;
}

void Tie::Flip()
{
    _tieFlags |= kForced;
    _tieFlags ^= kUp;
    _dy = _dyAuto;
}

void Tie::OnKey(int key, MoverSettings&)
{
    if (key == ' ')
        Flip();
    else if (key == 'D')
        _tieFlags ^= kDotted;
}

void TieGroup::Draw(XDC& dc, int dx, int colourMode)
{
    const Event* from = _fromEvent ? _fromEvent : _toEvent;
    const Event* to = _toEvent ? _toEvent : _fromEvent;
    const bool incomplete = !_fromEvent || !_toEvent;
    const bool hidden = incomplete ? (from && from->IsInvisible()) : (from->IsInvisible() && to->IsInvisible());
    if (hidden) {
        if (dc._printing)
            return;
        colourMode = 2;
    }
    const COLORREF color = colourMode == 1 ? kInactiveColor : colourMode == 2 ? kHiddenColor : RGB(0, 0, 0);
    // The staff's note font: the tie's greatest thickness and its pen.
    const int maxThickness = std::max(1, dc.Scale(Scale(20)));
    const int penWidth = std::max(1, dc.Scale(Scale(4)));
    // The heights are those of the staff the tie's note is drawn on.
    const Event* drawnBy = _fromEvent ? _fromEvent : _toEvent;
    const int staffY = StaffDrawY(drawnBy ? drawnBy->GetMasterStaff() : nullptr);
    const DrawingScope drawing(dc, DrawnKind::kTie, this);
    for (const Tie& t : _ties)
        t.Draw(dc, dx, staffY, maxThickness, color, penWidth);
}

int TieGroup::HitTest(int x, int y, int r, int& tie, CPoint& grabbed) const
{
    for (size_t i = 0; i < _ties.size(); ++i) {
        const int part = _ties[i].HitTest(x, y, r, grabbed);
        if (part != Tie::kNoHit) {
            tie = static_cast<int>(i);
            return part;
        }
    }
    return Tie::kNoHit;
}

void TieGroup::MoveTo(int x, int y, MoverSettings& settings)
{
    if (settings.index < 0 || static_cast<size_t>(settings.index) >= _ties.size())
        return;
    Tie& t = _ties[static_cast<size_t>(settings.index)];
    t.MoveTo(x, y, settings);
    if (settings.changed & 1)
        t.Relayout(GetScaleFactor());
    // The other part of a split group keeps the tie at the same height.
    if (_otherPart && static_cast<size_t>(settings.index) < _otherPart->_ties.size())
        _otherPart->_ties[static_cast<size_t>(settings.index)]._y = t._y;
}

void TieGroup::OnDrop(MoverSettings& settings)
{
    if (settings.index >= 0 && static_cast<size_t>(settings.index) < _ties.size())
        _ties[static_cast<size_t>(settings.index)].OnDrop(settings);
}

void TieGroup::OnKey(int key, MoverSettings& settings)
{
    const bool valid = settings.index >= 0 && static_cast<size_t>(settings.index) < _ties.size();
    switch (key) {
    case ' ':
        if (!valid)
            return;
        _ties[static_cast<size_t>(settings.index)].Flip();
        if (_fromEvent || _toEvent)
            CalcAnchors();
        _ties[static_cast<size_t>(settings.index)].Relayout(GetScaleFactor());
        settings.mode = 5;
        break;
    case 'D':
        if (valid)
            _ties[static_cast<size_t>(settings.index)]._tieFlags ^= Tie::kDotted;
        break;
    case 'Q':
        _dumpSwitch = !_dumpSwitch;
        break;
    case 112:   // F1
        _dumpSwitch = !_dumpSwitch;
        Dump();
        break;
    default:
        break;
    }
}

void TieGroup::Dump() const
{
    Trace("\n\n");
    if (_fromEvent)
        Trace("frombar %d,  xb=%d x=%d \n", _fromEvent->_ibar, 0, _fromEvent->GetX());
    if (_toEvent)
        Trace("tobar   %d\txb=%d x=%d \n", _toEvent->_ibar, 0, _toEvent->GetX());
    Trace(" 0x%x <~> 0x%x, flags=%2x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(_fromEvent)),
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(_toEvent)), _groupFlags);
    Trace("       dxa  dxe  dy   y    \n");
    for (const Tie& t : _ties) {
        Trace("total: %4d %4d %4d %4d \n", t._dxa, t._dxe, t._dy, t._y);
        Trace("auto : %4d %4d %4d %4d \n", t._dxaAuto, t._dxeAuto, t._dyAuto, t._yAuto);
        Trace("flags: %d\n", t._tieFlags);
    }
}
