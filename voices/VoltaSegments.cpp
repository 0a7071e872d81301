// VoltaSegments.cpp: a volta's segments, one per system line, and the bar flags they set.
#include "voices/Volta.h"

#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"

VoltaSegment::~VoltaSegment()
{
    if (bar && bar->GetVoltaSegment() == this)
        bar->RegisterVoltaSegment(nullptr);
}

void Volta::BuildSegments(MasterBarList& bars)
{
    DeleteSegments();
    if (_fromBar < 0 || _toBar < _fromBar)
        return;
    if (MasterBar* first = bars.GetBar(static_cast<unsigned>(_fromBar)))
        first->_voltaFlags |= kVoltaStart;
    if (MasterBar* last = bars.GetBar(static_cast<unsigned>(_toBar)))
        last->_voltaFlags |= kVoltaEnd;
    int a = _fromBar;
    for (;;) {
        const MasterBar* bar = bars.GetBar(static_cast<unsigned>(a));
        int e = bar && bar->_lastBarnumInLine >= a ? bar->_lastBarnumInLine : _toBar;
        if (e >= _toBar) {
            AddSegment(a, _toBar, bars);
            break;
        }
        AddSegment(a, e, bars);
        a = e + 1;
    }
}

void Volta::AddSegment(int b, int e, MasterBarList& bars)
{
    MasterBar* first = bars.GetBar(static_cast<unsigned>(b));
    MasterBar* last = bars.GetBar(static_cast<unsigned>(e));
    for (int i = b; i <= e; ++i)
        if (MasterBar* m = bars.GetBar(static_cast<unsigned>(i)))
            m->_voltaFlags |= kInVolta;
    if (first)
        first->_voltaFlags |= kSegmentStart;
    if (last)
        last->_voltaFlags |= kSegmentEnd;
    auto* segment = new VoltaSegment;
    segment->volta = this;
    segment->openEnd = _openEnd;
    segment->firstBar = static_cast<int16_t>(b);
    segment->lastBar = static_cast<int16_t>(e);
    if (first)
        segment->x1 = first->_firstLineBar ? first->GetContentXPos() : first->_xPos;
    // The bracket ends just before the next bar of the line, or at the line's end.
    if (const MasterBar* next = bars.GetBar(static_cast<unsigned>(e + 1)); next && first && e < first->_lastBarnumInLine)
        segment->x2 = next->_xPos;
    else if (last)
        segment->x2 = last->_endX;
    if (segment->x2 < segment->x1)
        Trace("%d %d\n", segment->x1, segment->x2);
    _segments.push_back(segment);
    if (first)
        first->RegisterVoltaSegment(segment);
}
