// Ottava.cpp: octave lines: automatic place per system part, user offsets, dashes, Oxel text, record.
#include "notation/Ottava.h"

#include "core/app/ProcessServices.h"
#include "core/MusicTerms/DashStyleTable.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "core/diag/Trace.h"
#include "notation/Geometry.h"
#include "notation/MovedEnds.h"
#include "notation/MoverSettings.h"
#include "text/MusicFontManager.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<std::pair<int, int>> DashSegments(int length, int dash, int gap, double margin)
{
    std::vector<std::pair<int, int>> dashes;
    if (dash + gap <= 0 || length <= 0)
        return dashes;
    const int n = Round((length + (1 - 2 * margin) * gap) / (dash + gap));
    if (n <= 0)
        return dashes;
    const double denominator = n + 2 * margin - 1;
    if (denominator == 0 || gap == 0) {
        dashes.emplace_back(0, dash);   // one dash, no margin: it starts the line
        return dashes;
    }
    const double stretch = (length - n * dash) / static_cast<double>(gap) / denominator;
    for (int i = 0; i < n; ++i)
        dashes.emplace_back(Round(i * (gap * stretch + dash) + gap * margin * stretch), dash);
    return dashes;
}

Ottava::Ottava(Voice* voice, Event* first, Event* last, int kind)
    : SpannedObject(voice, first, last), _ottavaKind(static_cast<int8_t>(kind))
{
}

Ottava::Ottava(Voice* voice) : SpannedObject(voice) {}

Ottava::Ottava(const Ottava& other)
    : SpannedObject(other), _color(other._color), _start(other._start), _end(other._end),
      _autoStart(other._autoStart), _autoEnd(other._autoEnd), _firstX(other._firstX), _lastX(other._lastX),
      _ottavaKind(other._ottavaKind), _reserved(other._reserved), _dashStyle(other._dashStyle),
      _layoutState(other._layoutState), _moveFlags(other._moveFlags)
{
}

int Ottava::GetGlyph(int kind)
{
    switch (kind) {
    case 1: return 217;
    case 2: return 220;
    case -1: return 218;
    case -2: return 221;
    default: return -1;
    }
}

void Ottava::CalcAutoPosition(int startX, int endX)
{
    Event* first = nullptr;
    Event* last = nullptr;
    if (_pVoice)
        GetEventRange(*_pVoice, first, last);
    const bool above = _ottavaKind > 0;
    // Heights count from the bottom line up (negative); a line above clears the
    // top line as well as the notes, one below the bottom line.
    const MasterStaff* staff = GetMasterStaff();
    int y = above && first && staff ? -first->ToStaffUnits(staff->_topStep) : 0;
    const auto reach = [&](const Event& e) {
        if (e._extern == 0)
            y = above ? std::min(y, static_cast<int>(e._yTop)) : std::max(y, static_cast<int>(e._yBot));
    };
    for (const Event* e = first; e; e = e->_next) {
        reach(*e);
        if (e == last)
            break;
    }
    // The sign stands centred on the first note: the notes before it under its left half (their
    // stems and beams) must clear it too.
    const CRect sign = SignRect();
    if (first && _barfrom == -1) {
        const int from = first->GetX() - sign.Width() / 2;
        for (const Event* e = first->_prev; e && e->GetX() < first->GetX() && e->GetX() + e->GetFullRightWidth() > from;
             e = e->_prev)
            reach(*e);
    }
    const double scale = GetScaleFactor();
    // The sign stands on the line: below the notes its whole height goes between them and the
    // line, above them what it reaches below its baseline, half a millimetre clear of them at
    // the normal size; at least 2.9 mm below and 1 mm above.
    const int clear = Round(scale * 50);
    const int lineY = above ? y - std::max(Round(scale * 100), clear + sign.bottom - _start.y)
                            : y + std::max(Round(scale * 290), clear - (sign.top - _start.y));
    const int sx = first && _barfrom == -1 ? first->GetX() : startX;
    const int ex = last && _barto == -1 ? last->GetX() + last->GetFullRightWidth() : endX;
    _autoStart = CPoint(sx, lineY);
    _autoEnd = CPoint(ex, lineY + Round(scale * 150));
    _firstX = sx;
    _lastX = ex;
}

void Ottava::Layout(int startX, int endX)
{
    if (_layoutState & 2) {
        _layoutState &= static_cast<uint8_t>(~2);
        CalcAutoPosition(startX, endX);
        TakeStoredEnds(_start, _end, _autoStart, _autoEnd, (_moveFlags & kMoved) != 0,
                       (_moveFlags & kRelative) != 0, _firstX, _lastX);
    } else {
        KeepOffsetsFromAutoEnds(_start, _end, _autoStart, _autoEnd, [&] { CalcAutoPosition(startX, endX); });
    }
    UpdateBounds();
}

CRect Ottava::SignRect() const
{
    const int glyph = GetGlyph(_ottavaKind);
    if (glyph < 0)
        return CRect(_start.x, _start.y, _start.x, _start.y);
    MusicFontManager& fonts = TheMusicFontManager();
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(fonts.GetFontIndex(700, static_cast<float>(GetScaleFactor())));
    const GlyphBox box = metrics ? metrics->_boxes[static_cast<size_t>(glyph)] : GlyphBox{};
    const int half = (box.right - box.left) / 2;
    return CRect(_start.x - half, _start.y + box.top, _start.x + half, _start.y + box.bottom);
}

void Ottava::UpdateBounds()
{
    const CRect sign = SignRect();
    _rect = CRect(std::min<int>(sign.left, _start.x), std::min<int>({sign.top, _start.y, _end.y}),
                  std::max<int>({sign.right, _start.x, _end.x}), std::max<int>({sign.bottom, _start.y, _end.y}));
}

int Ottava::HitMode(int x, int y, int r) const
{
    if (!PointInRectTol(_rect, CPoint(x, y), r))
        return -1;
    if (PointNearPoint(_end.x, _end.y, x, y, r))
        return 0;
    if (VerticalSegmentHit(_end.x, std::min(_start.y, _end.y), std::max(_start.y, _end.y), x, y, r))
        return 2;
    if (PointNearPoint(_start.x, _start.y, x, y, r))
        return 1;
    if (HorizontalSegmentHit(_start.x, _start.y, _end.x, x, y, r))
        return 3;
    if (PointInRectTol(SignRect(), CPoint(x, y), r))
        return 1;
    return -1;
}

void Ottava::MoveTo(int x, int y, MoverSettings& settings)
{
    int shift = 0;
    switch (settings.mode) {
    case 0:
        _end.y = y;
        break;
    case 1:
        _start.x = x;
        if (!IsBroken()) {
            ReanchorFrom(x, shift);
            if (shift) {
                _autoStart.x += shift;
                Layout(-1, -1);
            }
        }
        break;
    case 2:
        _end.x = x;
        if (!IsBroken()) {
            ReanchorTo(x, shift);
            if (shift) {
                _autoEnd.x += shift;
                Layout(-1, -1);
            }
        }
        break;
    case 3:
        _end.y += y - _start.y;
        _start.y = y;
        break;
    default:
        break;
    }
    UpdateBounds();
}

void Ottava::OnDrop(MoverSettings& settings)
{
    _moveFlags |= kMoved;
    _state &= static_cast<uint8_t>(~kHighlight);
    settings.flags |= 1;
}

void Ottava::OnKey(int key, MoverSettings&)
{
    Trace("\nOttava* %x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    MSpan::Dump();
    if (key == 'C' && std::getenv("TAVRIN_EXTENDED_FUNCTIONS"))
        _color = RGB(200, 0, 0);
}

void Ottava::SetUserOffsets(int dxa, int dy, int dxe, int dye)
{
    _moveFlags |= kMoved;
    _start = CPoint(_autoStart.x + dxa, _autoStart.y + dy);
    _end = CPoint(_autoEnd.x + dxe, _autoEnd.y + dye);
}

void Ottava::Draw(XDC& dc, int dx)
{
    int xs = dx + dc.Scale(_start.x);
    const int xe = dx + dc.Scale(_end.x);
    const int ys = StaffDrawY(GetMasterStaff()) + dc.Scale(_start.y);
    const int hook = dc.Scale(_end.y) - dc.Scale(_start.y);
    const double scale = GetScaleFactor() * dc.GetScale();
    // The stored style is always 2 (dash 60, gap 40, no margin); a style outside
    // the table draws as style 2 rather than solid.
    const DashStyleTable& table = TheDashStyleTable();
    const DashStyle& style = table.Get(_dashStyle > 0 && _dashStyle < table.Count() ? _dashStyle : 2);
    const int d = Round(style.dash * scale);
    const int g = Round(style.gap * scale);
    const double margin = style.endSpace / 100.0;
    const int thickness = std::max(1, dc.Scale(Round(12 * GetScaleFactor())));
    const int glyph = GetGlyph(_ottavaKind);
    if (glyph > 0) {
        // The sign centred on the start; the line begins at its right edge.
        MusicFontManager& fonts = TheMusicFontManager();
        const int index = fonts.GetFontIndex(700, static_cast<float>(GetScaleFactor()));
        if (fonts.GetScale() != dc.GetScale())
            fonts.SetScale(dc.GetScale());
        const CRect sign = SignRect();
        const int half = dc.Scale(sign.right - sign.left) / 2;
        const int oldAlign = dc.SetTextAlign(TA_BASELINE);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc.SetTextColor(_color);
        fonts.DrawSymbol(dc, index, glyph, xs - half, ys);
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldColor);
        xs += half;
    }
    const Pen pen(_color ? _color : RGB(0, 0, 0), 0);
    dc.SelectPen(&pen);
    if (d + g < 5) {
        dc.DrawThickHLine(xs, xe, ys, thickness);
    } else {
        for (const auto& [offset, length] : DashSegments(xe - xs, d, g, margin))
            dc.DrawThickHLine(xs + offset, std::min(xe, xs + offset + length), ys, thickness);
        if (_barto == -1) {
            const int sign = _ottavaKind > 0 ? 1 : -1;
            for (const auto& [offset, length] : DashSegments(std::abs(hook), d, g, margin)) {
                const int a = ys + sign * offset;
                const int b = ys + sign * std::min(std::abs(hook), offset + length);
                dc.DrawThickVLine(xe, std::min(a, b), std::max(a, b), thickness, 3);
            }
        }
    }
    dc.RestorePen();
}

void Ottava::WriteTextOpen(std::string& out, OxelWriter& writer)
{
    writer._openSpans.push_back(this);
    const int interval = _ottavaKind > 0 ? 7 * _ottavaKind + 1 : 7 * _ottavaKind - 1;
    out += "Ottava{" + std::to_string(interval);
    if (_moveFlags & kMoved) {
        auto put = [&](const char* key, int v) {
            if (v != 0)
                out += std::string(key) + std::to_string(v);
        };
        put(" dy=", -Unscale(_start.y - _autoStart.y));
        put(" dxa=", Unscale(_start.x - _autoStart.x));
        put(" dxe=", Unscale(_end.x - _autoEnd.x));
        put(" dye=", -Unscale(_end.y - _autoEnd.y));
    }
    if (_color)
        out += " color=(" + std::to_string(_color & 0xff) + "," + std::to_string((_color >> 8) & 0xff) + "," +
               std::to_string((_color >> 16) & 0xff) + ")";
    out += "} ";
}

void Ottava::WriteTextClose(std::string& out, OxelWriter& writer)
{
    auto& open = writer._openSpans;
    auto it = std::find(open.rbegin(), open.rend(), static_cast<const void*>(this));
    if (it != open.rend())
        open.erase(std::next(it).base());
    out += "EndOttava ";
}

void Ottava::Serialize(BinaryStream& s)
{
    SpannedObject::Serialize(s);
    if (s.Since(116))
        s.Serialize(_color);
    s.Serialize(_ottavaKind);
    s.Serialize(_reserved);
    s.Serialize(_moveFlags);
}

void Ottava::SerializeTyped(BinaryStream& s)
{
    int32_t kind = kOttava;
    s.Serialize(kind);
    const bool relative = s._options[0] != 0;
    _moveFlags = static_cast<uint8_t>(relative ? (_moveFlags | kRelative) : (_moveFlags & ~kRelative));
    Serialize(s);
    if (!(_moveFlags & kMoved))
        return;
    WriteMovedEnds(s, relative, MovedEnds{_start, _end, _autoStart, _autoEnd, _firstX, _lastX});
}

void Ottava::DeserializeTyped(BinaryStream& s)
{
    Serialize(s);
    if (_moveFlags & kMoved) {
        s.Serialize(_start);
        s.Serialize(_end);
    }
    _layoutState |= 2;
}

void Ottava::Scale(double factor)
{
    for (CPoint* p : {&_start, &_end, &_autoStart, &_autoEnd})
        p->y = Round(p->y * factor);
}
