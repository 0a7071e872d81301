// DynDist.cpp: spring arithmetic and the four-field record.
#include "voices/DynDist.h"

#include "core/stream/BinaryStream.h"

DynDist DynDist::FromLength(int32_t d, int32_t m)
{
    DynDist r(d, 2 * d, d - m, m);
    if (r._minus < 0) {
        // A negative shrink means the minimum lies above the length: the
        // length grows to it and nothing can shrink.
        r._d -= r._minus;
        r._min = r._d;
        r._minus = 0;
    }
    return r;
}

void DynDist::Add(const DynDist& other)
{
    _d += other._d;
    _plus += other._plus;
    _minus += other._minus;
    _min += other._min;
}

void DynDist::AddFixed(int32_t v)
{
    _d += v;
    _min += v;
}

void DynDist::Serialize(BinaryStream& s)
{
    s.Serialize(_d);
    s.Serialize(_plus);
    s.Serialize(_minus);
    s.Serialize(_min);
}

int32_t DynDist::GetForStretch(double s) const
{
    if (s > 0)
        return _d + static_cast<int32_t>(s * _plus + 0.5);
    if (s < 0)
        return _d + static_cast<int32_t>(s * _minus + 0.5);
    return _d;
}

void DynDist::GrowBy(int32_t n)
{
    const float ratio = _d != 0 ? static_cast<float>(_plus) / static_cast<float>(_d) : 2.0f;
    _d += n;
    _minus = _d - _min;
    _plus = static_cast<int32_t>(static_cast<float>(_d) * ratio);
}

void DynDist::ShrinkBy(int32_t n)
{
    if (_d == 0)
        return;
    _d = n < -_d ? 0 : _d + n;
    if (_d < _min)
        _min = _d;
    _minus = _d - _min;
}
