// MSpan.cpp: span ends, system parts, inner events, the record and the resolving of its references.
#include "notation/MSpan.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "document/MasterBar.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <stdexcept>

namespace {

int EventX(const Event* e)
{
    return e->GetX();
}

// Bars of one system share their line number; without a layout every bar counts as one system.
bool SameSystem(const Event* a, const Event* b)
{
    const Voice* voice = a->GetVoice();
    const MasterBar* ba = voice ? voice->GetMasterBar(a->_ibar) : nullptr;
    const MasterBar* bb = voice ? voice->GetMasterBar(b->_ibar) : nullptr;
    return !ba || !bb || ba->_lineNumber == bb->_lineNumber;
}

// Place of an event in its bar (0 for the first).
int PlaceInBar(const Event* e)
{
    int n = 0;
    for (const Event* p = e->_prev; p && p->_ibar == e->_ibar; p = p->_prev)
        ++n;
    return n;
}

}  // namespace

MSpan::MSpan(Event* from, Event* to) : _from(from), _to(to) {}

MSpan::MSpan(Event* from, int barFrom, Event* to, int barTo) : _from(from), _to(to)
{
    if (!from)
        _barfrom = static_cast<int16_t>(barFrom);
    if (!to)
        _barto = static_cast<int16_t>(barTo);
}

void MSpan::AddInnerPart(Event* event)
{
    if (!_inner)
        _inner = std::make_shared<InnerList>();
    _inner->push_back(event);
}

void MSpan::UnshareInner()
{
    if (_inner)
        _inner = std::make_shared<InnerList>(*_inner);
}

int MSpan::GetFromBar() const
{
    if (_barfrom != -1 || !_from)
        return _barfrom;
    return _from->_ibar;
}

int MSpan::GetToBar() const
{
    if (_barto != -1 || !_to)
        return _barto;
    return _to->_ibar;
}

namespace {

// The first event of the voice in `bar` (the events stand in bar order), found through the
// bar's record; null when the bar has none.
Event* FirstEventInBar(const Voice& voice, int bar)
{
    if (bar >= 0 && bar < voice.GetBarCount()) {
        Event* e = voice.GetBarRecord(bar)._first;
        if (e && e->_ibar == bar)
            return e;
    }
    for (Event* e = voice.GetFirstEvent(); e && e->_ibar <= bar; e = e->_next)
        if (e->_ibar == bar)
            return e;
    return nullptr;
}

}  // namespace

void MSpan::GetEventRange(const Voice& voice, Event*& first, Event*& last) const
{
    // Every span of every voice asks this at each layout: the bar records find the bar's
    // events without walking the voice from its start.
    first = _from;
    if (_barfrom != -1 || !_from)
        first = FirstEventInBar(voice, _barfrom);
    last = _to;
    if (_barto != -1 || !_to) {
        last = FirstEventInBar(voice, _barto);
        while (last && last->_next && last->_next->_ibar == _barto)
            last = last->_next;
    }
}

void MSpan::SetFromBar(int bar)
{
    _barfrom = static_cast<int16_t>(bar);
    if (!_inner)
        return;
    size_t i = 0;
    while (i < _inner->size() && (*_inner)[i]->_ibar < bar)
        ++i;
    _innerFirst = static_cast<uint8_t>(i);
}

void MSpan::SetToBar(int bar)
{
    _barto = static_cast<int16_t>(bar);
    if (!_inner)
        return;
    int i = static_cast<int>(_inner->size()) - 1;
    while (i >= 0 && (*_inner)[static_cast<size_t>(i)]->_ibar > bar)
        --i;
    _innerLast = i < 0 ? kInnerToEnd : static_cast<uint8_t>(i);
}

void MSpan::ShiftInnerRange(int n)
{
    _innerFirst = static_cast<uint8_t>(_innerFirst + n);
    _innerLast = static_cast<uint8_t>(_innerLast + n);
}

int MSpan::FindInner(const Event* event) const
{
    if (!_inner)
        return -1;
    for (size_t i = 0; i < _inner->size(); ++i)
        if ((*_inner)[i] == event)
            return static_cast<int>(i);
    return -1;
}

bool MSpan::Contains(const Event* event) const
{
    const int bar = event->_ibar;
    if (!_from && !_to)
        return bar >= GetFromBar() && bar <= GetToBar();
    if (!_from)
        return !Event::IsAfter(event, _to) && bar >= GetFromBar();
    if (event == _from)
        return true;
    if (_to) {
        for (const Event* e = _from; e; e = e->_next) {
            if (e == event)
                return true;
            if (e == _to)
                break;
        }
        return false;
    }
    return !Event::IsBefore(event, _from) && bar <= GetToBar();
}

void MSpan::ReanchorFrom(int x, int& shift)
{
    shift = 0;
    if (!_from)
        return;
    const int d = EventX(_from);
    if (d < x) {
        if (_to == _from)
            return;
        Event* next = _from->_next;
        if (next && next != _to && SameSystem(next, _from) && EventX(next) - next->GetLeftWidth() < x) {
            shift = EventX(next) - d;
            _from = next;
        }
    } else if (x < d) {
        Event* prev = _from->_prev;
        if (prev && SameSystem(prev, _from) && x < EventX(prev) + prev->GetRightWidth()) {
            shift = EventX(prev) - d;
            _from = prev;
        }
    }
}

void MSpan::ReanchorTo(int x, int& shift)
{
    shift = 0;
    if (!_to)
        return;
    const int d = EventX(_to);
    if (d < x) {
        Event* next = _to->_next;
        if (next && SameSystem(next, _to) && EventX(next) - next->GetLeftWidth() < x) {
            shift = EventX(next) - d;
            _to = next;
        }
    } else if (x < d) {
        if (_to == _from)
            return;
        Event* prev = _to->_prev;
        if (prev && prev != _from && SameSystem(prev, _to) && x < EventX(prev) + prev->GetRightWidth()) {
            shift = EventX(prev) - d;
            _to = prev;
        }
    }
}

void MSpan::Rejoin()
{
    if (_to) {
        _barto = -1;
    } else {
        const MSpan* last = this;
        while (last->_next)
            last = last->_next;
        SetToBar(last->_barto);
    }
    _next = nullptr;
    _innerFirst = 0;
    _innerLast = kInnerToEnd;
}

void MSpan::Serialize(BinaryStream& s)
{
    if (s._writing) {
        uint32_t id = s.GetObjectId(_from);
        s.Serialize(id);
        id = s.GetObjectId(_to);
        s.Serialize(id);
        int32_t count = InnerCount();
        s.Serialize(count);
        for (int i = 0; i < count; ++i) {
            id = s.GetObjectId((*_inner)[static_cast<size_t>(i)]);
            s.Serialize(id);
        }
        id = s.GetObjectId(_prev);
        s.Serialize(id);
        id = s.GetObjectId(_next);
        s.Serialize(id);
    } else {
        s.Serialize(_fromId);
        s.Serialize(_toId);
        int32_t count = 0;
        s.Serialize(count);
        const int64_t left = s.BytesLeft();
        if (count < 0 || (left >= 0 && count > left / 4))
            s.Damaged("span with " + std::to_string(count) + " inner events");
        _innerIds.assign(static_cast<size_t>(count), 0);
        for (uint32_t& id : _innerIds)
            s.Serialize(id);
        s.Serialize(_prevId);
        s.Serialize(_nextId);
        _from = _to = nullptr;
        _prev = _next = nullptr;
        _inner.reset();
    }
    s.Serialize(_barfrom);
    s.Serialize(_barto);
}

void MSpan::ResolveEvents(const std::unordered_map<uint32_t, Event*>& events)
{
    auto find = [&](uint32_t id, const char* what) -> Event* {
        if (id == 0)
            return nullptr;
        auto it = events.find(id);
        if (it == events.end())
            throw FileDamage(what, -1, std::string());
        return it->second;
    };
    _from = find(_fromId, "_from");
    _to = find(_toId, "_to");
    for (uint32_t id : _innerIds)
        AddInnerPart(find(id, "_inner"));
    _fromId = _toId = 0;
    _innerIds.clear();
}

void MSpan::ResolveLinks(const std::unordered_map<uint32_t, MSpan*>& spans, bool& ok)
{
    auto find = [&](uint32_t id) -> MSpan* {
        if (id == 0)
            return nullptr;
        auto it = spans.find(id);
        if (it == spans.end()) {
            ok = false;
            return nullptr;
        }
        return it->second;
    };
    _prev = find(_prevId);
    _next = find(_nextId);
    _prevId = _nextId = 0;
}

void MSpan::Dump() const
{
    Trace("\nthis  = %p\n", static_cast<const void*>(this));
    Trace("_from = %p\n", static_cast<const void*>(_from));
    Trace("_to   = %p\n", static_cast<const void*>(_to));
    Trace("_prev = %p\n", static_cast<const void*>(_prev));
    Trace("_next = %p\n", static_cast<const void*>(_next));
    Trace("_barfrom = %d\n", _barfrom);
    Trace("_barto   = %d\n", _barto);
    if (_from)
        Trace("  [%d:%d]->", _from->_ibar, PlaceInBar(_from));
    else
        Trace("  [%d,sta]->", _barfrom);
    if (_to)
        Trace("[%d:%d] ", _to->_ibar, PlaceInBar(_to));
    else
        Trace("[%d:end] ", _barto);
    if (_inner) {
        Trace("%d Innenpunkte ", InnerCount());
        Trace("(%d-%d)", _innerFirst, _innerLast);
    }
    Trace("\n");
}
