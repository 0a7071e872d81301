// RestOffsets.cpp: the rules that move the rests of two voices apart.
#include "document/RestOffsets.h"

#include "core/stream/CPoint.h"
#include "voices/BarRest.h"
#include "voices/Event.h"

#include <cmath>

namespace {

bool IsBarRest(const Event& e) { return dynamic_cast<const BarRest*>(&e) != nullptr; }
bool IsMultibarRest(const Event& e) { return dynamic_cast<const MultibarRest*>(&e) != nullptr; }

int Top(const Event& e)
{
    CPoint p;
    e.GetTopAnchor(p);
    return p.y;
}

int Bottom(const Event& e)
{
    CPoint p;
    e.GetBottomAnchor(p);
    return p.y;
}

} // namespace

void ResetRestShift(Event& rest) { rest.SetYShift(0); }
void RaiseRest(Event& rest) { rest.SetYShift(4); }
void LowerRest(Event& rest) { rest.SetYShift(-4); }

void ShiftRestPair(Event& rest1, Event& rest2, bool merge)
{
    if (merge && rest1.GetNoteValue() == rest2.GetNoteValue())
        return;
    rest1.SetYShift(4);
    rest2.SetYShift(-4);
}

void ShiftBarRestPair(Event& barRest1, Event& barRest2, bool merge)
{
    if ((IsMultibarRest(barRest1) && IsMultibarRest(barRest2)) || merge)
        return;
    barRest1.SetYShift(2);
    barRest2.SetYShift(-2);
}

int RestClearanceSteps(int d, int staffSize)
{
    const double space = staffSize / 400.0;
    const int e = static_cast<int>(std::lround(d / space));   // hundredths of a staff space, halves away from 0
    if (e >= 30)
        return 0;
    int h = (100 - e) / 50;
    if (h % 2 != 0)
        h += 1;
    return h;
}

void ShiftRestAboveNote(Event& rest1, int noteTop, int restBottom, int staffSize)
{
    rest1.SetYShift(0);
    const int h = RestClearanceSteps(noteTop - restBottom, staffSize);
    if (h != 0)
        rest1.AddYShift(h);
}

void ShiftRestBelowNote(Event& rest2, int restTop, int noteBottom, int staffSize)
{
    rest2.SetYShift(0);
    const int h = RestClearanceSteps(restTop - noteBottom, staffSize);
    if (h != 0)
        rest2.AddYShift(-h);
}

void ShiftRestsOfPair(Event& upper, Event& lower, bool merge, int staffSize)
{
    const bool rest1 = upper.IsRest(), rest2 = lower.IsRest();
    const bool bar1 = IsBarRest(upper), bar2 = IsBarRest(lower);
    if (!rest1 && !rest2)
        return;
    if (bar1 && bar2)
        ShiftBarRestPair(upper, lower, merge);
    else if (rest1 && rest2)
        ShiftRestPair(upper, lower, merge);
    else if (bar1)
        RaiseRest(upper);
    else if (bar2)
        LowerRest(lower);
    else if (rest1)
        ShiftRestAboveNote(upper, Top(lower), Bottom(upper), staffSize);
    else
        ShiftRestBelowNote(lower, Top(lower), Bottom(upper), staffSize);
}
