// VoiceSpanExtent.cpp: how far the spans starting in a range of bars reach.
#include "notation/SpannedObject.h"
#include "voices/Voice.h"

#include <algorithm>

int Voice::GetLastBarOfSpansFrom(int a, int b) const
{
    int last = a;
    for (const SpannedObject* span : _spans) {
        const int from = span->GetFromBar();
        if (from >= a && from <= b)
            last = std::max(last, span->GetToBar());
    }
    return last;
}

std::pair<int, int> Voice::GetSpanExtentInBars(int a, int b) const
{
    // A voice that crosses staves has its spans measured against the wrong staff; they count nowhere.
    if (IsCrossStaff())
        return {0, 0};
    int top = 0, bottom = 0;
    for (const SpannedObject* span : _spans) {
        const int from = span->GetFromBar();
        if (from < a || from > b)
            continue;
        const CRect r = span->GetRect();
        top = std::min(top, static_cast<int>(r.top));
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    return {top, bottom};
}
