// DashLine.cpp: dashed lines of a voice: automatic place, user offsets, dashes, handles, Oxel text, record.
#include "notation/DashLine.h"

#include "core/app/ProcessServices.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "notation/MovedEnds.h"
#include "notation/MoverSettings.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// Rounds as the dash arithmetic does: add 0.5 and truncate.
int RoundUp(float v)
{
    return static_cast<int>(v + 0.5f);
}

std::string OxelColorText(uint32_t color)
{
    return " color=(" + std::to_string(color & 0xff) + "," + std::to_string((color >> 8) & 0xff) + "," +
           std::to_string((color >> 16) & 0xff) + ")";
}

}  // namespace

const DashStyle& GetDashStyle(int index)
{
    TAVRIN_ASSERT_INDEX(index >= 0 && index < DashStyleCount(), "dash style " + std::to_string(index) + " out of range");
    return TheDashStyleTable().Get(index);
}

int DashStyleCount()
{
    return TheDashStyleTable().Count();
}

DashLine::DashLine(Voice* voice, Event* from, Event* to) : SpannedObject(voice, from, to) {}

DashLine::DashLine(Voice* voice) : SpannedObject(voice) {}

int DashLine::StyleLength(int length) const
{
    return GetDashStyle(_style).staffUnits == 1 ? StaffObject::Scale(length) : length;
}

bool DashLine::IsPlain() const
{
    return (_barfrom == -1 && _barto == -1) || IsBroken();
}

void DashLine::UpdateLineX(int xStartBar, int xEndBar)
{
    Event* first = nullptr;
    Event* last = nullptr;
    if (_pVoice)
        GetEventRange(*_pVoice, first, last);
    else {
        first = _barfrom == -1 ? _from : nullptr;
        last = _barto == -1 ? _to : nullptr;
    }
    _startLineX = first && _barfrom == -1 ? first->GetX() : xStartBar;
    _endLineX = last && _barto == -1 ? last->GetX() : xEndBar;
}

void DashLine::CalcAutoPosition(int xStartBar, int xEndBar)
{
    Event* first = nullptr;
    Event* last = nullptr;
    if (_pVoice)
        GetEventRange(*_pVoice, first, last);
    else {
        first = _barfrom == -1 ? _from : nullptr;
        last = _barto == -1 ? _to : nullptr;
    }
    int y = 0;
    if (first && last) {
        for (const Event* e = first; e; e = e->_next) {
            y = _above ? std::min(y, static_cast<int>(e->_yTop)) : std::max(y, static_cast<int>(e->_yBot));
            if (e == last)
                break;
        }
        y = _above ? y - StaffObject::Scale(200) : y + StaffObject::Scale(200);
    } else {
        y = _above ? -StaffObject::Scale(600) : StaffObject::Scale(200);
    }
    _a1.y = _e1.y = y;
    _startLineX = first && _barfrom == -1 ? first->GetX() : xStartBar;
    _endLineX = last && _barto == -1 ? last->GetX() : xEndBar;
    _a1.x = _startLineX;
    if (first && first == last)
        _e1.x = std::max(_endLineX, _startLineX + StaffObject::Scale(400));
    else if (last && _barto == -1)
        _e1.x = last->GetX() + last->GetFullRightWidth();
    else
        _e1.x = xEndBar;
}

void DashLine::Layout(int xStartBar, int xEndBar)
{
    if (_posMode & kFromBinary) {
        _posMode &= static_cast<uint8_t>(~kFromBinary);
        if (_posMode & kAbsolute)
            UpdateLineX(xStartBar, xEndBar);   // the automatic points stay what they were
        else
            CalcAutoPosition(xStartBar, xEndBar);
        _a.x += _startLineX;
        _e.x += _endLineX;
    } else if (_posMode & kFromOxel) {
        _posMode &= static_cast<uint8_t>(~kFromOxel);
        if (_posMode & kAbsolute) {
            UpdateLineX(xStartBar, xEndBar);
            _a.x += _startLineX;
            _e.x += _endLineX;
        } else {
            CalcAutoPosition(xStartBar, xEndBar);
            _a = CPoint(_a.x + _a1.x, _a.y + _a1.y);
            _e = CPoint(_e.x + _e1.x, _e.y + _e1.y);
        }
    } else if (_posMode & kAbsolute) {
        _a.x -= _startLineX;
        _e.x -= _endLineX;
        UpdateLineX(xStartBar, xEndBar);
        _a.x += _startLineX;
        _e.x += _endLineX;
    } else {
        KeepOffsetsFromAutoEnds(_a, _e, _a1, _e1, [&] { CalcAutoPosition(xStartBar, xEndBar); });
    }
    UpdateBounds();
}

void DashLine::UpdateBounds()
{
    _rect = CRect(std::min(_a.x, _e.x), std::min(_a.y, _e.y) - 150, std::max(_a.x, _e.x), std::max(_a.y, _e.y) + 150);
}

void DashLine::ResetPosition()
{
    _a = _a1;
    _e = _e1;
    UpdateBounds();
}

void DashLine::Draw(XDC& dc, int dx)
{
    const int xs = dx + dc.Scale(_a.x);
    const int xe = dx + dc.Scale(_e.x);
    const int y = StaffDrawY(GetMasterStaff()) + dc.Scale(_a.y);
    const Pen pen(_color ? _color : RGB(0, 0, 0), 0);
    dc.SelectPen(&pen);
    const int width = std::max(1, dc.Scale(StaffObject::Scale(12)));
    const DashStyle& style = GetDashStyle(_style);
    const float drawing = static_cast<float>(GetScaleFactor()) * dc.GetScale();
    const int d = style.staffUnits == 1 ? RoundUp(style.dash * drawing) : dc.Scale(style.dash);
    const int g = style.staffUnits == 1 ? RoundUp(style.gap * drawing) : dc.Scale(style.gap);
    if (d + g > 4) {
        const float length = static_cast<float>(xe - xs);
        const float w = style.endSpace / 100.0f;
        const int n = static_cast<int>(((1 - 2 * w) * g + length) / (d + g) + 0.5f);
        // With one dash and no free phase the stretch has nothing to divide by:
        // that dash starts the line.
        const float divisor = 2 * w + static_cast<float>(n) - 1;
        const float stretch = g > 0 && divisor != 0 ? (length - static_cast<float>(n) * d) / g / divisor : 0;
        for (int i = 0; i < n; ++i) {
            const int x = xs + RoundUp(static_cast<float>(i) * (g * stretch + d) + g * w * stretch);
            dc.DrawThickHLine(x, x + d, y, width);
        }
    } else {
        dc.DrawThickHLine(xs, xe, y, width);
    }
    dc.RestorePen();
    DrawSpanExtras(dc, dx, xs, y, xe, y);
}

int DashLine::HitHandle(int x, int y, int r) const
{
    if (!LineHit(_a.x, _a.y, _e.x, _e.y, x, y, r))
        return 0;
    const DashStyle& style = GetDashStyle(_style);
    const int h = StyleLength(style.gap * style.endSpace / 100 + style.dash);
    if (x - _a.x < h)
        return kStartHandle;
    if (_e.x - x < h)
        return kEndHandle;
    return kVerticalHandle;
}

void DashLine::MoveTo(int x, int y, MoverSettings& settings)
{
    const DashStyle& style = GetDashStyle(_style);
    const int shortest = StyleLength(style.dash + 2 * style.gap);
    const bool events = _barfrom == -1 && _barto == -1;
    int shift = 0;
    switch (settings.mode) {
    case kEndHandle:
        _e.x = std::max(x, _a.x + shortest);
        if (events) {
            ReanchorTo(_e.x, shift);
            if (shift) {
                _e1.x += shift;
                Layout(-1, -1);
            }
        }
        break;
    case kStartHandle:
        _a.x = std::min(x, _e.x - shortest);
        if (events) {
            ReanchorFrom(_a.x, shift);
            if (shift) {
                _a1.x += shift;
                Layout(-1, -1);
            }
        }
        break;
    case kVerticalHandle:
        _e.y += y - _a.y;
        _a.y = y;
        break;
    default:
        break;
    }
    UpdateBounds();
}

void DashLine::OnDrop(MoverSettings& settings)
{
    DetachParts();
    _posMode |= kAbsolute;
    SpannedObject::OnDrop(settings);
}

void DashLine::OnKey(int key, MoverSettings&)
{
    if (key == 'C') {
        if (std::getenv("TAVRIN_EXTENDED_FUNCTIONS"))
            _color = RGB(200, 0, 0);
        return;
    }
    Trace("_a.y=%d\n", _a.y);
    Trace("_a1.y=%d\n", _a1.y);
}

void DashLine::Scale(double factor)
{
    _a.y = Round(_a.y * factor);
    _e.y = Round(_e.y * factor);
    _a1.y = Round(_a1.y * factor);
    _e1.y = Round(_e1.y * factor);
}

void DashLine::WriteTextOpen(std::string& out, OxelWriter&)
{
    out += "StartDashLine";
    const bool absolute = (_posMode & kAbsolute) != 0;
    int d = _a.x - _a1.x;
    int e = _e.x - _e1.x;
    int f = _a.y - _a1.y;
    int g = _e.y - _e1.y;
    if (!d && !e && !f && !g && !absolute && IsPlain() && _style == 1 && !_color) {
        out += " ";
        return;
    }
    out += "{";
    std::string prefix = " d";
    if (absolute) {
        d = _a.x - _startLineX;
        e = _e.x - _endLineX;
        f = _a.y;
        g = _e.y;
        prefix = " ";
    }
    d = Unscale(d);
    e = Unscale(e);
    f = -Unscale(f);
    g = -Unscale(g);
    if (d != 0)
        out += prefix + (d == e ? "x=" : "xa=") + std::to_string(d);
    if (e != 0 && (e != d || d == 0))
        out += prefix + "xe=" + std::to_string(e);
    if (absolute || (f != 0 && f == g)) {
        out += prefix + "y=" + std::to_string(f);
    } else {
        if (f != 0)
            out += prefix + "ya=" + std::to_string(f);
        if (g != 0)
            out += prefix + "ye=" + std::to_string(g);
    }
    if (_style != 1)
        out += " style=" + std::to_string(_style);
    if (_color)
        out += OxelColorText(_color);
    if (_barfrom != -1)
        out += " frombar=" + std::to_string(GetFromBar());
    if (_barto != -1)
        out += " tobar=" + std::to_string(GetToBar());
    out += "}";
}

void DashLine::WriteTextClose(std::string& out, OxelWriter&)
{
    if (IsPlain()) {
        out += "StopDashLine ";
        return;
    }
    if (_barfrom == -1)
        return;   // opened at its from-event, which wrote it whole
    // A line starting at a bar had no from-event to write it: it is written here.
    out += "StartDashLine{";
    auto add = [&](const char* key, int v) {
        if (v != 0)
            out += std::string(" ") + key + "=" + std::to_string(v);
    };
    add("dxa", Unscale(_a.x - _a1.x));
    add("dya", -Unscale(_a.y - _a1.y));
    add("dxe", Unscale(_e.x - _e1.x));
    add("dye", -Unscale(_e.y - _e1.y));
    out += " frombar=" + std::to_string(GetFromBar());
    if (_barto != -1)
        out += " tobar=" + std::to_string(GetToBar());
    out += "}";
}

void DashLine::Serialize(BinaryStream& s)
{
    if (s._writing || s._version > 115)
        s.Serialize(_color);
    s.Serialize(_style);
    s.Serialize(_above);
    s.Serialize(_a.y);
    s.Serialize(_e.y);
}

void DashLine::SerializeTyped(BinaryStream& s)
{
    int32_t kind = SpannedObject::kDashLine;
    s.Serialize(kind);
    SpannedObject::Serialize(s);
    Serialize(s);
    int32_t xa = _a.x - _startLineX;
    int32_t xe = _e.x - _endLineX;
    s.Serialize(xa);
    s.Serialize(xe);
}

void DashLine::DeserializeTyped(BinaryStream& s)
{
    SpannedObject::Serialize(s);
    Serialize(s);
    if (_style >= DashStyleCount())
        s.Damaged("dash line style " + std::to_string(_style) + " unknown");
    s.Serialize(_a.x);
    s.Serialize(_e.x);
    _posMode |= kFromBinary;
}
