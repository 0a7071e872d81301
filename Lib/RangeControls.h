// RangeControls.h: the value controls of the mixer and the MIDI-device dialog:
// a rotary knob turned step by step by holding a mouse button, a slider (also a
// read-only number field and a logarithmic speed slider), and a level meter that
// flashes to full on each note and decays. Each is a child window of its own
// class; knob and slider tell their connector of every change the user makes.
#pragma once

#include "Lib/WinController.h"
#include "midi/RangeWidget.h"

#include <memory>

// The knob's behaviour: the right button held turns it up, the left down, one
// step per repeat interval, a larger step after the acceleration delay.
class GenericRangeController : public WinController, public RangeWidget
{
public:
    static constexpr WPARAM kRepeatTimer = 1;
    static constexpr WPARAM kAccelerationTimer = 2;
    enum Style { kKnob = 0, kNumber = 1 };
    enum Colour { kRed = 0, kBlue = 1, kGreen = 2 };

    GenericRangeController() = default;

    void SetRange(int minimum, int maximum);
    void SetSteps(int first, int later);
    void SetRepeatInterval(int ms) { _repeatMs = ms; }
    void SetAccelerationDelay(int ms) { _accelerationMs = ms; }
    // The colour counts for the knob style only.
    void SetStyle(int style, int colour);
    void Increase();
    void Decrease();

    void SetValue(int value) override;
    void SetConnector(Connector* connector) override { _connector = connector; }

    int Value() const { return _value; }
    int Minimum() const { return _minimum; }
    int Maximum() const { return _maximum; }
    int Step() const { return _step; }
    int ButtonState() const { return _buttons; }
    int Colour() const { return _colour; }
    bool RepeatTimerRunning() const { return _repeatRunning; }
    bool AccelerationTimerRunning() const { return _accelerationRunning; }
    // Tests: the timers are not started on the window; WM_TIMER messages sent
    // by the test drive the knob instead.
    static void SetTimersDrivenByCaller(bool driven);

    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;
    bool OnRButtonDown(int x, int y, unsigned keys) override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;
    bool OnTimer(WPARAM id) override;

private:
    void Press(int state);
    void Release();
    void StartTimer(WPARAM id, int ms, bool& running);
    void StopTimer(WPARAM id, bool& running);
    void Changed();

    Connector* _connector = nullptr;
    int _colour = kRed;
    int _value = 100;
    int _minimum = 0;
    int _maximum = 127;
    int _buttons = 0;   // 0 none, 1 right (up), 2 left (down)
    int _style = kNumber;
    int _step = 1;
    int _firstStep = 1;
    int _laterStep = 1;
    int _repeatMs = 20;
    int _accelerationMs = 100;
    bool _repeatRunning = false;
    bool _accelerationRunning = false;
};

class KnobRangeController : public GenericRangeController
{
public:
    // Range 0..127, 20 ms per step, 1 then 3 after 100 ms.
    explicit KnobRangeController(int colour);
};

// A knob window, 34 x 34 pixels, shown at once.
class KnobRangeControl : public ovWindow
{
public:
    KnobRangeControl(ovWindow parent, int colour);
    ~KnobRangeControl() override;
    KnobRangeControl(const KnobRangeControl&) = delete;
    KnobRangeControl& operator=(const KnobRangeControl&) = delete;
    KnobRangeController* Controller() const { return _controller.get(); }
    static constexpr int kSize = 34;

private:
    std::unique_ptr<KnobRangeController> _controller;
};

// The slider: dragged by its thumb, or a press on the track jumps the thumb there.
class RangeSlideController : public WinController, public RangeWidget
{
public:
    enum Style { kRotary = 0, kNumberField = 1, kVertical = 2, kVerticalLabelled = 3 };

    explicit RangeSlideController(Connector* connector = nullptr) : _connector(connector) {}

    // Sets the size of the style and resizes the window to it.
    void SetStyle(int style);
    void SetRange(int minimum, int maximum);
    // -1 as the second length: the same as the first.
    void SetTrackLength(int length, int second = -1);
    // The vertical styles only: the window's height, the track following it.
    void SetLength(int pixels);
    void SetMargin(int margin) { _margin = margin; }
    void SetFontSize(int points) { _fontSize = points; }
    void SetPercentSign(bool on) { _percent = on; }
    // 25 % at the bottom to 400 % at the top, 100 % in the middle.
    void SetLogarithmic(bool on) { _logarithmic = on; }
    void SetReadOnly(bool on) { _readOnly = on; }

    void SetValue(int value) override;
    void SetConnector(Connector* connector) override { _connector = connector; }
    void SetMarker(int value) override;

    int Value() const { return _value; }
    int Position() const { return _position; }
    int TrackLength() const { return _trackLength; }
    int Margin() const { return _margin; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int StyleOf() const { return _style; }
    bool IsDragging() const { return _dragging; }
    // The thumb's centre in window coordinates (vertical styles).
    int ThumbY() const { return _trackLength - _position + 2 + _margin; }
    int ValueFromPosition(int position) const;
    int PositionFromValue(int value) const;

    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;

private:
    void Resize();
    void Repaint();
    void Tell();

    int _width = 32;
    int _height = 70;
    int _margin = 5;
    Connector* _connector;
    int _value = 0;
    int _position = 0;
    int _grabOffset = 0;
    bool _dragging = false;
    int _trackLength = 56;
    int _secondLength = 56;
    int _marker = -1;
    bool _markerShown = false;
    int _style = kVertical;
    int _grabMode = 1;
    int _minimum = 0;
    int _maximum = 127;
    int _count = 128;
    int _offset = 0;
    int _fontSize = 12;
    bool _percent = false;
    bool _logarithmic = false;
    bool _readOnly = false;
};

// A slider window, made as a vertical slider (32 x 70).
class RangeSlider : public ovWindow
{
public:
    explicit RangeSlider(ovWindow parent);
    ~RangeSlider() override;
    RangeSlider(const RangeSlider&) = delete;
    RangeSlider& operator=(const RangeSlider&) = delete;
    RangeSlideController* Controller() const { return _controller.get(); }

private:
    std::unique_ptr<RangeSlideController> _controller;
};

namespace Midi {

// The level meter: full (22 segments) on each note, one segment less every 40 ms.
class PeakController : public WinController
{
public:
    static constexpr WPARAM kDecayTimer = 1;
    static constexpr int kFullLevel = 22;

    PeakController() { Reset(); }
    void Trigger();
    // Dark, the timer stopped, the frame painted again.
    void Reset();
    int Level() const { return _level; }
    bool TimerRunning() const { return _timerRunning; }

    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnTimer(WPARAM id) override;
    // Presses go on to the parent, so a click on the meter acts on the strip.
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;

private:
    int _level = 0;
    bool _timerRunning = false;
    bool _repaintFrame = true;
};

class PeakIndicator : public ovWindow
{
public:
    PeakIndicator() = default;
    ~PeakIndicator() override;
    PeakIndicator(const PeakIndicator&) = delete;
    PeakIndicator& operator=(const PeakIndicator&) = delete;
    // A 32 x 36 child of `parent`.
    void Create(ovWindow parent);
    PeakController* Controller() const { return _controller.get(); }
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 36;

private:
    std::unique_ptr<PeakController> _controller;
};

}  // namespace Midi
