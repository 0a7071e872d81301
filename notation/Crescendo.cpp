// Crescendo.cpp: hairpin wedges: automatic place, user offsets, Oxel Cresc/Dim, record, keys.
#include "notation/Crescendo.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "notation/MovedEnds.h"
#include "notation/MoverSettings.h"
#include "core/diag/Trace.h"
#include "platform/UiServices.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>

Crescendo::Crescendo(Voice* voice, Event* from, Event* to, int direction, bool above)
    : SpannedObject(voice, from, to), _direction(static_cast<uint8_t>(direction)), _above(above)
{
    _opening = static_cast<int16_t>(DefaultOpening());
}

Crescendo::Crescendo(Voice* voice, int direction) : SpannedObject(voice), _direction(static_cast<uint8_t>(direction))
{
    _opening = static_cast<int16_t>(DefaultOpening());
}

Crescendo::Crescendo(const Crescendo& other)
    : SpannedObject(other), _autoStart(other._autoStart), _autoEnd(other._autoEnd), _start(other._start),
      _end(other._end), _startLineX(other._startLineX), _endLineX(other._endLineX), _opening(other._opening),
      _direction(other._direction), _above(other._above), _flags(other._flags)
{
}

Crescendo::~Crescendo()
{
    TheAutoPlacement().Forget(this);
}

WedgePlacement Crescendo::Placed() const
{
    return TheAutoPlacement().Wedge(*this);
}

int Crescendo::DefaultOpening() const
{
    // 1.18 staff spaces whatever the staff's size: a fixed 1.18 mm opens a hairpin on a
    // 7 mm staff by two thirds of a space, so that a long one prints as a flat double line.
    return Round(118 * GetSizeFactor());
}

SpannedObject* Crescendo::TakeStart(SpannedObject* other)
{
    if (auto* c = dynamic_cast<Crescendo*>(other))
        _start = CPoint(_autoStart.x + c->_start.x - c->_autoStart.x, _autoStart.y + c->_start.y - c->_autoStart.y);
    return SpannedObject::TakeStart(other);
}

SpannedObject* Crescendo::TakeEnd(SpannedObject* other)
{
    if (auto* c = dynamic_cast<Crescendo*>(other))
        _end = CPoint(_autoEnd.x + c->_end.x - c->_autoEnd.x, _autoEnd.y + c->_end.y - c->_autoEnd.y);
    return SpannedObject::TakeEnd(other);
}

int Crescendo::StartHalf(bool drawing) const
{
    const bool tip = _direction == kCrescendo;
    if (tip) {
        if (drawing && (_flags & kOpenTip))
            return _opening / 4;
        if (_barfrom != -1)
            return drawing ? _opening / 3 : _opening / 8;
        return 0;
    }
    if (_barfrom != -1)
        return drawing ? _opening / 3 : _opening / 8;
    return _opening / 2;
}

int Crescendo::EndHalf(bool drawing) const
{
    const bool tip = _direction == kDiminuendo;
    if (tip) {
        if (drawing && (_flags & kOpenTip))
            return _opening / 4;
        if (_barto != -1)
            return drawing ? _opening / 3 : _opening / 8;
        return 0;
    }
    if (_barto != -1)
        return drawing ? _opening / 3 : _opening / 8;
    return _opening / 2;
}

void Crescendo::UpdateLineX(int xStartBar, int xEndBar)
{
    _startLineX = _from && _barfrom == -1 ? _from->GetX() : xStartBar;
    _endLineX = _to && _barto == -1 ? _to->GetX() : xEndBar;
}

void Crescendo::CalcAutoPosition(int xStartBar, int xEndBar)
{
    Event* first = nullptr;
    Event* last = nullptr;
    if (_pVoice)
        GetEventRange(*_pVoice, first, last);
    else {
        first = _barfrom == -1 ? _from : nullptr;
        last = _barto == -1 ? _to : nullptr;
    }
    if (!first || !last) {
        _startLineX = _autoStart.x = xStartBar;
        _endLineX = _autoEnd.x = xEndBar;
        _autoStart.y = _autoEnd.y = StaffObject::Scale(120);
        return;
    }
    int y = 0;
    for (const Event* e = first; e; e = e->_next) {
        y = _above ? std::min(y, static_cast<int>(e->_yTop)) : std::max(y, static_cast<int>(e->_yBot));
        if (e == last)
            break;
    }
    y = _above ? y - StaffObject::Scale(120) : y + StaffObject::Scale(120);
    _autoStart.y = _autoEnd.y = y;
    _startLineX = _autoStart.x = _barfrom == -1 ? first->GetX() : xStartBar;
    if (_barto != -1) {
        _endLineX = _autoEnd.x = xEndBar;
    } else {
        _endLineX = last->GetX();
        _autoEnd.x = _endLineX + last->GetFullRightWidth();
        if (_barfrom == -1 && _from == _to)
            _autoEnd.x = _autoStart.x + StaffObject::Scale(400);
    }
}

void Crescendo::Layout(int xStartBar, int xEndBar)
{
    if (_posMode & kFromBinary) {
        _posMode &= static_cast<uint8_t>(~kFromBinary);
        if (_posMode & kAbsolute) {
            UpdateLineX(xStartBar, xEndBar);
            _autoStart = _autoEnd = CPoint();
        } else {
            CalcAutoPosition(xStartBar, xEndBar);
        }
        _start.x += _startLineX;
        _end.x += _endLineX;
    } else if (_posMode & kFromOxel) {
        _posMode &= static_cast<uint8_t>(~kFromOxel);
        if (_posMode & kAbsolute) {
            UpdateLineX(xStartBar, xEndBar);
            _start.x += _startLineX;
            _end.x += _endLineX;
            _autoStart = _autoEnd = CPoint();
        } else {
            CalcAutoPosition(xStartBar, xEndBar);
            _start = CPoint(_start.x + _autoStart.x, _start.y + _autoStart.y);
            _end = CPoint(_end.x + _autoEnd.x, _end.y + _autoEnd.y);
        }
    } else if (_posMode & kAbsolute) {
        _start.x -= _startLineX;
        _end.x -= _endLineX;
        UpdateLineX(xStartBar, xEndBar);
        _start.x += _startLineX;
        _end.x += _endLineX;
    } else {
        KeepOffsetsFromAutoEnds(_start, _end, _autoStart, _autoEnd, [&] { CalcAutoPosition(xStartBar, xEndBar); });
    }
    UpdateBounds();
}

void Crescendo::UpdateBounds()
{
    const int a = StartHalf(false);
    const int e = EndHalf(false);
    const WedgePlacement placed = Placed();
    const int s = placed.shiftY;
    _rect = CRect(_start.x + placed.trimStart, std::min(_start.y - a, _end.y - e) + s, _end.x - placed.trimEnd,
                  std::max(_start.y + a, _end.y + e) + s);
}

void Crescendo::Draw(XDC& dc, int dx)
{
    const DrawingScope drawing(dc, DrawnKind::kHairpin, this);
    const WedgePlacement placed = Placed();
    const int xs = dx + dc.Scale(_start.x + placed.trimStart);
    const int xe = dx + dc.Scale(_end.x - placed.trimEnd);
    const int staffY = StaffDrawY(GetMasterStaff());
    const int ys = staffY + dc.Scale(_start.y + placed.shiftY);
    const int ye = staffY + dc.Scale(_end.y + placed.shiftY);
    const int a = dc.Scale(StartHalf(true));
    const int e = dc.Scale(EndHalf(true));
    // The line width and default colour of the staff's music font at the wedge's note size.
    const StaffFont font = StaffFont::ForStaff(GetMasterStaff(), _noteSize);
    const Pen pen(_color ? _color : font.defaultColor, std::max(dc.Scale(font.lineWidth), 1));
    dc.SelectPen(&pen);
    dc.DrawLine(xs, ys - a, xe, ye - e);
    dc.DrawLine(xs, ys + a, xe, ye + e);
    dc.RestorePen();
    DrawSpanExtras(dc, dx, xs, ys, xe, ye);
    if (AppSettings::_showHairCross && IsHighlighted()) {
        const Pen cross(RGB(255, 180, 50), 1, PS_DOT);
        dc.SelectPen(&cross);
        dc.DrawLine(xe, 0, xe, ye + 800);
        dc.DrawLine(0, ys, xs + 800, ys);
        dc.DrawLine(xs, 0, xs, ys + 800);
        dc.RestorePen();
    }
}

void Crescendo::WriteTextOpen(std::string& out, OxelWriter& writer)
{
    writer._openSpans.push_back(this);
    out += _direction == kCrescendo ? "Cresc" : "Dim";
    const bool absolute = (_posMode & kAbsolute) != 0;
    int d = _start.x - _autoStart.x;
    int e = _end.x - _autoEnd.x;
    int f = _start.y - _autoStart.y;
    int g = _end.y - _autoEnd.y;
    if (!d && !e && !f && !g && !absolute && _opening == DefaultOpening() && !(_flags & kOpenTip) && !_color) {
        out += " ";
        return;
    }
    out += "{";
    std::string prefix = " d";
    if (absolute) {
        d = _start.x - _startLineX;
        e = _end.x - _endLineX;
        f = _start.y;
        g = _end.y;
        prefix = " ";
    }
    d = Unscale(d);
    e = Unscale(e);
    f = -Unscale(f);
    g = -Unscale(g);
    if (d == 0 && e != 0)
        out += prefix + "xe=" + std::to_string(e);
    else if (d == e && d != 0)
        out += prefix + "x=" + std::to_string(d);
    else if (d != e && d != 0) {
        out += prefix + "xa=" + std::to_string(d);
        if (e != 0)
            out += prefix + "xe=" + std::to_string(e);
    }
    if (f != 0 && f == g) {
        out += prefix + "y=" + std::to_string(f);
    } else {
        if (f != 0)
            out += prefix + "ya=" + std::to_string(f);
        if (g != 0)
            out += prefix + "ye=" + std::to_string(g);
    }
    if (_opening != DefaultOpening())
        out += " w=" + std::to_string(Unscale(_opening));
    if (_flags & kOpenTip)
        out += " open=1";
    if (_color)
        out += " color=(" + std::to_string(_color & 0xff) + "," + std::to_string((_color >> 8) & 0xff) + "," +
               std::to_string((_color >> 16) & 0xff) + ")";
    out += "} ";
}

void Crescendo::WriteTextClose(std::string& out, OxelWriter& writer)
{
    auto& open = writer._openSpans;
    auto it = std::find(open.rbegin(), open.rend(), static_cast<const void*>(this));
    if (it == open.rend())
        return;
    const int n = static_cast<int>(it - open.rbegin());
    open.erase(std::next(it).base());
    out += _direction == kDiminuendo ? "EndDim" : "EndCresc";
    out += n > 0 ? "{" + std::to_string(n) + "}" : " ";
}

void Crescendo::Serialize(BinaryStream& s)
{
    if (s._writing || s._version > 115)
        s.Serialize(_color);
    s.Serialize(_opening);
    s.Serialize(_direction);
    s.Serialize(_above);
    s.Serialize(_start.y);
    s.Serialize(_end.y);
    s.Serialize(_flags);
}

void Crescendo::SerializeTyped(BinaryStream& s)
{
    int32_t kind = SpannedObject::kCrescendo;
    s.Serialize(kind);
    SpannedObject::Serialize(s);
    Serialize(s);
    int32_t xs = _start.x - _startLineX;
    int32_t xe = _end.x - _endLineX;
    s.Serialize(xs);
    s.Serialize(xe);
}

void Crescendo::DeserializeTyped(BinaryStream& s)
{
    SpannedObject::Serialize(s);
    Serialize(s);
    s.Serialize(_start.x);
    s.Serialize(_end.x);
    _posMode |= kFromBinary;
}

void Crescendo::Scale(double factor)
{
    _start.y = Round(_start.y * factor);
    _end.y = Round(_end.y * factor);
    _autoStart.y = Round(_autoStart.y * factor);
    _autoEnd.y = Round(_autoEnd.y * factor);
}

void Crescendo::ResetPosition()
{
    _start = _autoStart;
    _end = _autoEnd;
}

int Crescendo::Flip()
{
    _direction = _direction == kCrescendo ? kDiminuendo : kCrescendo;
    return _direction;
}

void Crescendo::OnKey(int key, MoverSettings&)
{
    switch (key) {
    case ' ': Flip(); break;
    case 'A': _flags ^= kOpenTip; break;
    case 'C':
        if (std::getenv("TAVRIN_EXTENDED_FUNCTIONS"))
            _color = RGB(0, 220, 0);
        break;
    case 'Q': _opening = static_cast<int16_t>(Round(_opening * 1.2)); break;
    case 'W': _opening = static_cast<int16_t>(Round(_opening / 1.2)); break;
    default: break;
    }
    UpdateBounds();
}

void Crescendo::MoveTo(int x, int y, MoverSettings& settings)
{
    _posMode |= kAbsolute;
    // The wedge is dragged from where it is drawn: the formatting's move becomes the user's.
    const int shiftY = Placed().shiftY;
    _start.y += shiftY;
    _end.y += shiftY;
    TheAutoPlacement().DropShift(*this);
    const bool ctrl = TheUi().IsCtrlDown();
    int shift = 0;
    auto reanchorStart = [&] {
        if (IsBroken())
            return;
        ReanchorFrom(x, shift);
        _autoStart.x += shift;
        _startLineX += shift;
    };
    auto reanchorEnd = [&](int ex) {
        if (IsBroken())
            return;
        ReanchorTo(ex, shift);
        _autoEnd.x += shift;
        _endLineX += shift;
    };
    switch (settings.mode) {
    case 0:
        if (x > _end.x - 100)
            return;
        reanchorStart();
        _start = CPoint(x, ctrl ? _end.y : y);
        break;
    case 1:
        if (!(_start.x < x - 100))
            return;
        reanchorEnd(x);
        _end = CPoint(x, ctrl ? _start.y : y);
        break;
    case 2: {
        const CPoint d(x - _start.x, y - _start.y);
        _start = CPoint(x, y);
        _end = CPoint(_end.x + d.x, _end.y + d.y);
        reanchorStart();
        reanchorEnd(_end.x);
        break;
    }
    default:
        break;
    }
    UpdateBounds();
}

void Crescendo::OnDrop(MoverSettings& settings)
{
    _posMode |= kAbsolute;
    SpannedObject::OnDrop(settings);
}

void Crescendo::Dump() const
{
    MSpan::Dump();
    Trace("posmode = %d\n", _posMode);
    Trace("\nxa,xe = %6d+%6d, %6d+%6d\n", _autoStart.x, _start.x - _autoStart.x, _autoEnd.x, _end.x - _autoEnd.x);
    Trace("xa,xe[line] = %6d, %6d\n", _startLineX, _endLineX);
    Trace("x: a(total/auto) = %6d %6d\n", _start.x, _autoStart.x);
    Trace("y: a(total/auto) = %6d %6d\n", _start.y, _autoStart.y);
}

int Crescendo::HitHandle(int x, int y, int r, int r2) const
{
    if (!PointInRectTol(_rect, CPoint(x, y), r))
        return -1;
    y -= Placed().shiftY;
    const int a = StartHalf(false);
    const int e = EndHalf(false);
    if (_direction == kCrescendo) {
        if (PointNearPoint(_start.x, _start.y, x, y, r))
            return 0;
        if (VerticalSegmentHit(_end.x, _end.y - e, _end.y + e, x, y, r))
            return 1;
    } else {
        if (PointNearPoint(_end.x, _end.y, x, y, r))
            return 1;
        if (VerticalSegmentHit(_start.x, _start.y - a, _start.y + a, x, y, r))
            return 0;
    }
    if (LineHit(_start.x, _start.y - a, _end.x, _end.y - e, x, y, r2) ||
        LineHit(_start.x, _start.y + a, _end.x, _end.y + e, x, y, r2))
        return 2;
    return -1;
}
