// StaffBarObject.h: the plain mix-ins of an event: its staff place, its bar place and its colour.
#pragma once

#include "voices/StaffObject.h"

#include <cstdint>

// The x positions of the layout and the bar index.
struct BarObject
{
    int32_t _xPos = 0;
    int32_t _xLine = 0;
    int16_t _xShift = 0;
    int16_t _dxUser = 0;   // user move, 1/100 mm
    int16_t _ibar = 0;
};

// A Windows RGB value 0x00BBGGRR (0 black).
struct Colored
{
    uint32_t _color = 0;
};

struct StaffBarObject : StaffObject, BarObject, Colored
{
};

inline constexpr uint32_t MakeRGB(int r, int g, int b)
{
    return static_cast<uint32_t>(r & 0xff) | (static_cast<uint32_t>(g & 0xff) << 8) |
           (static_cast<uint32_t>(b & 0xff) << 16);
}
