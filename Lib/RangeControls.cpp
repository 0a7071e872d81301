// RangeControls.cpp: knob, slider and level meter: their mouse, timers and drawing.
#include "Lib/RangeControls.h"

#include "Lib/PaintDC.h"
#include "Lib/WinMaker.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kRangeKnobClass = "RangeControlWinClass";
constexpr const char* kRangeSliderClass = "SliderControlWinClass";
constexpr const char* kRangePeakClass = "PeakIndicatorWinClass";
constexpr COLORREF kRangeLightBlue = RGB(100, 200, 255);
constexpr double kRangeKnobSweep = 4.712389;   // 270 degrees, 0 pointing up

bool gRangeTimersDriven = false;

void RegisterRangeClass(const char* name)
{
    if (WindowClassDef::IsRegistered(name))
        return;
    WindowClassDef def(name, nullptr);
    def.SetBackgroundSysColor(COLOR_BTNFACE);
    def.Register();
}

int RoundRangeValue(double v)
{
    return static_cast<int>(std::lround(v));
}

// The knob's face: a shaded disc in its colour with a darker rim.
void DrawRangeKnobFace(XDC& dc, int colour, int size)
{
    static constexpr COLORREF kFaces[3] = {RGB(200, 60, 50), RGB(60, 100, 200), RGB(60, 160, 80)};
    static constexpr COLORREF kRims[3] = {RGB(110, 25, 20), RGB(25, 45, 110), RGB(25, 85, 40)};
    const COLORREF face = kFaces[std::clamp(colour, 0, 2)];
    const COLORREF rim = kRims[std::clamp(colour, 0, 2)];
    Pen rimPen(rim, 2);
    Brush faceBrush(face);
    dc.SelectPen(&rimPen);
    dc.SelectBrush(&faceBrush);
    dc.DrawEllipse(1, 1, size - 1, size - 1);
    // A light spot up left gives the knob its round look.
    Pen none(face, 0, PS_NULL);
    Brush light(RGB(std::min(255, GetRValue(face) + 50), std::min(255, GetGValue(face) + 50),
                    std::min(255, GetBValue(face) + 50)));
    dc.SelectPen(&none);
    dc.SelectBrush(&light);
    dc.DrawEllipse(size / 4, size / 5, size / 2, size / 2 - 1);
    dc.RestoreObjects();
}

// The knob's pointer from half the radius out to the rim.
void DrawRangeKnobPointer(XDC& dc, int cx, int cy, double radius, double angle)
{
    const int x = static_cast<int>(std::sin(angle) * radius);
    const int y = static_cast<int>(std::cos(angle) * -radius);
    Pen pointer(RGB(55, 0, 0), 3);
    dc.SelectPen(&pointer);
    dc.DrawLine(cx + x / 2, cy + y / 2, cx + x, cy + y);
    dc.RestorePen();
}

// Text centred in light blue on black, three pixels inside the window.
void DrawRangeNumber(XDC& dc, int width, int height, const std::string& text, const char* face, int points, bool bold,
                     COLORREF ink = kRangeLightBlue, COLORREF paper = RGB(0, 0, 0))
{
    CRect r(3, 3, width - 3, height - 3);
    dc.FillSolidRect(r, paper);
    LogFont lf;
    lf.height = -points;
    lf.weight = bold ? FW_BOLD : FW_NORMAL;
    lf.faceName = face;
    Font font(lf);
    dc.SelectFont(&font);
    dc.SetTextColor(ink);
    dc.SetBkColor(paper);
    dc.DrawTextInRect(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreFont();
}

void DrawRangeSunkenEdge(XDC& dc, int width, int height)
{
    dc.Draw3DFrame(0, 0, width, height, RGB(90, 90, 90), RGB(240, 240, 240));
}

}  // namespace

// -- the knob

void GenericRangeController::SetTimersDrivenByCaller(bool driven)
{
    gRangeTimersDriven = driven;
}

void GenericRangeController::SetRange(int minimum, int maximum)
{
    _minimum = minimum;
    _maximum = std::max(minimum, maximum);
    _value = std::clamp(_value, _minimum, _maximum);
}

void GenericRangeController::SetSteps(int first, int later)
{
    _firstStep = first;
    _laterStep = later;
    _step = first;
}

void GenericRangeController::SetStyle(int style, int colour)
{
    _style = style;
    if (style == kKnob)
        _colour = colour;
}

void GenericRangeController::SetValue(int value)
{
    value = std::clamp(value, _minimum, _maximum);
    if (value == _value)
        return;
    _value = value;
    if (!_h.IsNull()) {
        InvalidateRect(_h, nullptr, false);
        _h.Update();
    }
}

void GenericRangeController::Changed()
{
    if (_connector)
        _connector->Apply(_value);
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void GenericRangeController::Increase()
{
    if (_value < _maximum)
        _value += std::min(_step, _maximum - _value);
    Changed();
}

void GenericRangeController::Decrease()
{
    if (_value > _minimum)
        _value -= std::min(_step, _value - _minimum);
    Changed();
}

void GenericRangeController::StartTimer(WPARAM id, int ms, bool& running)
{
    running = true;
    if (!gRangeTimersDriven && !_h.IsNull())
        _h.SetTimer(id, static_cast<unsigned>(ms));
}

void GenericRangeController::StopTimer(WPARAM id, bool& running)
{
    running = false;
    if (!_h.IsNull())
        _h.KillTimer(id);
}

void GenericRangeController::Press(int state)
{
    if (_buttons != 0)
        return;
    _buttons = state;
    StartTimer(kRepeatTimer, _repeatMs, _repeatRunning);
    if (!_h.IsNull())
        _h.CaptureMouse();
    StartTimer(kAccelerationTimer, _accelerationMs, _accelerationRunning);
    _step = _firstStep;
}

void GenericRangeController::Release()
{
    if (_buttons == 0)
        return;
    if (!_h.IsNull())
        _h.ReleaseMouse();
    StopTimer(kRepeatTimer, _repeatRunning);
    _buttons = 0;
    if (_accelerationRunning)
        StopTimer(kAccelerationTimer, _accelerationRunning);
}

bool GenericRangeController::OnLButtonDown(int, int, unsigned)
{
    Press(2);
    return true;
}

bool GenericRangeController::OnRButtonDown(int, int, unsigned)
{
    Press(1);
    return true;
}

bool GenericRangeController::OnLButtonUp(int, int, unsigned)
{
    Release();
    return true;
}

bool GenericRangeController::OnRButtonUp(int, int, unsigned)
{
    Release();
    return true;
}

bool GenericRangeController::OnTimer(WPARAM id)
{
    if (id == kRepeatTimer) {
        if (!_repeatRunning)
            return true;
        if (_buttons == 1)
            Increase();
        else if (_buttons == 2)
            Decrease();
        return true;
    }
    if (id == kAccelerationTimer) {
        if (_accelerationRunning)
            StopTimer(kAccelerationTimer, _accelerationRunning);
        _step = _laterStep;
        return true;
    }
    return false;
}

bool GenericRangeController::OnEraseBkgnd(HDC)
{
    return true;
}

bool GenericRangeController::OnPaint()
{
    PaintDC dc(WidgetOf(_h));
    const RECT r = GetClientRect(_h);
    dc.FillSolidRect(CRect(0, 0, r.right, r.bottom), GetSysColor(COLOR_BTNFACE));
    if (_style == kKnob) {
        DrawRangeKnobFace(dc, _colour, 31);
        const int range = std::max(_maximum - _minimum, 1);
        const double a = (_value - range / 2.0) * kRangeKnobSweep / range;
        DrawRangeKnobPointer(dc, 15, 15, 15, a);
    } else {
        DrawRangeNumber(dc, r.right, r.bottom, std::to_string(_value), "wxMono", 13, false);
    }
    return true;
}

KnobRangeController::KnobRangeController(int colour)
{
    SetStyle(kKnob, colour);
    SetRepeatInterval(20);
    SetAccelerationDelay(100);
    SetSteps(1, 3);
    SetRange(0, 127);
}

KnobRangeControl::KnobRangeControl(ovWindow parent, int colour)
    : _controller(std::make_unique<KnobRangeController>(colour))
{
    RegisterRangeClass(kRangeKnobClass);
    ovChildMaker maker(kRangeKnobClass, parent, 0);
    maker.SetSize(kSize, kSize);
    maker.ModifyStyle(0, WS_VISIBLE);
    _h = maker.Create(_controller.get(), "");
    Update();
}

KnobRangeControl::~KnobRangeControl()
{
    if (IsWindow(_h))
        DestroyWindow(_h);
}

// -- the slider

void RangeSlideController::Resize()
{
    if (!_h.IsNull())
        SetWindowSize(_h, _width, _height);
}

void RangeSlideController::Repaint()
{
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void RangeSlideController::Tell()
{
    if (_connector)
        _connector->Apply(_value);
}

void RangeSlideController::SetStyle(int style)
{
    _style = style;
    switch (style) {
    case kNumberField:
        _height = 22;
        _trackLength = _secondLength = 100;
        _grabMode = 2;
        break;
    case kRotary:
        _width = _height = 32;
        _trackLength = 100;
        _secondLength = 270;
        _grabMode = 2;
        break;
    default:
        _width = 32;
        _height = 70;
        _grabMode = 1;
        _trackLength = _secondLength = (35 - _margin - 2) * 2;
        break;
    }
    _position = PositionFromValue(_value);
    Resize();
}

void RangeSlideController::SetRange(int minimum, int maximum)
{
    _minimum = minimum;
    _maximum = std::max(minimum, maximum);
    _count = _maximum - _minimum + 1;
    _value = std::clamp(_value, _minimum, _maximum);
    _position = PositionFromValue(_value);
}

void RangeSlideController::SetTrackLength(int length, int second)
{
    _trackLength = std::max(length, 1);
    _secondLength = second < 0 ? _trackLength : second;
    _position = PositionFromValue(_value);
}

void RangeSlideController::SetLength(int pixels)
{
    if (_style != kVertical && _style != kVerticalLabelled)
        return;
    _height = pixels;
    _trackLength = std::max(pixels - (_margin + 2) * 2, 1);
    _position = PositionFromValue(_value);
    Resize();
}

int RangeSlideController::ValueFromPosition(int position) const
{
    if (_logarithmic)
        return RoundRangeValue(100.0 * std::pow(2.0, static_cast<double>(position) / _trackLength * 4.0 - 2.0));
    const int v = _minimum + _offset + RoundRangeValue(static_cast<double>(_count) * position / _trackLength);
    return std::clamp(v, _minimum, _maximum);
}

int RangeSlideController::PositionFromValue(int value) const
{
    if (_logarithmic) {
        for (int i = 0; i < _trackLength; ++i)
            if (value < RoundRangeValue(100.0 * std::pow(2.0, static_cast<double>(i) / _trackLength * 4.0 - 2.0)))
                return i;
        return _trackLength;
    }
    return RoundRangeValue(static_cast<double>(value - _minimum) * _trackLength / std::max(_count, 1));
}

void RangeSlideController::SetValue(int value)
{
    value = std::clamp(value, _minimum, _maximum);
    if (value == _value)
        return;
    _value = value;
    _position = PositionFromValue(value);
    Repaint();
}

void RangeSlideController::SetMarker(int value)
{
    _marker = value;
    _markerShown = true;
    Repaint();
}

bool RangeSlideController::OnLButtonDown(int, int y, unsigned)
{
    if (_readOnly)
        return true;
    _dragging = true;
    if (!_h.IsNull())
        _h.CaptureMouse();
    const int p = _margin + _trackLength + 2 - y;
    _grabOffset = p - _position;
    if (std::abs(_grabOffset) <= 10 || _grabMode == 2) {
        // The thumb is taken where it is: the value does not jump.
        _position = std::clamp(_position, 0, _trackLength);
        _offset = 0;
        _offset = _value - ValueFromPosition(_position);
    } else {
        _position = std::clamp(p, 0, _trackLength);
        _grabOffset = 0;
        _offset = 0;
        _value = ValueFromPosition(_position);
    }
    Repaint();
    Tell();
    return true;
}

bool RangeSlideController::OnMouseMove(int, int y, unsigned)
{
    if (!_dragging)
        return false;
    _position = std::clamp(_margin - _grabOffset - y + _trackLength + 2, 0, _trackLength);
    _value = ValueFromPosition(_position);
    Tell();
    Repaint();
    return true;
}

bool RangeSlideController::OnLButtonUp(int, int, unsigned)
{
    if (_readOnly)
        return true;
    _dragging = false;
    _offset = 0;
    if (!_h.IsNull())
        _h.ReleaseMouse();
    Repaint();
    return true;
}

bool RangeSlideController::OnEraseBkgnd(HDC)
{
    return true;
}

bool RangeSlideController::OnPaint()
{
    PaintDC dc(WidgetOf(_h));
    const int shown = _markerShown ? _marker : _value;
    if (_style == kNumberField) {
        dc.FillSolidRect(CRect(0, 0, _width, _height), GetSysColor(COLOR_BTNFACE));
        DrawRangeNumber(dc, _width, _height, std::to_string(shown), "wxDialog", _fontSize, _dragging);
        return true;
    }
    if (_style == kRotary) {
        dc.FillSolidRect(CRect(0, 0, _width, _height), GetSysColor(COLOR_BTNFACE));
        DrawRangeKnobFace(dc, 0, 32);
        const double a = (_secondLength * (_value - _count / 2.0) / 360.0 * 2.0 * 3.14159265358979) / _count;
        DrawRangeKnobPointer(dc, 16, 16, 16, a);
        return true;
    }
    dc.FillSolidRect(CRect(0, 0, _width, _height), RGB(170, 170, 170));
    DrawRangeSunkenEdge(dc, _width, _height);
    // The groove: dark lines with light ones beside them.
    const int mid = _width / 2;
    dc.DrawColoredVLine(mid - 1, 4, _height - 6, RGB(60, 60, 60));
    dc.DrawColoredVLine(mid, 5, _height - 6, RGB(90, 90, 90));
    dc.DrawColoredVLine(mid + 1, 4, _height - 6, RGB(210, 210, 210));
    dc.DrawColoredVLine(mid + 2, 5, _height - 6, RGB(210, 210, 210));
    // The raised thumb, half a margin above and below its centre.
    const int cy = ThumbY();
    const int half = std::max(_margin / 2, 2);
    CRect thumb(3, cy - half, _width - 3, cy + half + 1);
    if (_style == kVerticalLabelled) {
        LogFont lf;
        lf.height = -_fontSize;
        lf.faceName = "wxDialog";
        Font font(lf);
        dc.SelectFont(&font);
        std::string text = std::to_string(shown) + (_percent ? "%" : "");
        const CSize extent = dc.GetTextExtent(text);
        thumb = CRect(3, cy - extent.cy / 2 - 2, _width - 3, cy + extent.cy / 2 + 2);
        const COLORREF paper = _dragging ? RGB(0, 30, 80) : RGB(0, 0, 0);
        dc.FillSolidRect(thumb, paper);
        dc.Draw3DFrameRect(thumb, RGB(230, 230, 230), RGB(60, 60, 60));
        dc.SetTextColor(_dragging ? RGB(180, 230, 255) : kRangeLightBlue);
        dc.SetBkColor(paper);
        CRect inner = thumb;
        dc.DrawTextInRect(text, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.RestoreFont();
        return true;
    }
    dc.FillSolidRect(thumb, RGB(110, 110, 110));
    dc.Draw3DFrameRect(thumb, RGB(230, 230, 230), RGB(50, 50, 50));
    dc.DrawColoredHLine(5, cy, _width - 5, RGB(230, 230, 230));
    return true;
}

RangeSlider::RangeSlider(ovWindow parent) : _controller(std::make_unique<RangeSlideController>())
{
    RegisterRangeClass(kRangeSliderClass);
    ovChildMaker maker(kRangeSliderClass, parent, 0);
    maker.SetSize(32, 70);
    maker.ModifyStyle(0, WS_VISIBLE);
    _h = maker.Create(_controller.get(), "");
    _controller->SetStyle(RangeSlideController::kVertical);
}

RangeSlider::~RangeSlider()
{
    if (IsWindow(_h))
        DestroyWindow(_h);
}

// -- the level meter

namespace Midi {

void PeakController::Trigger()
{
    if (!_timerRunning) {
        _timerRunning = true;
        if (!gRangeTimersDriven && !_h.IsNull())
            _h.SetTimer(kDecayTimer, 40);
    }
    _level = kFullLevel;
    if (!_h.IsNull()) {
        InvalidateRect(_h, nullptr, false);
        _h.Update();
    }
}

void PeakController::Reset()
{
    _level = 0;
    if (_timerRunning && !_h.IsNull())
        _h.KillTimer(kDecayTimer);
    _timerRunning = false;
    _repaintFrame = true;
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

bool PeakController::OnTimer(WPARAM id)
{
    if (id != kDecayTimer)
        return false;
    if (_level > 0)
        --_level;
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
    return true;
}

bool PeakController::OnLButtonDown(int x, int y, unsigned keys)
{
    SendMessage(::GetParent(_h), WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
    return true;
}

bool PeakController::OnLButtonUp(int x, int y, unsigned keys)
{
    SendMessage(::GetParent(_h), WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    return true;
}

bool PeakController::OnEraseBkgnd(HDC)
{
    return true;
}

bool PeakController::OnPaint()
{
    static constexpr COLORREF kAmber = RGB(255, 220, 100);
    const auto scaled = [](int percent) {
        return RGB(GetRValue(kAmber) * percent / 100, GetGValue(kAmber) * percent / 100,
                   GetBValue(kAmber) * percent / 100);
    };
    PaintDC dc(WidgetOf(_h));
    // Qt paints the whole window each time, so the frame is always drawn.
    dc.FillSolidRect(CRect(0, 0, PeakIndicator::kWidth, PeakIndicator::kHeight), RGB(100, 100, 100));
    const int x0 = 7, y0 = 3, w = 18, h = 30;
    dc.Draw3DFrame(x0, y0, w, h, RGB(255, 255, 255), RGB(60, 60, 60));
    dc.DrawColoredHLine(x0 + 1, y0 + 1, x0 + w - 1, RGB(160, 160, 160));
    _repaintFrame = false;
    // Unlit segments in a pattern of the dark tones, lit ones from the bottom in amber.
    const int left = x0 + 4, right = x0 + w - 4, top = y0 + 4, bottom = y0 + 4 + kFullLevel;
    for (int y = top; y < bottom; ++y) {
        const bool lit = y >= bottom - _level;
        const COLORREF even = lit ? kAmber : scaled(10);
        const COLORREF odd = lit ? scaled(80) : scaled(35);
        dc.FillSolidRect(CRect(left, y, right, y + 1), (y - top) % 2 == 0 ? even : odd);
    }
    return true;
}

PeakIndicator::~PeakIndicator()
{
    if (IsWindow(_h))
        DestroyWindow(_h);
}

void PeakIndicator::Create(ovWindow parent)
{
    _controller = std::make_unique<PeakController>();
    RegisterRangeClass(kRangePeakClass);
    ovChildMaker maker(kRangePeakClass, parent, 0);
    maker.SetSize(kWidth, kHeight);
    maker.ModifyStyle(0, WS_VISIBLE);
    _h = maker.Create(_controller.get(), "");
}

}  // namespace Midi
