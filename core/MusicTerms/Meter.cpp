// Meter.cpp: equality of time signatures by the bytes each kind uses.
#include "core/MusicTerms/Meter.h"

#include "core/stream/BinaryStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Numerator and denominator bytes compared, by kind 0 .. 18; -1 compares nothing.
constexpr int8_t kUsedNumerators[19] = {0, 1, 1, 1, 1, 2, 3, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int8_t kUsedDenominators[19] = {0, 1, 1, 1, 1, 1, 1, 2, 3, 0, 0, 4, 4, 8, 8, -1, 0, -1, -1};

} // namespace

// Kinds 11 to 14 ask for 4 or 8 denominator bytes; the record holds three, so
// no comparison reads past it.
bool Meter::operator==(const Meter& other) const
{
    if (_kind != other._kind)
        return false;
    if (_kind >= 19)
        return true;
    const int n = std::clamp<int>(kUsedNumerators[_kind], 0, 3);
    const int m = std::clamp<int>(kUsedDenominators[_kind], 0, 3);
    return std::memcmp(_num, other._num, static_cast<size_t>(n)) == 0
        && std::memcmp(_den, other._den, static_cast<size_t>(m)) == 0;
}

int Meter::GetBarLength() const
{
    switch (_kind) {
    case 0: return 3840000;
    case 1: return _den[0] ? 3840 / _den[0] * _num[0] : 0;
    case 2: case 3: case 4: return 3840;
    case 5: return _den[0] ? 3840 / _den[0] * (_num[0] + _num[1]) : 0;
    case 6: return _den[0] ? 3840 / _den[0] * (_num[0] + _num[1] + _num[2]) : 0;
    case 7:
    case 8: {
        // A zero denominator in stored data would divide by zero: that part counts 0.
        int length = 0;
        for (int i = 0; i < (_kind == 7 ? 2 : 3); ++i)
            if (_den[i])
                length += 3840 / _den[i] * _num[i];
        return length;
    }
    default: return 0;
    }
}

void Meter::Serialize(BinaryStream& s)
{
    s.Serialize(_kind);
    for (int i = 0; i < 3; ++i) {
        s.Serialize(_num[i]);
        s.Serialize(_den[i]);
    }
    unsigned char spare = 0;
    s.Serialize(spare);
}

std::string Meter::ToString() const
{
    char buffer[64];
    const int n1 = _num[0], n2 = _num[1], n3 = _num[2], d1 = _den[0], d2 = _den[1], d3 = _den[2];
    switch (_kind) {
    case 0: return "*";
    case 1: std::snprintf(buffer, sizeof buffer, "%d/%d", n1, d1); break;
    case 2: return "c";
    case 3: return "c|";
    case 4: return "c||";
    case 5: std::snprintf(buffer, sizeof buffer, "%d+%d/%d", n1, n2, d1); break;
    case 6: std::snprintf(buffer, sizeof buffer, "%d+%d+%d/%d", n1, n2, n3, d1); break;
    case 7: std::snprintf(buffer, sizeof buffer, "%d/%d+%d/%d", n1, d1, n2, d2); break;
    case 8: std::snprintf(buffer, sizeof buffer, "%d/%d+%d/%d+%d/%d", n1, d1, n2, d2, n3, d3); break;
    default: return "???";
    }
    return buffer;
}
