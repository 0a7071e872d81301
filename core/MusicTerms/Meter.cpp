// Meter.cpp: time signatures: setters, equality and order by the bytes each kind uses, lengths, text and record.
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

void Meter::SetSimple(int numerator, int denominator)
{
    Set(1, numerator, denominator, 4, 4, 4, 4);
}

void Meter::Set(int kind, int num1, int den1, int num2, int den2, int num3, int den3)
{
    *this = Meter(kind, num1, den1, num2, den2, num3, den3);
}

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

// The same bytes as equality, so two meters are ordered exactly when they differ.
bool Meter::operator<(const Meter& other) const
{
    if (_kind != other._kind)
        return _kind < other._kind;
    if (_kind >= 19)
        return false;
    const int n = std::clamp<int>(kUsedNumerators[_kind], 0, 3);
    const int d = std::clamp<int>(kUsedDenominators[_kind], 0, 3);
    for (int i = 0; i < n; ++i)
        if (_num[i] != other._num[i])
            return _num[i] < other._num[i];
    for (int i = 0; i < d; ++i)
        if (_den[i] != other._den[i])
            return _den[i] < other._den[i];
    return false;
}

int Meter::GetPartCount() const
{
    switch (_kind) {
    case 5:
    case 7: return 2;
    case 6:
    case 8: return 3;
    default: return 1;
    }
}

int Meter::GetSplitLength() const
{
    if (_kind == 1) {
        const int n = _num[0];
        if (_den[0] == 0 || n > 20)
            return 0;
        int count = 0;
        switch (n) {
        case 5:
        case 7: count = 4; break;
        case 9:
        case 11: count = 8; break;
        case 13:
        case 17:
        case 19:
        case 20: return -1;
        default: count = 0; break;
        }
        return count * (3840 / _den[0]);
    }
    if (_kind >= 5 && _kind <= 8)
        return _den[0] ? 3840 / _den[0] * _num[0] : 0;
    return 0;
}

int Meter::GetBeamGroupLength(int grade) const
{
    if (grade == -127)
        return 1;
    const int c = std::clamp(grade, -2, 2) + 2;
    static constexpr int kRows[][6] = {
        // numerator, then the five grades
        {1, 1, 1, 2, 2, 2},    {2, 1, 1, 2, 4, 4},     {3, 1, 1, 2, 6, 6},     {4, 1, 2, 4, 8, 8},
        {5, 2, 4, 6, 10, 10},  {6, 1, 2, 6, 12, 12},   {12, 1, 2, 6, 12, 12},  {7, 1, 2, 8, 14, 14},
        {8, 2, 4, 8, 16, 16},  {9, 1, 2, 6, 18, 18},   {16, 4, 8, 16, 32, 32},
    };
    int v = 1;
    for (const auto& row : kRows)
        if (row[0] == _num[0])
            v = row[c + 1];
    const int d = _den[0];
    // A zero denominator would divide by zero: such a meter groups every event alone.
    if (d == 0)
        return 1;
    return v * 3840 / (2 * d);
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
