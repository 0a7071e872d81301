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

LineStretchTable::LineStretchTable(const MasterBarList& bars) : _bars(bars)
{
    const int n = bars.Count();
    _inside.assign(static_cast<size_t>(n) + 1, Sum());
    for (int b = 0; b < n; ++b) {
        const DynDist inside = bars.GetBarSpringInside(b);
        const Sum& before = _inside[static_cast<size_t>(b)];
        _inside[static_cast<size_t>(b) + 1] = {before.d + inside._d, before.plus + inside._plus,
                                               before.minus + inside._minus, before.min + inside._min};
        _alone.push_back(bars.GetBarSpringAlone(b));
        _atStart.push_back(bars.GetBarSpringAtLineStart(b));
        _atEnd.push_back(bars.GetBarSpringAtLineEnd(b));
    }
    for (int b = 0; b <= n; ++b)
        _closing.push_back(bars.GetBar(static_cast<unsigned>(b))->_layout[MasterBar::kClosingWidth]);
}

double LineStretchTable::Stretch(int from, int end, int width) const
{
    // The same sum as GetLineStretch: the line's first bar at its start, the bars inside,
    // the last bar at its end, then the closing width.
    if (from < 0 || end > static_cast<int>(_alone.size()) || end - from < 1)
        return _bars.GetLineStretch(from, end, width);
    DynDist sum;
    if (end - from == 1) {
        sum = _alone[static_cast<size_t>(from)];
    } else {
        sum = _atStart[static_cast<size_t>(from)];
        const Sum& a = _inside[static_cast<size_t>(from + 1)];
        const Sum& b = _inside[static_cast<size_t>(end - 1)];
        sum.Add(DynDist(static_cast<int32_t>(b.d - a.d), static_cast<int32_t>(b.plus - a.plus),
                        static_cast<int32_t>(b.minus - a.minus), static_cast<int32_t>(b.min - a.min)));
        sum.Add(_atEnd[static_cast<size_t>(end - 1)]);
    }
    sum.AddFixed(_closing[static_cast<size_t>(end)]);
    return sum.GetStretchFor(width);
}
