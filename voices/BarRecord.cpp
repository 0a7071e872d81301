// BarRecord.cpp: a voice's bar record and its cached rest tests.
#include "voices/BarRecord.h"

#include "notation/EventAddition.h"
#include "voices/BarRest.h"
#include "voices/Event.h"

namespace {

// Addition types of the event record: 0 music symbol, 4 chord symbol, 5 grid.
bool CarriesContent(const Event& e)
{
    for (const EventAddition* a : e._additions) {
        const int type = a->GetAdditionType();
        if (type == 0 || type == 4 || type == 5)
            return true;
    }
    return false;
}

}  // namespace

void BarRecord::Reset()
{
    _autoBeam = true;
    _first = nullptr;
    _count = 0;
    _totalTicks = 0;
    _top = 0;
    _bottom = 0;
    _stemDirection = 2;
    _dist.Reset();
    _flags |= kRestsStale | kContentStale;
}

bool BarRecord::HasOnlyRests()
{
    if (!TestFlags(kRestsStale))
        return _onlyRests;
    bool only = true;
    const Event* e = _first;
    for (int i = 0; i < _count && e; ++i, e = e->_next)
        if (!e->IsRest()) {
            only = false;
            break;
        }
    _onlyRests = only;
    ClearFlags(kRestsStale);
    return only;
}

bool BarRecord::IsEmptyOfContent()
{
    if (!TestFlags(kContentStale))
        return _emptyOfContent;
    bool empty = true;
    const Event* e = _first;
    for (int i = 0; i < _count && e; ++i, e = e->_next)
        if (!e->IsRest() || CarriesContent(*e)) {
            empty = false;
            break;
        }
    _emptyOfContent = empty;
    ClearFlags(kContentStale);
    return empty;
}

bool BarRecord::IsSingleBarRest(Event** out) const
{
    Event* found = nullptr;
    if (_count == 1 && _first && dynamic_cast<BarRest*>(_first))
        found = _first;
    if (out)
        *out = found;
    return found != nullptr;
}

bool BarRecord::IsWholeBarRestOf(int n) const
{
    if (_count == 0 || !_first)
        return true;
    if (_count != 1)
        return false;
    if (const auto* multi = dynamic_cast<const MultibarRest*>(_first))
        return multi->_n == n;
    return dynamic_cast<const BarRest*>(_first) != nullptr && n == 1;
}
