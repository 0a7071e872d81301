// BarlineKind.h: what a barline kind becomes at a line break, when two barlines meet, its room and its drawing.
#pragma once

#include <cstdint>
#include <utility>

class XDC;

// Measures of one staff at its scale, for the room a barline takes.
struct BarlineStaffMetrics
{
    int thin = 0, thick = 0, gap = 0, gap7 = 0;
    int dotDistance = 0, dotSize = 0;
    int staffSize = 0;
};

// Measures and colours (0x00BBGGRR) of one system on one device, for drawing.
struct BarlineDrawMetrics
{
    int thin = 1, thick = 3, gap = 3, gap7 = 3;
    uint32_t thinColor = 0, thickColor = 0;
    int bracketWidth = 6;
    uint32_t bracketColor = 0;
    int bracketOffset = 4;
    int braceOffset = 4, braceMaxWidth = 6, braceEndWidth = 12;
    uint32_t braceColor = 0;
};

namespace BarlineKind {

// A brace and a bracket take this much room before the staves, with this gap
// to the system, in the units of a staff 400 high (so they grow with the
// staff). The layout keeps the room; the drawing fills it.
constexpr int kBraceWidth = 120;
constexpr int kBraceGap = 60;
constexpr int kBracketWidth = 80;
constexpr int kBracketGap = 60;

constexpr uint32_t kHighlightColor = 1654015;   // RGB(255, 60, 25)
constexpr uint32_t kInvisibleColor = 13163770;  // RGB(250, 220, 200)

// (part drawn at the end of a system, part drawn at the start of the next).
std::pair<int, int> Split(int kind);
// The bar-style name of a kind as MusicXML names it ("regular" for plain and unknown kinds).
const char* MusicXMLStyle(int kind);
// The end part of `a` merged with the start part of `b`, as when the bars between them are deleted.
int Combine(int a, int b);

int LeftWidth(int kind, const BarlineStaffMetrics& m);
int RightWidth(int kind, const BarlineStaffMetrics& m);
int WidthWithoutDots(int kind, const BarlineStaffMetrics& m);
int RightWidthWithoutDots(int kind, const BarlineStaffMetrics& m);
int StartWidth(int kind, const BarlineStaffMetrics& m);
int StartWidthWithDouble(int kind, const BarlineStaffMetrics& m);
int StartWidthNoDots(int kind, const BarlineStaffMetrics& m);
int EndWidth(int kind, const BarlineStaffMetrics& m);
int EndWidthNoDots(int kind, const BarlineStaffMetrics& m);
int FirstRightWidth(int kind, const BarlineStaffMetrics& m);
int CenteredLeftWidth(int kind, const BarlineStaffMetrics& m);

// Draws the kind at x between y1 and y2, in device pixels.
void Draw(XDC& dc, int kind, const BarlineDrawMetrics& m, int x, int y1, int y2, bool highlighted);
// A bracket end pair around [upper, lower] at x, opening right (direction 1) or left (-1).
void DrawBracket(XDC& dc, const BarlineDrawMetrics& m, int x, int upper, int lower, int direction);
void DrawSquareBracket(XDC& dc, const BarlineDrawMetrics& m, int x1, int x2, int y1, int y2);
void DrawBrace(XDC& dc, const BarlineDrawMetrics& m, int x, int y1, int y2);

} // namespace BarlineKind
