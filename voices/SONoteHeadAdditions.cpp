// SONoteHeadAdditions.cpp: additions bound to one head of a chord follow that head when heads
// are removed or added.
#include "notation/EventAddition.h"
#include "voices/SONote.h"

void SONote::RemoveHeadAdditions(int i)
{
    for (auto it = _additions.begin(); it != _additions.end();) {
        EventAddition* a = *it;
        if (a->_headIndex != EventAddition::kNoHead && a->_headIndex == i) {
            delete a;
            it = _additions.erase(it);
            continue;
        }
        if (a->_headIndex != EventAddition::kNoHead && a->_headIndex > i)
            --a->_headIndex;
        ++it;
    }
}

void SONote::ShiftHeadAdditions(int i)
{
    for (EventAddition* a : _additions)
        if (a->_headIndex != EventAddition::kNoHead && a->_headIndex >= i && a->_headIndex + 1 < EventAddition::kNoHead)
            ++a->_headIndex;
}
