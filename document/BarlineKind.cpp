// BarlineKind.cpp: splitting, merging, widths and drawing of barline kinds 0 to 22.
#include "document/BarlineKind.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "layout/xdc/XDC.h"

#include <algorithm>
#include <vector>

namespace BarlineKind {

const char* MusicXMLStyle(int kind)
{
    switch (kind) {
    case 1: return "light-light";
    case 2:
    case 5: return "heavy-light";
    case 3:
    case 6: return "light-heavy";
    case 7:
    case 8: return "heavy-heavy";
    case 9: return "none";
    case 10:
    case 11: return "dotted";
    default: return "regular";
    }
}

std::pair<int, int> Split(int kind)
{
    switch (kind) {
    case 1: return {1, 1};
    case 2: return {0, 2};
    case 4: return {3, 4};
    case 5: return {3, 5};
    case 6: return {6, 0};
    case 7: case 8: return {6, 5};
    case 13: case 14: case 16: return {0, 0};
    default: return kind > 17 ? std::pair{0, 0} : std::pair{kind, 0};
    }
}

int Combine(int first, int second)
{
    const int a = Split(first).first;
    const int b = Split(second).second;
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    if (a == 6)
        return b == 5 ? 7 : 6;
    return b == 5 ? 5 : std::max(a, b);
}

// -- room

int LeftWidth(int kind, const BarlineStaffMetrics& m)
{
    const int t = m.thin, T = m.thick, g = m.gap, d = m.dotDistance, s = m.dotSize, G = m.gap7, S = m.staffSize;
    switch (kind) {
    case 0: case 10: case 11: return t;
    case 1: return g + t;
    case 3: return g + T + t;
    case 4: return T / 2 + g + t;
    case 6: return s + d + g + T + t;
    case 7: return (G + 1) / 2 + s + d + T;
    case 8: return (T + 1) / 2 + s + d + g + t;
    case 12: return S / 4;
    case 15: return g + 2 * t;
    case 17: return S / 8;
    default: return 0;
    }
}

int RightWidth(int kind, const BarlineStaffMetrics& m)
{
    const int t = m.thin, T = m.thick, g = m.gap, d = m.dotDistance, s = m.dotSize, G = m.gap7, S = m.staffSize;
    switch (kind) {
    case 1: return t;
    case 2: return g + T + t;
    case 4: return (T + 1) / 2 + g + t;
    case 5: return s + d + g + T + t;
    case 7: return G / 2 + s + d + T;
    case 8: return T / 2 + s + d + g + t;
    case 12: case 17: return S / 4;
    default: return 0;
    }
}

int WidthWithoutDots(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 10: case 11: return LeftWidth(kind, m);
    case 6: return m.gap + m.thick + m.thin;
    case 7: return (m.gap7 + 1) / 2 + m.thick;
    case 8: return (m.thick + 1) / 2 + m.gap + m.thin;
    case 12: case 17: return m.staffSize / 4;
    default: return 0;
    }
}

int RightWidthWithoutDots(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 5: return m.gap + m.thick + m.thin;
    case 7: return m.gap7 / 2 + m.thick;
    case 8: return m.thick / 2 + m.gap + m.thin;
    case 12: case 17: return m.staffSize / 4;
    case 9: case 13: case 14: case 15: case 16: return 0;
    default: return kind > 17 ? 0 : RightWidth(kind, m);
    }
}

int StartWidth(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 2: case 4: case 5: return RightWidth(kind, m);
    case 7: case 8: return RightWidth(5, m);
    case 12: case 17: return LeftWidth(kind, m) + RightWidth(kind, m);
    default: return 0;
    }
}

int StartWidthWithDouble(int kind, const BarlineStaffMetrics& m)
{
    return kind == 1 ? LeftWidth(1, m) : StartWidth(kind, m);
}

int StartWidthNoDots(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 5: case 7: case 8: return RightWidthWithoutDots(5, m);
    case 9: return 0;
    default: return StartWidth(kind, m);
    }
}

int EndWidth(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 2: case 5: case 12: case 17: return m.staffSize / 4;
    case 4: return LeftWidth(3, m);
    case 7: case 8: return LeftWidth(6, m);
    case 9: case 13: case 14: case 16: return 0;
    default: return kind > 17 ? 0 : LeftWidth(kind, m);
    }
}

int EndWidthNoDots(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 1: case 9: return 0;
    case 6: case 7: case 8: return WidthWithoutDots(6, m);
    default: return EndWidth(kind, m);
    }
}

int FirstRightWidth(int kind, const BarlineStaffMetrics& m)
{
    switch (kind) {
    case 1: case 2: case 5: return m.thin;
    case 4: return (m.thick + 1) / 2 + m.gap + m.thin;
    case 12: case 17: return m.staffSize / 4;
    default: return 0;
    }
}

int CenteredLeftWidth(int kind, const BarlineStaffMetrics& m)
{
    return kind == 12 || kind == 17 ? LeftWidth(kind, m) : 0;
}

// -- drawing

namespace {

void Right(XDC& dc, int x, int width, int y1, int y2, uint32_t color)
{
    dc.FillSolidRect(CRect(x, y1, x + width, y2), color);
}

void Left(XDC& dc, int x, int width, int y1, int y2, uint32_t color)
{
    dc.FillSolidRect(CRect(x - width, y1, x, y2), color);
}

// `width` one-pixel vertical lines from x rightwards, with the pen selected.
void Bundle(XDC& dc, int x, int width, int y1, int y2)
{
    for (int i = 0; i < width; ++i)
        dc.DrawVLine(x + i, y1, y2);
}

} // namespace

void Draw(XDC& dc, int kind, const BarlineDrawMetrics& m, int x, int y1, int y2, bool highlighted)
{
    const int thin = m.thin, thick = m.thick, gap = m.gap;
    const uint32_t thinColor = highlighted ? kHighlightColor : m.thinColor;
    const uint32_t thickColor = highlighted ? kHighlightColor : m.thickColor;
    // A marked bracket or brace (the group being dragged) is drawn wholly in the highlight colour.
    BarlineDrawMetrics marked = m;
    if (highlighted)
        marked.thinColor = marked.thickColor = marked.bracketColor = marked.braceColor = kHighlightColor;
    switch (kind) {
    case 0:
        Left(dc, x, thin, y1, y2, thinColor);
        break;
    case 1:
        Right(dc, x, thin, y1, y2, thinColor);
        Left(dc, x - gap, thin, y1, y2, thinColor);
        break;
    case 2: case 5:
        Right(dc, x, thick, y1, y2, thickColor);
        Right(dc, x + thick + gap, thin, y1, y2, thinColor);
        break;
    case 3: case 6:
        Left(dc, x, thick, y1, y2, thickColor);
        Left(dc, x - gap - thick, thin, y1, y2, thinColor);
        break;
    case 4: case 8:
        Right(dc, x - thick / 2, thick, y1, y2, thickColor);
        Left(dc, x - thick / 2 - gap, thin, y1, y2, thinColor);
        Right(dc, x + (thick + 1) / 2 + gap, thin, y1, y2, thinColor);
        break;
    case 7:
        Right(dc, x + m.gap7 / 2, thick, y1, y2, thickColor);
        Left(dc, x - (m.gap7 + 1) / 2, thick, y1, y2, thickColor);
        break;
    case 9:
        // Shown on screen only, so the user can find it; never printed.
        if (!dc._printing && !AppSettings::_displayAsPrinted)
            Left(dc, x, thin, y1, y2, highlighted ? kHighlightColor : kInvisibleColor);
        break;
    case 10: {
        const int step = thin + 3 * thin / 2;
        int y = y1 + 3 * thin / 4;
        do {
            Left(dc, x, thin, y, y + thin, thinColor);
            y += step;
        } while (y - step + thin + step < y2);
        break;
    }
    case 11: {
        const int dash = 4 * thin, step = 6 * thin;
        int y = y1 + thin;
        Left(dc, x, thin, y, y + dash, thinColor);
        for (y += step; y + dash < y2; y += step)
            Left(dc, x, thin, y, y + dash, thinColor);
        break;
    }
    case 12:
        Right(dc, x - gap / 2, thin, y1 + 2 * thin, y2 - 2 * thin, thinColor);
        Left(dc, x + gap - gap / 2, thin, y1 + 2 * thin, y2 - 2 * thin, thinColor);
        break;
    case 13:
        DrawBracket(dc, marked, x - (m.bracketWidth + 1) / 2 - m.bracketOffset, y1, y2, 1);
        break;
    case 15: case 16: case 17: {
        Pen pen(thinColor, 1);
        dc.SelectPen(&pen);
        if (kind == 15) {
            Bundle(dc, x - gap - thin, thin, y1, y2);
            Bundle(dc, x - gap + thin + gap - thin, thin, y1, y2);
        } else if (kind == 16) {
            Bundle(dc, x, thin, y1, y2);
            Bundle(dc, x + thin + gap, thin, y1, y2);
        } else {
            Bundle(dc, x - gap / 2 - thin, thin, y1 + 2 * thin, y2 - 2 * thin);
            Bundle(dc, x - gap / 2 + thin + gap - thin, thin, y1 + 2 * thin, y2 - 2 * thin);
        }
        dc.RestorePen();
        break;
    }
    case 18:
        DrawBracket(dc, marked, x, y1, y2, 1);
        break;
    case 19:
        DrawBracket(dc, marked, x, y1, y2, -1);
        break;
    case 22:
        DrawSquareBracket(dc, marked, x + 2 * m.bracketOffset, x - 13 * m.bracketOffset / 10, y1, y2);
        break;
    default:
        if (kind == 14 || (kind >= 20 && kind <= 22))
            DrawBrace(dc, marked, x, y1, y2);
        break;
    }
}

void DrawBracket(XDC& dc, const BarlineDrawMetrics& m, int x, int upper, int lower, int d)
{
    const int w = m.bracketWidth;
    dc.FillSolidRect(CRect(x - w / 2, upper - w, x - w / 2 + w, lower + w), m.bracketColor);
    const int h = std::max(w / 10, 1);
    const int xs = x - w / 2 + (d == 1 ? h : w - h);
    Pen pen(m.thickColor, 1);
    dc.SelectPen(&pen);
    // Each hook a stack of hairlines a step of `h` apart, from the bar's end outwards.
    const int top0 = upper + h - w;
    if (top0 <= upper) {
        const CPoint p[4] = {{xs, top0}, {xs + 2 * d * w, top0 - w / 4}, {xs + 4 * d * w - d * w / 2, top0 - 2 * w},
                             {xs + 4 * d * w, top0 - 3 * w}};
        const CPoint shift[4] = {{0, h}, {0, h}, {0, 0}, {0, 0}};
        dc.DrawCurveStack(p, shift, 4, (upper - top0) / h + 1);
    }
    const int bottom0 = lower - h + w;
    if (bottom0 >= lower) {
        const CPoint p[4] = {{xs, bottom0}, {xs + 2 * d * w, bottom0 + w / 4}, {xs + 4 * d * w - d * w / 2, bottom0 + 2 * w},
                             {xs + 4 * d * w, bottom0 + 3 * w}};
        const CPoint shift[4] = {{0, -h}, {0, -h}, {0, 0}, {0, 0}};
        dc.DrawCurveStack(p, shift, 4, (bottom0 - lower) / h + 1);
    }
    dc.RestorePen();
}

void DrawSquareBracket(XDC& dc, const BarlineDrawMetrics& m, int x1, int x2, int y1, int y2)
{
    Pen pen(m.thickColor, m.thin);
    dc.SelectPen(&pen);
    dc.DrawVLine(x1, y1, y2);
    dc.DrawHLine(x2, y1, x1);
    dc.DrawHLine(x2, y2, x1);
    dc.RestorePen();
}

void DrawBrace(XDC& dc, const BarlineDrawMetrics& m, int x, int y1, int y2)
{
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int mid = (top + bottom) / 2;
    const int stroke = std::max(1, std::min(m.braceMaxWidth, (mid - top) / 6));
    const int r = std::min(4 * stroke, (mid - top) / 3);
    const int x0 = x - m.braceOffset;
    const int xe = x0 - m.braceEndWidth;
    Pen pen(m.braceColor, std::max(1, stroke / 5));
    dc.SelectPen(&pen);
    for (int i = 0; i < stroke; ++i) {
        const CPoint upperHalf[4] = {{x0, top + i}, {x0 - r, top + 2 * r + i}, {xe + r, mid - r + i}, {xe, mid + i}};
        dc.DrawPolyBezier(upperHalf, 4);
        const CPoint lowerHalf[4] = {{x0, bottom - i}, {x0 - r, bottom - 2 * r - i}, {xe + r, mid + r - i}, {xe, mid - i}};
        dc.DrawPolyBezier(lowerHalf, 4);
    }
    dc.RestorePen();
    if (DebugSwitches::_slurpoints) {
        const CPoint points[4] = {{x0, top}, {x0 - r, top + 2 * r}, {xe + r, mid - r}, {xe, mid}};
        Pen grey(0x00C8C8C8, 1);
        dc.SelectPen(&grey);
        dc.DrawPolyline(points, 4);
        dc.RestorePen();
        for (const CPoint& p : points)
            dc.InvertRect(CRect(p.x - 2, p.y - 2, p.x + 3, p.y + 3));
    }
}

} // namespace BarlineKind
