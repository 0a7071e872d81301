// StaffSymbolDraw.h: one music-font symbol drawn in the font of a staff's size and scale.
#pragma once

class MasterStaff;
class XDC;

// The symbol's origin at device pixel (x, y) on the baseline, in the text colour;
// nothing for a symbol without a glyph.
void DrawStaffSymbol(XDC& dc, const MasterStaff* staff, int symbol, int x, int y);
