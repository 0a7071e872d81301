// ImportEvents.cpp: the overlap measure and the bar search of the import events.
#include "midi/ImportEvents.h"

#include <algorithm>

int CalcCongruence(int a, int b, int c, int d)
{
    const int64_t start = std::max(a, c), end = std::min(b, d);
    const int64_t unionStart = std::min(a, c), unionEnd = std::max(b, d);
    if (start >= end || unionEnd <= unionStart)
        return 0;
    return static_cast<int>((end - start) * 100 / (unionEnd - unionStart));
}

void ImportEventList::AppendMarker(int bar)
{
    ImportEvent marker;
    marker.bar = bar;
    _events.push_back(marker);
}

bool ImportEventList::FindEventRange(int bar, IndexRange& range) const
{
    const int count = Count();
    range.iBegin = std::clamp(range.iBegin, 0, count);
    while (range.iBegin < count && At(range.iBegin).bar < bar)
        ++range.iBegin;
    if (range.iBegin >= count) {
        range.iEnd = count;
        return false;
    }
    range.iEnd = range.iBegin;
    while (range.iEnd < count && At(range.iEnd).bar <= bar)
        ++range.iEnd;
    return true;
}
