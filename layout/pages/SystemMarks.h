// SystemMarks.h: drawing helpers shared by the systems' editing marks and the
// piece's frames.
#pragma once

#include "layout/xdc/XdcTypes.h"

class TextStyleManager;
class XDC;

// A measured distance: a double arrow at x from y1 down to y2 (1/100 mm) with heads of
// `head`, in a pen of the colour, labelled "%5.1f mm" in text style 35 between its ends.
void DrawDistanceMeasure(XDC& dc, TextStyleManager* styles, int x, int y1, int y2, COLORREF color, int head);
