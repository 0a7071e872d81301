// StaffGeometry.cpp: staff ranges in a system, steps under a y, unit sizes, scaled pens and staff lines.
#include "voices/StaffGeometry.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/TextObject.h"
#include "voices/StaffLineList.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int StaffGeometryHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

// +0.5 and truncated, as the drawing scales its lengths.
int AddHalf(double v)
{
    return static_cast<int>(v + 0.5);
}

COLORREF ScaleColor(COLORREF c, int percent)
{
    return RGB(GetRValue(c) * percent / 100, GetGValue(c) * percent / 100, GetBValue(c) * percent / 100);
}

std::string Line(const char* format, int a)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

std::string Line(const char* format, int a, int b)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

constexpr COLORREF kGuideColor = RGB(255, 224, 200);

}  // namespace

// ---- ScaledPen

void ScaledPen::SetScale(double factor)
{
    const double product = width * factor;
    scaledWidth = std::max(AddHalf(product), 1);
    if (scaledWidth < 3 && scaledWidth > product) {
        const double k = 1.0 - product / scaledWidth;
        const auto lighten = [k](int c) { return static_cast<int>(c + k * (255 - c)); };
        scaledColor = RGB(lighten(GetRValue(color)), lighten(GetGValue(color)), lighten(GetBValue(color)));
    } else {
        scaledColor = color;
    }
}

void ScaledPen::Serialize(BinaryStream& s)
{
    s.Serialize(width);
    s.Serialize(scaledColor);
}

// ---- StaffUnits

StaffUnits::StaffUnits(int s, int percent)
{
    const int w = (s * 19 / 700 * percent + 50) / 100;
    const int thick = static_cast<int>(6.5 * w);
    pens[0] = ScaledPen(w);
    pens[1] = ScaledPen(static_cast<int>(1.7 * w));
    pens[2] = ScaledPen(thick);
    pens[3] = ScaledPen(thick);
    pens[4] = ScaledPen(thick);
    pens[5] = ScaledPen(s / 9);
    given.base = s;
    given.thick4 = thick;
    given.thick5 = thick;
    given.quarter = s / 4;
    given.leadGap = s / 5;
    given.clefGap = s / 6;
    given.keyGap = s / 6;
    given.meterGap = s / 6;
    given.tenthA = s / 10;
    given.tenthB = s / 10;
    given.accidentalGap = s / 18;
    given.strokeDistance = s / 11;
    given.gap7 = s / 14;
    given.dotDistance = s / 14;
    SetScale(1.0);
}

void StaffUnits::SetScale(double factor)
{
    scale = factor;
    for (ScaledPen& pen : pens)
        pen.SetScale(factor);
    int32_t* const from[] = {&given.base, &given.thick4, &given.thick5, &given.quarter, &given.leadGap,
                             &given.clefGap, &given.keyGap, &given.meterGap, &given.tenthA, &given.tenthB,
                             &given.accidentalGap, &given.strokeDistance, &given.gap7, &given.dotDistance};
    int32_t* const to[] = {&scaled.base, &scaled.thick4, &scaled.thick5, &scaled.quarter, &scaled.leadGap,
                           &scaled.clefGap, &scaled.keyGap, &scaled.meterGap, &scaled.tenthA, &scaled.tenthB,
                           &scaled.accidentalGap, &scaled.strokeDistance, &scaled.gap7, &scaled.dotDistance};
    for (size_t i = 0; i < std::size(from); ++i)
        *to[i] = AddHalf(*from[i] * factor);
}

// ---- visitors

void RefHeightCollector::Visit(MasterStaff& staff)
{
    ++_heightMap[staff._size];
}

void RefHeightRemapper::Visit(MasterStaff& staff)
{
    const int index = staff._lyricStyle;
    if (index != -1 && index >= 0 && index < static_cast<int>(_remap.size()))
        staff._lyricStyle = _remap[static_cast<size_t>(index)];
}

// ---- StaffYRange

StaffYRange::StaffYRange(MasterStaff* staff, int firstBar, int lastBar)
    : _firstBar(firstBar), _lastBar(lastBar), _staff(staff)
{
    SetYRel(staff ? staff->_y : 0);
    const int h = Height();
    _lines = {-h, 0};
    _a = RefHeight() * 3 / 4;
    _setNotes = {-_a - h, _a};
}

int StaffYRange::RefHeight() const
{
    return _staff ? StaffGeometryHalfAway(_staff->_size * _staff->_scale) : 700;
}

int StaffYRange::Height() const
{
    return _staff ? _staff->_height : 700;
}

void StaffYRange::SetYRel(int y)
{
    _yRel = y;
    if (_staff)
        _staff->SetBarsY(y, _firstBar, _lastBar);
}

void StaffYRange::SetSepTop(int y)
{
    _staffSep.top = y - _yRel;
    _setNotes.top = std::max(_staffSep.top, -Height() - _a);
}

void StaffYRange::SetSepBottom(int y)
{
    _staffSep.bottom = y - _yRel;
    _setNotes.bottom = std::min(_a, _staffSep.bottom);
}

void StaffYRange::CalcElements()
{
    CalcElements([this](const Voice& voice) { return voice.GetSpanExtentInBars(_firstBar, _lastBar); });
}

void StaffYRange::CalcElements(const std::function<std::pair<int, int>(const Voice&)>& spanExtent)
{
    _elements = {-Height(), 0};
    if (!_staff || _staff->NumVoices() == 0)
        return;
    _elements.top = std::min(_elements.top, _staff->GetTopExtent(_firstBar, _lastBar));
    _elements.bottom = std::max(_elements.bottom, _staff->GetBottomExtent(_firstBar, _lastBar));
    // Slurs, wedges and lines that start in these bars may reach beyond the events.
    for (const Voice* voice : _staff->_voices) {
        if (!voice)
            continue;
        const auto [top, bottom] = spanExtent(*voice);
        _elements.top = std::min(_elements.top, top);
        _elements.bottom = std::max(_elements.bottom, bottom);
    }
}

void StaffYRange::CalcAction()
{
    _action.top = std::min({_staffSep.top, _setNotes.top, _elements.top});
    _action.bottom = std::max({_setNotes.bottom, _staffSep.bottom, _elements.bottom});
}

const StaffYRange::Range& StaffYRange::Freeze()
{
    _display = _action;
    return _display;
}

void StaffYRange::Update()
{
    CalcElements();
    CalcAction();
    Freeze();
}

void StaffYRange::LayoutVoiceLyrics()
{
    if (!_staff)
        return;
    for (Voice* voice : _staff->_voices)
        if (voice)
            voice->PlaceLyrics(_firstBar, _lastBar);
}

void StaffYRange::YToStep(int y, int& residual, int& step) const
{
    const int b = std::max(RefHeight(), 1);
    if (_staff && _staff->IsTablature())
        step = 2 * static_cast<int>(0.5 - y / (b / 4.0));
    else
        step = ((b * 321 - y * 16) / b) / 2 - 160;
    residual = -y - b * step / 8;
}

void StaffYRange::SetDrawY(const XDC& dc, int systemY)
{
    _drawY = dc.Scale(systemY) + dc.Scale(_yRel);
    _docY = systemY + _yRel;
    if (_staff) {
        _staff->_yLyricsBase = _docY;
        _staff->_drawY = _drawY;
    }
}

int StaffYRange::StepY(int step) const
{
    return (_staff ? _staff->StepToY(step) : -step * 50) + _drawY;
}

int StaffYRange::TopLineY() const
{
    const int top = _staff ? 2 * (_staff->_lines - 1) : 8;
    return StepY(_staff && _staff->_lines == 1 ? top + 2 : top);
}

int StaffYRange::BottomLineY() const
{
    return StepY(_staff && _staff->_lines == 1 ? -2 : 0);
}

int StaffYRange::StepsAboveTop(int n) const
{
    return StepY((_staff ? 2 * (_staff->_lines - 1) : 8) + n);
}

int StaffYRange::StepsBelowBottom(int n) const
{
    return StepY(-n);
}

int StaffYRange::NameY() const
{
    return _docY - Height() / 2;
}

int StaffYRange::DrawName(XDC& dc, int x, bool full) const
{
    const int y = NameY();
    if (TextObject* text = _staff ? (full ? _staff->GetNameText() : _staff->GetAbbrevText()) : nullptr)
        text->Draw(dc, CPoint(x, y));
    return y;
}

int StaffYRange::DrawGroupName(XDC& dc, int x, bool full) const
{
    const int y = NameY();
    if (TextObject* text = _staff ? (full ? _staff->GetNameGroupText() : _staff->GetAbbrevGroupText()) : nullptr)
        text->Draw(dc, CPoint(x, y));
    return y;
}

void StaffYRange::DrawStaffLines(XDC& dc, int x1, int x2, int) const
{
    if (!_staff)
        return;
    const MasterStaff& staff = *_staff;
    const int sx1 = dc.Scale(x1);
    const int sx2 = dc.Scale(x2);
    const int lineDistance = StaffGeometryHalfAway(staff._size * staff._scale * dc.GetScale() / 4);

    // Guide lines at the steps of staff and ledger lines, and between them when large enough.
    if (!dc._printing && !AppSettings::_displayAsPrinted && AppSettings::_showStaffGrid && lineDistance > 3) {
        int residual = 0, topStep = 0, bottomStep = 0;
        YToStep(_staffSep.top, residual, topStep);
        YToStep(_staffSep.bottom, residual, bottomStep);
        const COLORREF guide = lineDistance > 20 ? ScaleColor(kGuideColor, 80) : kGuideColor;
        Pen solid(guide, 0);
        Pen dotted(guide, 0, PS_DOT);
        for (int s = bottomStep; s <= topStep; ++s) {
            const bool even = s % 2 == 0;
            if (!even && !(lineDistance > 11 && AppSettings::_overlayGrid))
                continue;
            dc.SelectPen(even ? &solid : &dotted);
            dc.DrawHLine(sx1, StepY(s), sx2);
        }
        dc.RestorePen();
    }

    StaffUnits units(staff._size);
    units.SetScale(staff._scale * dc.GetScale());
    const ScaledPen& pen = units.pens[0];
    const uint32_t setting = staff._lineColor;
    const int lowBytes = static_cast<int>(setting & 0xFF) + static_cast<int>((setting >> 8) & 0xFF)
                         + static_cast<int>((setting >> 16) & 0xFF);
    const bool custom = setting != 0 && lowBytes <= 15;
    COLORREF color = setting;
    if (setting == 0)
        color = dc._printing ? 0 : pen.scaledColor;
    else if (custom)
        color = pen.scaledColor;

    if (staff._pLineTypes) {
        for (const StaffLine& line : staff._pLineTypes->_lines) {
            const int y = StepY(line.step);
            if (line.kind == 0) {
                dc.FillBar(sx1, sx2, y, pen.scaledWidth, pen.scaledColor);
            } else if (line.kind == 1) {
                Pen dashed(color, 0, PS_DASH);
                dc.SelectPen(&dashed);
                dc.DrawHLine(sx1, y, sx2);
                dc.RestorePen();
            }
        }
        return;
    }
    if (custom) {
        for (int i = 0; i < 3; ++i) {
            const int n = static_cast<int>((setting >> (8 * i)) & 0xFF);
            if (n > 0)
                dc.FillBar(sx1, sx2, StepY(2 * n - 2), pen.scaledWidth, color);
        }
        return;
    }
    for (int i = 0; i < staff._lines; ++i)
        dc.FillBar(sx1, sx2, StepY(2 * i), pen.scaledWidth, color);
}

void StaffYRange::DrawDebugFrames(XDC& dc, int x1, int x2, int y) const
{
    const auto frame = [&](const Range& r, int widen, COLORREF color) {
        CRect rect(x1 - widen, y + _yRel + r.top, x2 + widen, y + _yRel + r.bottom);
        dc.DrawDottedFrameScaled(rect, color, 0);
    };
    if (DebugSwitches::_bbstaffsep)
        frame(_staffSep, 140, RGB(20, 255, 80));
    if (DebugSwitches::_bbnotes)
        frame(_setNotes, 40, RGB(250, 154, 150));
    if (DebugSwitches::_bbelements)
        frame(_elements, 60, RGB(120, 56, 250));
}

std::string StaffYRange::Dump() const
{
    std::string out = "Ausgabe der y-Bereiche:\n";
    out += Line(" - _yMS    :  %5d \n", _staff ? _staff->_y : 0);
    out += Line(" - _yRel   :  %5d \n", _yRel);
    out += Line(" - Action  :  %5d bis %d\n", _action.bottom, _action.top);
    out += Line(" - Display :  %5d bis %d\n", _display.bottom, _display.top);
    out += Line(" - SetNotes:  %5d bis %d\n", _setNotes.bottom, _setNotes.top);
    out += Line(" - Lines   :  %5d bis %d\n", _lines.bottom, _lines.top);
    out += Line(" - StaffSep:  %5d bis %d\n", _staffSep.bottom, _staffSep.top);
    out += Line(" - Elements:  %5d bis %d\n", _elements.bottom, _elements.top);
    if (_staff) {
        out += Line(" - MS: h=%d refh=%d\n", _staff->_height, _staff->_size);
        out += _staff->DumpDistanceText();
    }
    return out;
}
