// CRect.h: an integer rectangle (left, top, right, bottom), as windows and pages store it.
#pragma once

#include <cstdint>

struct CRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }

    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};
