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
