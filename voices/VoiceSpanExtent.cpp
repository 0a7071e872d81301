// VoiceSpanExtent.cpp: how far the spans starting in a range of bars reach.
#include "notation/Slur.h"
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
    return GetSpanExtentInBars(_spans, a, b);
}

std::pair<int, int> Voice::GetSpanExtentInBars(const std::vector<SpannedObject*>& spans, int a, int b) const
{
    // A voice that crosses staves has its spans measured against the wrong staff on the side it
    // crosses to: they count nowhere there. Its slurs also hang beyond its own staff on the side
    // away from the other staff (a slur under the lower staff's notes of a voice that starts on
    // the upper one), where they count as far as they are drawn; its other spans count nowhere.
    const bool cross = IsCrossStaff();
    const bool up = _lowestStaff < _staffIndex, down = _highestStaff > _staffIndex;
    int top = 0, bottom = 0;
    for (const SpannedObject* span : spans) {
        const int from = span->GetFromBar();
        if (from < a || from > b || (cross && !dynamic_cast<const Slur*>(span)))
            continue;
        const CRect r = span->GetRect();
        if (!cross || !up)
            top = std::min(top, static_cast<int>(r.top));
        if (!cross || !down)
            bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    return {top, bottom};
}
