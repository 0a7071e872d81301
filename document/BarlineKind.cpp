// BarlineKind.cpp: splitting and merging barline kinds.
#include "document/BarlineKind.h"

#include <algorithm>

namespace BarlineKind {

std::pair<int, int> Split(int kind)
{
    switch (kind) {
    case 1: return {1, 1};
    case 2: return {0, 2};
    case 4: return {3, 4};
    case 5: return {3, 5};
    case 6: return {6, 0};
    case 7: case 8: return {6, 5};
    case 13: case 14: case 16: return {0, 0};
    default: return kind > 17 ? std::pair{0, 0} : std::pair{kind, 0};
    }
}

int Combine(int first, int second)
{
    const int a = Split(first).first;
    const int b = Split(second).second;
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    if (a == 6)
        return b == 5 ? 7 : 6;
    return b == 5 ? 5 : std::max(a, b);
}

} // namespace BarlineKind
