// LeadRecord.cpp: merging lead records across staves and finding the lead item under an x.
#include "voices/LeadRecord.h"

#include <algorithm>

void LeadRecord::MergeMax(const LeadRecord& other)
{
    for (int i = 0; i <= kAccidentalStep; ++i)
        c[i] = std::max(c[i], other.c[i]);
}

bool LeadRecord::IsOnClef(int x) const
{
    if (c[kClef] == 0)
        return false;
    if (c[kKey] > 0)
        return x < c[kGap] + c[kPartB] + c[kClef];
    return x < c[kGap] + 3 * c[kClef] / 4;
}

bool LeadRecord::IsOnKey(int x) const
{
    if (c[kKey] > 0)
        return x < c[kGap] + c[kPartB] + c[kClef] + c[kKey];
    return c[kGap] + 3 * c[kClef] / 4 <= x && x < c[kGap] + c[kClef] + c[kMeter] / 7;
}

bool LeadRecord::IsOnMeter(int x) const
{
    return c[kMeter] >= 1 && x <= ItemsWidth();
}

bool LeadRecord::IsOnBarlineDecoration(int x) const
{
    if (c[kStartPartA] == 0)
        return false;
    const int d = x - ItemsWidth();
    return 0 < d && d < c[kStartPartA];
}

bool LeadRecord::IsOnBarlineDecoration(int x, int tolerance) const
{
    if (c[kStartPartA] == 0)
        return false;
    const int d = x - ItemsWidth();
    return d + tolerance > 0 && d - tolerance < c[kStartPartA];
}

bool LeadRecord::IsOnBarlineClefChange(int x) const
{
    if (c[kClefChangeX] <= 0 || x >= 0)
        return false;
    const int start = -c[kClefChangeX] - c[kPartACopy];
    return start < x && x < 400 + start;
}
