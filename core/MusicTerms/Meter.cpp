// Meter.cpp: equality of time signatures by the bytes each kind uses.
#include "core/MusicTerms/Meter.h"

#include <algorithm>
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
