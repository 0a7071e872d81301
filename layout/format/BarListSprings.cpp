// BarListSprings.cpp: a bar's spring by its place in a line, and the stretch of a line.
//
// A bar's spring is its gap springs' sum; in a line it is preceded by its lead
// (the line-start or the inside total of its width records) and followed by the
// tail the next bar adds to it (inside a line, or at a line's end), both rigid.
#include "document/MasterBarList.h"

#include "document/MasterBar.h"

namespace {

DynDist WithFixed(const MasterBar* bar, int lead, int tail)
{
    DynDist d = bar->_totalSpring;
    d.AddFixed(lead + tail);
    return d;
}

}  // namespace

DynDist MasterBarList::GetBarSpringAlone(int bar) const
{
    const MasterBar* b = GetBarChecked(bar);
    return WithFixed(b, b->_layout[MasterBar::kLineStartLead], GetBar(static_cast<unsigned>(bar + 1))->_layout[MasterBar::kSystemEndWidth]);
}

DynDist MasterBarList::GetBarSpringAtLineStart(int bar) const
{
    const MasterBar* b = GetBarChecked(bar);
    return WithFixed(b, b->_layout[MasterBar::kLineStartLead], GetBar(static_cast<unsigned>(bar + 1))->_layout[MasterBar::kNormalEndWidth]);
}

DynDist MasterBarList::GetBarSpringInside(int bar) const
{
    const MasterBar* b = GetBarChecked(bar);
    return WithFixed(b, b->_layout[MasterBar::kNormalLead], GetBar(static_cast<unsigned>(bar + 1))->_layout[MasterBar::kNormalEndWidth]);
}

DynDist MasterBarList::GetBarSpringAtLineEnd(int bar) const
{
    const MasterBar* b = GetBarChecked(bar);
    return WithFixed(b, b->_layout[MasterBar::kNormalLead], GetBar(static_cast<unsigned>(bar + 1))->_layout[MasterBar::kSystemEndWidth]);
}

double MasterBarList::GetLineStretch(int from, int end, int width, DynDist* out) const
{
    DynDist sum;
    if (end - from == 1) {
        sum = GetBarSpringAlone(from);
    } else {
        sum = GetBarSpringAtLineStart(from);
        for (int b = from + 1; b < end - 1; ++b)
            sum.Add(GetBarSpringInside(b));
        sum.Add(GetBarSpringAtLineEnd(end - 1));
    }
    sum.AddFixed(GetBar(static_cast<unsigned>(end))->_layout[MasterBar::kClosingWidth]);
    if (out)
        *out = sum;
    return sum.GetStretchFor(width);
}
