// BeatDisplay.h: the beat display: a small owner-drawn field that shows the bar and
// the beat during playback in the form the meter suggests ("3 / +" in 6/8), light blue
// on black. `BeatDisplay` is the field as a child window (the mixer's master section
// holds one); its `BeatController` counts and paints, and tests draw it on a recording
// device without a window.
#pragma once

#include "Lib/Controls.h"
#include "Lib/WinController.h"

#include <string>

class XDC;
struct CRect;

class BeatController : public WinSubController
{
public:
    // The meter the beats are counted in (4/4 until set).
    void SetMeter(int numerator, int denominator);
    // Beat `beat` of the bar numbered `bar`; "*" when either is below 1. The field's
    // window text becomes the same, and it repaints.
    void ShowBeat(int beat, int bar);
    void Reset() { ShowBeat(0, 0); }
    const std::string& Text() const { return _text; }
    int Numerator() const { return _numerator; }
    int Denominator() const { return _denominator; }
    // The field: black, the text centred on one line in light blue, bold mono of 12 points.
    void Paint(XDC& dc, const CRect& rect) const;
    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;

private:
    int _numerator = 4;
    int _denominator = 4;
    std::string _text = "*";
};

// The field as a visible, centred static child of `parent`, painted by its controller.
class BeatDisplay : public ovStaticText
{
public:
    BeatDisplay(HWND parent, int width, int height, int id = 0);
    ~BeatDisplay() override;
    BeatDisplay(const BeatDisplay&) = delete;
    BeatDisplay& operator=(const BeatDisplay&) = delete;
    BeatController& Controller() { return _controller; }
    const BeatController& Controller() const { return _controller; }

private:
    BeatController _controller;
};
