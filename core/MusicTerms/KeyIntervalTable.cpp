// KeyIntervalTable.cpp: the table of tonic intervals by key difference and its reverse lookup.
#include "core/MusicTerms/KeyIntervalTable.h"

#include "core/MusicTerms/Key.h"

KeyIntervalTable::KeyIntervalTable()
{
    for (int d = kMin; d <= kMax; ++d) {
        const Interval up = Key::TonicIntervalOf(d);
        const Interval down = up.GetComplement();
        const int i = d - kMin;
        _upward[i] = up.GetSimple();
        _downward[i] = down.GetSimple();
        _nearest[i] = up.GetChromaticStep() <= 6 ? _upward[i] : _downward[i];
    }
}

const Interval& KeyIntervalTable::Pick(const Interval (&column)[23], int d)
{
    static const Interval unison;
    if (d < kMin || d > kMax)
        return unison;
    return column[d - kMin];
}

const Interval& KeyIntervalTable::Nearest(int d) const
{
    return Pick(_nearest, d);
}

const Interval& KeyIntervalTable::Upward(int d) const
{
    return Pick(_upward, d);
}

const Interval& KeyIntervalTable::Downward(int d) const
{
    return Pick(_downward, d);
}

int KeyIntervalTable::GetKeyDistance(const Interval& interval) const
{
    const Interval wanted = interval.GetSimple();
    const Interval (&column)[23] = interval.IsUpward() ? _upward : _downward;
    for (int d = kMin; d <= kMax; ++d)
        if (column[d - kMin] == wanted)   // a unison matches either direction
            return d;
    return 12;
}

const KeyIntervalTable& TheKeyIntervalTable()
{
    static const KeyIntervalTable table;
    return table;
}
