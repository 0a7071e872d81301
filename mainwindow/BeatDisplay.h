// BeatDisplay.h: the beat display: a small owner-drawn field that shows the bar and
// the beat during playback in the form the meter suggests ("3 / +" in 6/8), light blue
// on black. The window that holds it gives it its static control; the drawing is a
// function of its own so that tests draw it on a recording device.
#pragma once

#include "Lib/WinController.h"

#include <string>

class XDC;
struct CRect;

class BeatController : public WinSubController
{
public:
    // The meter the beats are counted in (4/4 until set).
    void SetMeter(int numerator, int denominator);
    // Beat `beat` of the bar numbered `bar`; "*" when either is below 1. Repaints.
    void ShowBeat(int beat, int bar);
    void Reset() { ShowBeat(0, 0); }
    const std::string& Text() const { return _text; }
    // The field: black, the text centred on one line in light blue, bold mono of 12 points.
    void Paint(XDC& dc, const CRect& rect) const;
    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;

private:
    int _numerator = 4;
    int _denominator = 4;
    std::string _text = "*";
};
