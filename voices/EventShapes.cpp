// EventShapes.cpp: the event's walk over the shapes it holds.
#include "voices/Event.h"

#include "notation/EventAddition.h"
#include "notation/ShapeTool.h"
#include "text/TextVisitor.h"
#include "voices/BarRecord.h"
#include "voices/Voice.h"

void Event::VisitShapes(ShapeVisitor& visitor)
{
    // The index in the bar counts from the bar's first event.
    int index = 0;
    if (const Voice* voice = GetVoice(); voice && _ibar >= 0 && _ibar < voice->GetBarCount()) {
        const BarRecord& record = voice->GetBarRecord(_ibar);
        for (const Event* e = record._first; e && e != this && index < record._count; e = e->_next)
            ++index;
    }
    VisitShapes(visitor, index);
}

void Event::VisitShapes(ShapeVisitor& visitor, int indexInBar)
{
    if (auto* where = dynamic_cast<DocumentLocation*>(&visitor)) {
        where->_iBar = _ibar;
        where->_reserved1 = indexInBar;
    }
    for (EventAddition* a : _additions)
        a->VisitShapes(visitor);
}
