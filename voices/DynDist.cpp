// DynDist.cpp: spring arithmetic and the four-field record.
#include "voices/DynDist.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"

#include <cstdio>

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

double DynDist::GetStretchFor(int32_t length) const
{
    if (length == _d)
        return 0.0;
    if (length > _d)
        return _plus != 0 ? static_cast<double>(length - _d) / _plus : 0.0;
    if (_minus == 0)
        return -2.0;
    const double r = static_cast<double>(length - _d) / _minus;
    return r < -1.0 ? -2.0 : r;
}

void DynDist::ApplyStretch(float s)
{
    if (s > 0) {
        const int32_t k = static_cast<int32_t>(s * static_cast<float>(_plus) + 0.5f);
        _d += k;
        _plus += k;
    } else {
        const int32_t k = static_cast<int32_t>(s * static_cast<float>(_minus) + 0.5f);
        const int32_t oldD = _d;
        _d += k;
        if (oldD != 0)
            _plus = static_cast<int32_t>(static_cast<int64_t>(_plus) * _d / oldD);
    }
    _minus = _d - _min;
}

void DynDist::AddKeepRatio(int32_t n)
{
    const float ratio = _d != 0 ? static_cast<float>(_plus) / static_cast<float>(_d) : 2.0f;
    _d += n;
    _minus = _d - _min;
    _plus = static_cast<int32_t>(static_cast<float>(_d) * ratio);
}

void DynDist::AddClamped(int32_t n)
{
    if (_d == 0)
        return;
    const float ratio = static_cast<float>(_plus) / static_cast<float>(_d);
    _d = _d + n < 0 ? 0 : _d + n;
    if (_d < _min) {
        _min = _d;
        _minus = 0;
    } else {
        _minus = _d - _min;
    }
    _plus = static_cast<int32_t>(static_cast<float>(_d) * ratio);
}

std::string DynDist::DumpText() const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "[%5d %5d %5d %5d]", _d, _plus, _minus, _min);
    return buffer;
}

void DynDist::Dump() const
{
    Trace("%s", DumpText().c_str());
}

void DynDist::DumpHeader()
{
    Trace("%s", DumpHeaderText());
}
