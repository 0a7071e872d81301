// HandleButton.cpp: colour arithmetic and the handle buttons drawn pixel line by pixel line.
#include "document/HandleButton.h"

#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"

#include <algorithm>

namespace {

int Red(uint32_t c) { return static_cast<int>(c & 0xff); }
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xff); }
int Blue(uint32_t c) { return static_cast<int>((c >> 16) & 0xff); }

} // namespace

uint32_t Color::Scale(uint32_t color, int percent)
{
    auto f = [percent](int v) { return std::clamp(v * percent / 100, 0, 255); };
    return Rgb(f(Red(color)), f(Green(color)), f(Blue(color)));
}

uint32_t Color::Lighten(uint32_t color, int percent)
{
    auto f = [percent](int v) { return std::clamp(v + (255 - v) * percent / 100, 0, 255); };
    return Rgb(f(Red(color)), f(Green(color)), f(Blue(color)));
}

void DrawHandleButton(int shape, int colorKind, const HandleButton& button, XDC& dc)
{
    uint32_t fill = 0;
    uint32_t line = 0;
    switch (colorKind) {
    case 0: fill = Color::Rgb(230, 230, 230); line = Color::Rgb(140, 140, 140); break;
    case 1: fill = Color::Rgb(255, 220, 190); line = Color::Rgb(225, 20, 20); break;
    case 2: fill = Color::Rgb(190, 220, 255); line = Color::Rgb(20, 20, 225); break;
    default: break;
    }
    if (button.highlighted) {
        fill = Color::Lighten(fill, 30);
        line = Color::Scale(line, 80);
    }
    CRect r = button.rect;
    dc.ScaleRect(r);
    dc.FillSolidRect(r, fill);
    Pen pen(line, 1);
    dc.SelectPen(&pen);
    dc.DrawFrame(r);

    // The symbol, one pixel line at a time, inside a shrunk rectangle.
    if (shape == 0 || shape == 1 || shape == 4 || shape == 5) {
        if (button.highlighted) {
            r.left += 1; r.right += 1; r.top += 1; r.bottom += 1;
        }
        r.left += 2;
        r.right -= 2;
        if (shape >= 4) {
            r.top += 7;
            r.bottom -= 7;
        }
    } else if (shape == 2 || shape == 3) {
        r.top += 2;
        r.bottom -= 2;
    }
    const int m = (r.top + r.bottom + 1) / 2;
    const int c = (r.left + r.right + 1) / 2;
    switch (shape) {
    case 0:   // up: two rows from the middle, one row higher and one pixel narrower on each side each step
    case 1: { // down
        const int step = shape == 0 ? -1 : 1;
        int y = shape == 0 ? m + 1 : m - 2;
        for (int x1 = r.left, x2 = r.right; x1 < x2; ++x1, --x2, y += step) {
            dc.DrawHLine(x1, y, x2);
            dc.DrawHLine(x1, y + 1, x2);
        }
        break;
    }
    case 2:   // left: two columns from the middle, one column further and one pixel shorter each step
    case 3: { // right
        const int step = shape == 2 ? -1 : 1;
        int x = shape == 2 ? c + 2 : c - 2;
        for (int y1 = r.top, y2 = r.bottom; y1 < y2; ++y1, --y2, x += step) {
            dc.DrawVLine(x, y1, y2);
            dc.DrawVLine(x + 1, y1, y2);
        }
        break;
    }
    case 4:
        dc.FillSolidRect(r, line);
        r.left += 5;
        r.right -= 5;
        r.top -= 5;
        r.bottom += 5;
        dc.FillSolidRect(r, line);
        break;
    case 5:
        dc.FillSolidRect(r, line);
        break;
    default:
        break;
    }
    dc.RestorePen();
}
