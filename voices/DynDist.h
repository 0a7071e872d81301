// DynDist.h: a spring distance (length, stretch, shrink, minimum) between two x positions.
//
// The spacing code works with these springs: an event keeps the one to its right
// neighbour and a bar record the one from the bar start to its first event.
#pragma once

#include <cstdint>

class BinaryStream;

class DynDist
{
public:
    DynDist() = default;
    DynDist(int32_t d, int32_t plus, int32_t minus, int32_t min) : _d(d), _plus(plus), _minus(minus), _min(min) {}

    // {d, 2d, d - m, m}; a negative shrink is moved into the length and the minimum.
    static DynDist FromLength(int32_t d, int32_t m);

    void Reset() { *this = DynDist(); }
    void Add(const DynDist& other);
    void AddFixed(int32_t v);   // to the length and the minimum
    void Serialize(BinaryStream& s);   // length, stretch, shrink, minimum
    // The length at stretch s: d + trunc(s * plus + 0.5) above 0, d + trunc(s * minus + 0.5) below.
    int32_t GetForStretch(double s) const;
    // Adds n >= 0 keeping the ratio of stretch to length; shrink becomes length - minimum.
    void GrowBy(int32_t n);
    // Adds n <= 0, not below a length of 0; an empty spring stays; the minimum follows the length down.
    void ShrinkBy(int32_t n);

    friend bool operator==(const DynDist&, const DynDist&) = default;

    int32_t _d = 0;
    int32_t _plus = 0;
    int32_t _minus = 0;
    int32_t _min = 0;
};
