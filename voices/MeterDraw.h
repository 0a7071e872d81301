// MeterDraw.h: the width of a drawn meter and its drawing with the music font's time-signature glyphs.
#pragma once

#include "core/MusicTerms/Meter.h"
#include "voices/MeterRules.h"

class MasterStaff;
class XDC;

// The glyph boxes a meter is measured with, in document units at the staff's size.
struct MeterGlyphMetrics
{
    int digitWidth[10] = {};
    int plusWidth = 0;
    int commonWidth = 0;
    int cutWidth = 0;
    int digitGap = 0;

    // From the music font at the staff's size and scale (the default size without a staff).
    static MeterGlyphMetrics ForStaff(const MasterStaff* staff);
};

int MeterNumberWidth(int n, const MeterGlyphMetrics& m);
// 0 for the free meter and unknown kinds.
int MeterWidth(const Meter& meter, const MeterDisplay& display, const MeterGlyphMetrics& m);
// Draws at x (document units) on the staff whose bottom line lies at y0. The third
// symbol form (kind 4, "c||") is drawn as the cut-time sign with a second stroke;
// unknown kinds draw nothing.
void DrawMeter(XDC& dc, const Meter& meter, int x, int y0, const MasterStaff* staff, const MeterDisplay& display);
