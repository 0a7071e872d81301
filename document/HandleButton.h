// HandleButton.h: colour arithmetic on 0x00BBGGRR values and the small handle buttons of pages and systems.
#pragma once

#include "core/stream/CRect.h"

#include <cstdint>

class XDC;

namespace Color {

// Each of red, green and blue becomes value * percent / 100.
uint32_t Scale(uint32_t color, int percent);
// Each component c becomes c + (255 - c) * percent / 100, at most 255.
uint32_t Lighten(uint32_t color, int percent);
constexpr uint32_t Rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

} // namespace Color

struct HandleButton
{
    CRect rect;                 // in document units
    bool highlighted = false;
};

// Shapes: 0 up, 1 down, 2 left, 3 right (triangles), 4 plus, 5 minus. Colour kinds: 0 grey,
// 1 red, 2 blue, any other black.
void DrawHandleButton(int shape, int colorKind, const HandleButton& button, XDC& dc);
