// BeamDraw.cpp: drawing a beam's parts, its hit test, dragging its ends and its keys.
#include "notation/Beam.h"

#include "layout/xdc/GdiObject.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

constexpr COLORREF kHiddenBeamColor = RGB(255, 160, 120);

// x of an event's stem line: its line x with the shift and the user's move.
int LineX(const Event* e)
{
    return e->_xLine + e->_xShift + e->_dxUser;
}

bool IsWholeTremolo(const Event* e)
{
    const auto* n = dynamic_cast<const NoteEvent*>(e);
    return n && n->_tremoloKind == 2 && n->_noteValue._nominalValue == NVWhole;
}

// The ends [xl, xr] of a part from the stems' left and right edges.
void PartRange(const BeamPart& part, const std::vector<int>& left, const std::vector<int>& right, int partial,
               int stroke, int& xl, int& xr)
{
    const size_t from = part.fromStem;
    const size_t to = part.toStem;
    switch (part.kind) {
    case BeamPart::kPartialRight:
        xl = left[from];
        xr = xl + partial;
        break;
    case BeamPart::kPartialLeft:
        xr = right[from];
        xl = xr - partial;
        break;
    case BeamPart::kStroke: {
        const int g = std::min(partial, (left[to] - left[from]) / 4);
        xl = left[from] + g;
        xr = right[to] - g;
        break;
    }
    case BeamPart::kCentredStroke:
        xl = left[from] - stroke / 2;
        xr = xl + stroke;
        break;
    default:
        xl = left[from];
        xr = right[to];
        break;
    }
}

}  // namespace

void Beam::Draw(XDC& dc, int dx)
{
    if (_eventStems.empty() || _parts.empty())
        return;
    const Event* first = _eventStems.front().event;
    const Event* last = _eventStems.back().event;
    COLORREF color = first->_color;
    if (first->IsInvisible() && last->IsInvisible()) {
        if (dc._printing)
            return;
        color = kHiddenBeamColor;
    }
    const BeamMetrics m = GetMetrics();
    const bool whole = IsWholeTremolo(first);
    std::vector<int> left;
    std::vector<int> right;
    for (const BeamStem& stem : _eventStems) {
        const Event* e = stem.event;
        if (whole) {
            left.push_back(dx + dc.Scale(LineX(e) + e->GetCenterX()));
            right.push_back(left.back());
        } else {
            left.push_back(dx + dc.Scale(LineX(e) + e->GetStemOffsetLeft()));
            right.push_back(dx + dc.Scale(LineX(e) + e->GetStemOffsetRight()));
        }
    }
    // The heights are measured in the voice's own staff (an event drawn on another staff adds
    // the distance between the two), so that staff places them, wherever the first event is drawn.
    const int staffY = StaffDrawY(_pVoice ? _pVoice->GetMasterStaff() : first->GetMasterStaff());
    const int y0 = staffY + dc.Scale(_ya);
    const int y1 = staffY + dc.Scale(_ye);
    const int distance = dc.Scale(m.Distance());
    const int thickness = std::max(1, dc.Scale(m.thickness));
    const int partial = dc.Scale(m.partial);
    const int stroke = dc.Scale(m.stroke);
    const int left0 = left.front();
    const int leftLast = left.back();
    const int direction = first->_stemUp ? 1 : -1;
    const std::vector<int> strokeShift = CentredStrokeShifts(dc, staffY, left, distance, thickness, direction);
    const Pen pen(color, 0);
    dc.SelectPen(&pen);
    for (const BeamPart& part : _parts) {
        const int shift = part.kind == BeamPart::kCentredStroke ? strokeShift[part.fromStem] : 0;
        const int ys = y0 + ((_userFlags & kFanOpen) ? 0 : part.level * distance) + shift;
        const int ye = y1 + ((_userFlags & kFanClose) ? 0 : part.level * distance) + shift;
        int xl = 0;
        int xr = 0;
        PartRange(part, left, right, partial, stroke, xl, xr);
        auto yAt = [&](int x) { return leftLast == left0 ? ys : ys + (x - left0) * (ye - ys) / (leftLast - left0); };
        dc.DrawWedge(xl, yAt(xl), xr, yAt(xr), thickness, direction, color);
    }
    dc.RestorePen();
}

// The strokes of a tremolo on a beamed stem are written at the beam's next levels; drawn there
// they would read as more beams. They move along the stem towards the heads, into the middle of
// its free length between the beam and the heads, as on a lone stem, never nearer the heads
// than half a beam distance. A stem too short for that keeps them where they were written.
std::vector<int> Beam::CentredStrokeShifts(XDC& dc, int staffY, const std::vector<int>& left, int distance,
                                           int thickness, int direction) const
{
    const size_t n = _eventStems.size();
    std::vector<int> shift(n, 0);
    std::vector<int> nearest(n, 0);
    std::vector<int> farthest(n, 0);
    for (const BeamPart& part : _parts) {
        if (part.kind != BeamPart::kCentredStroke || part.fromStem >= n || part.level == 0)
            continue;
        const int level = std::abs(part.level);
        int& a = nearest[part.fromStem];
        a = a == 0 ? level : std::min(a, level);
        farthest[part.fromStem] = std::max(farthest[part.fromStem], level);
    }
    const int left0 = left.front();
    const int leftLast = left.back();
    const int y0 = staffY + dc.Scale(_ya);
    const int y1 = staffY + dc.Scale(_ye);
    // The top of the part drawn at `level` at the stem `s`, as the loop in Draw draws it.
    const auto partTop = [&](size_t s, int level) {
        const int ys = y0 + ((_userFlags & kFanOpen) ? 0 : level * distance);
        const int ye = y1 + ((_userFlags & kFanClose) ? 0 : level * distance);
        const int x = left[s];
        const int y = leftLast == left0 ? ys : ys + (x - left0) * (ye - ys) / (leftLast - left0);
        return direction < 0 ? y - thickness : y;
    };
    for (size_t s = 0; s < n; ++s) {
        if (nearest[s] == 0)
            continue;
        const Event* e = _eventStems[s].event;
        if (e->_extern != 0)
            continue;
        const bool up = e->_stemUp != 0;
        const int sign = up ? 1 : -1;
        const int half = e->ToStaffUnits(1);
        const int heads = staffY + dc.Scale(up ? -LineToY(e, e->GetTopLine()) - half : -LineToY(e, e->GetBottomLine()) + half);
        const int gap = distance / 2;
        if (up) {
            const int top = partTop(s, sign * nearest[s]);
            const int height = partTop(s, sign * farthest[s]) + thickness - top;
            const int beam = partTop(s, sign * (nearest[s] - 1)) + thickness;
            const int middle = (beam + heads) / 2 - height / 2;
            shift[s] = std::max(0, std::min(middle, heads - gap - height) - top);
        } else {
            const int bottom = partTop(s, sign * nearest[s]) + thickness;
            const int height = bottom - partTop(s, sign * farthest[s]);
            const int beam = partTop(s, sign * (nearest[s] - 1));
            const int middle = (beam + heads) / 2 + height / 2;
            shift[s] = std::min(0, std::max(middle, heads + gap + height) - bottom);
        }
    }
    return shift;
}

int Beam::HitMode(int x, int y, int t) const
{
    if (_eventStems.empty())
        return 0;
    const int x1 = _eventStems.front().event->GetX();
    const int x2 = _eventStems.back().event->GetX();
    if (x < x1 - t || x > x2 + t)
        return 0;
    const int h = GetBlockHeight(false);
    if (VerticalSegmentHit(x1, std::min(_ya, _ya + h), std::max(_ya, _ya + h), x, y, t))
        return 1;
    if (VerticalSegmentHit(x2, std::min(_ye, _ye + h), std::max(_ye, _ye + h), x, y, t))
        return 2;
    const BeamMetrics m = GetMetrics();
    const int d = m.Distance();
    if (!BeamBandContains(_ye, _ya, t, y, d * _minLevel, d * _maxLevel))
        return 0;
    // Parallelograms of height h from the beam line (upward when h is negative).
    auto band = [&](int ax, int ay, int bx, int by) {
        return h >= 0 ? BandHit(ax, ay, bx, by, h, x, y, t) : BandHit(ax, ay + h, bx, by + h, -h, x, y, t);
    };
    bool hit = band(x1, _ya, x2, _ye);
    if (!hit) {
        std::vector<int> edges;
        for (const BeamStem& stem : _eventStems)
            edges.push_back(IsWholeTremolo(_eventStems.front().event) ? stem.event->GetCenterX() : stem.event->GetX());
        for (size_t i = 1; i < _parts.size() && !hit; ++i) {
            const BeamPart& part = _parts[i];
            const int ys = _ya + ((_userFlags & kFanOpen) ? 0 : part.level * d);
            const int ye = _ye + ((_userFlags & kFanClose) ? 0 : part.level * d);
            int xl = 0;
            int xr = 0;
            PartRange(part, edges, edges, m.partial, m.stroke, xl, xr);
            auto yAt = [&](int px) { return x2 == x1 ? ys : ys + (px - x1) * (ye - ys) / (x2 - x1); };
            hit = band(xl, yAt(xl), xr, yAt(xr));
        }
    }
    if (!hit)
        return 0;
    const bool nearStart = std::abs(x - x1) <= t;
    const bool nearEnd = std::abs(x - x2) <= t;
    if (nearStart)
        return 1;
    return nearEnd ? 2 : 3;
}

void Beam::MoveTo(int, int y, MoverSettings& settings)
{
    const bool shift = TheUi().IsShiftDown();
    const bool ctrl = TheUi().IsCtrlDown();
    switch (settings.mode) {
    case 1:
        if (shift)
            _ye += y - _ya;
        _ya = y;
        if (ctrl)
            _ya = _ye;
        break;
    case 2:
        if (shift)
            _ya += y - _ye;
        _ye = y;
        if (ctrl)
            _ye = _ya;
        break;
    case 3:
        _ye += y - _ya;
        _ya = y;
        if (ctrl)
            _ye = _ya;
        break;
    default:
        return;
    }
    const bool flipped = CheckStemDirections(true);
    FitStemsToBeam();
    MarkEnds();
    if (flipped)
        settings.flags |= 1;
}

void Beam::OnDrop(MoverSettings& settings)
{
    if (settings.flags & 1) {
        const int block = GetBlockHeight(true);
        _ya -= block;
        _ye -= block;
        _locSetting = USER;
        int sum = 0;
        for (const BeamStem& stem : _eventStems)
            sum += stem.event->_stemUp ? 1 : -1;
        const int n = GetStemCount();
        SetLocation(sum == n ? ABOVE : sum == -n ? BELOW : BETWEEN);
        const int ya = _ya;
        const int ye = _ye;
        _ya = _yaAuto;
        _ye = _yeAuto;
        DumpCoordinates();
        Update();
        DumpCoordinates();
        _ya = ya;
        _ye = ye;
        FitStemsToBeam();
    }
    _userFlags |= kUserHeights;
}

void Beam::OnKey(int key, MoverSettings&)
{
    if (key == 65) {   // "A": a horizontal beam
        _ya = _ye = (_ya + _ye) / 2;
    } else if (key == 89) {   // "Y": no fan, open, close
        if (_userFlags & kFanOpen)
            _userFlags = static_cast<uint8_t>((_userFlags & ~kFanOpen) | kFanClose);
        else if (_userFlags & kFanClose)
            _userFlags &= static_cast<uint8_t>(~kFanClose);
        else
            _userFlags |= kFanOpen;
    }
}
