// CPoint.h: an integer point (x, y), the form in which positions are stored and passed.
#pragma once

#include <cstdint>

struct CPoint
{
    int32_t x = 0;
    int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int32_t px, int32_t py) : x(px), y(py) {}

    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};
