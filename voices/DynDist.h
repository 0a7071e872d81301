// DynDist.h: a spring distance (length, stretch, shrink, minimum) between two x positions.
//
// The spacing code works with these springs: an event keeps the one to its right
// neighbour, a bar record the one from the bar start to its first event, and the
// formatter sums them into the springs of bars and lines and sets them for one
// stretch factor. At stretch s > 0 the length is d + s * plus, at s < 0 it is
// d + s * minus; s = -1 is the fully compressed spring (normally minus = d - min).
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;

class DynDist
{
public:
    DynDist() = default;
    DynDist(int32_t d, int32_t plus, int32_t minus, int32_t min) : _d(d), _plus(plus), _minus(minus), _min(min) {}

    // {length, 2 * length, length - minimum, minimum}, normalised.
    static DynDist DynDistFromLength(int32_t length, int32_t minimum)
    {
        DynDist r(length, 2 * length, length - minimum, minimum);
        r.Normalize();
        return r;
    }

    void Reset() { *this = DynDist(); }
    // A negative shrink (minimum above the length) moves into the length and the minimum.
    void Normalize()
    {
        if (_minus >= 0)
            return;
        // The minimum lies above the length: the length grows to it and nothing can shrink.
        _d -= _minus;
        _min = _d;
        _minus = 0;
    }
    // d below min: d becomes min (plus = 2 * old d - min, minus 0); otherwise minus = d - min.
    void UpdateMinus()
    {
        if (_d < _min) {
            _plus = 2 * _d - _min;
            _d = _min;
            _minus = 0;
        } else {
            _minus = _d - _min;
        }
    }
    void Add(const DynDist& other);
    void AddFixed(int32_t v);   // to the length and the minimum
    void Serialize(BinaryStream& s);   // length, stretch, shrink, minimum
    // The length at stretch s: d + trunc(s * plus + 0.5) above 0, d + trunc(s * minus + 0.5) below.
    int32_t GetForStretch(double s) const;
    // The stretch at which the spring has `length`; -2 when it cannot be set that short.
    double GetStretchFor(int32_t length) const;
    // Fixes stretch s into the spring itself. A spring of length 0 keeps its stretch
    // when compressed (there is no ratio to scale it by).
    void ApplyStretch(float s);
    DynDist Scaled(float x) const
    {
        auto scale = [x](int32_t v) { return static_cast<int32_t>(static_cast<float>(v) * x + 0.5f); };
        return DynDist(scale(_d), scale(_plus), scale(_minus), scale(_min));
    }
    // d grows by n keeping plus / d; a spring of length 0 takes the usual ratio 2.
    void AddKeepRatio(int32_t n);
    // As AddKeepRatio, but the length stays at or above 0 and the minimum follows it
    // down; a spring of length 0 stays as it is.
    void AddClamped(int32_t n);
    // The spring that satisfies both: the larger length (with its stretch) and the larger minimum.
    void Max(const DynDist& other)
    {
        if (other._d > _d) {
            _d = other._d;
            _plus = other._plus;
        }
        if (other._min > _min)
            _min = other._min;
        UpdateMinus();
    }

    std::string DumpText() const;               // "[%5d %5d %5d %5d]"
    static const char* DumpHeaderText() { return "[  d    plus minus  min.]\n"; }
    void Dump() const;
    static void DumpHeader();

    friend bool operator==(const DynDist&, const DynDist&) = default;

    int32_t _d = 0;
    int32_t _plus = 0;
    int32_t _minus = 0;
    int32_t _min = 0;
};
