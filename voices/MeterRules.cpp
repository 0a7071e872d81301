// MeterRules.cpp: beam-group and split tables of the meters, their order and the display record.
#include "voices/MeterRules.h"

#include "core/stream/BinaryStream.h"

#include <algorithm>

int MeterPartCount(const Meter& m)
{
    switch (m._kind) {
    case 5:
    case 7: return 2;
    case 6:
    case 8: return 3;
    default: return 1;
    }
}

int MeterSplitLength(const Meter& m)
{
    if (m._kind == 1) {
        const int n = m._num[0];
        if (m._den[0] == 0 || n > 20)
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
        return count * (3840 / m._den[0]);
    }
    if (m._kind >= 5 && m._kind <= 8)
        return m._den[0] ? 3840 / m._den[0] * m._num[0] : 0;
    return 0;
}

int MeterBeamGroupLength(const Meter& m, int grade)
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
        if (row[0] == m._num[0])
            v = row[c + 1];
    const int d = m._den[0];
    // A zero denominator would divide by zero: such a meter groups every event alone.
    if (d == 0)
        return 1;
    return v * 3840 / (2 * d);
}

bool MeterLess(const Meter& a, const Meter& b)
{
    if (a._kind != b._kind)
        return a._kind < b._kind;
    static constexpr int kNums[9] = {0, 1, 1, 1, 1, 2, 3, 2, 3};
    static constexpr int kDens[9] = {0, 1, 1, 1, 1, 1, 1, 2, 3};
    const int n = a._kind < 9 ? kNums[a._kind] : 0;
    const int d = a._kind < 9 ? kDens[a._kind] : 0;
    for (int i = 0; i < n; ++i)
        if (a._num[i] != b._num[i])
            return a._num[i] < b._num[i];
    for (int i = 0; i < d; ++i)
        if (a._den[i] != b._den[i])
            return a._den[i] < b._den[i];
    return false;
}

void MeterDisplay::Serialize(BinaryStream& s)
{
    s.Serialize(simpleForm);
    s.Serialize(spare);
    s.Serialize(shift);
    s.Serialize(plus);
}
