// Span.cpp: bar queries, binary record, identifier resolution and dump of a beam or tuplet span.
#include "core/MusicTerms/Span.h"

#include "core/diag/Assert.h"
#include "core/stream/BinaryStream.h"
#include "core/diag/Trace.h"

#include <stdexcept>

namespace {

class HeadlessSpanEvents : public SpanEvents
{
public:
    int32_t Bar(const Event&) const override { return -1; }
    int32_t SyncNode(const Event&) const override { return -1; }
    const Event* Next(const Event&) const override { return nullptr; }
};

const HeadlessSpanEvents theHeadlessSpanEvents;
const SpanEvents* theSpanEvents = &theHeadlessSpanEvents;

int32_t SpanEventBar(const Event& e) { return theSpanEvents->Bar(e); }
int32_t SpanEventSyncNode(const Event& e) { return theSpanEvents->SyncNode(e); }
const Event* SpanEventNext(const Event& e) { return theSpanEvents->Next(e); }

} // namespace

const SpanEvents& TheSpanEvents()
{
    return *theSpanEvents;
}

void SetSpanEvents(const SpanEvents* events)
{
    AssertGuiThread();
    theSpanEvents = events ? events : &theHeadlessSpanEvents;
}

ScopedSpanEvents::ScopedSpanEvents(const SpanEvents* events) : _previous(&TheSpanEvents())
{
    SetSpanEvents(events);
}

ScopedSpanEvents::~ScopedSpanEvents()
{
    SetSpanEvents(_previous);
}

int32_t Span::GetFromBar() const
{
    if (_fromMode >= 0 || !_from)
        return _fromBar;
    return SpanEventBar(*_from);
}

int32_t Span::GetToBar() const
{
    if (_toMode >= 0 || !_to)
        return _toBar;
    return SpanEventBar(*_to);
}

void Span::Serialize(BinaryStream& s)
{
    if (s._writing) {
        s.WriteUInt(s.GetObjectId(_from));
        s.WriteUInt(s.GetObjectId(_to));
    } else {
        s.Serialize(_fromId);
        s.Serialize(_toId);
        _from = nullptr;
        _to = nullptr;
    }
    s.Serialize(_fromMode);
    s.Serialize(_toMode);
    s.Serialize(_fromBar);
    s.Serialize(_toBar);
}

void Span::ResolveEvents(const std::unordered_map<uint32_t, Event*>& events)
{
    const auto from = events.find(_fromId);
    if (from == events.end() || !from->second)
        throw std::runtime_error("_from");
    const auto to = events.find(_toId);
    if (to == events.end() || !to->second)
        throw std::runtime_error("_to");
    _from = from->second;
    _to = to->second;
}

const Event* Span::GetEndEvent() const
{
    for (const Event* e = _from; e; e = SpanEventNext(*e))
        if (e == _to)
            return e;
    return nullptr;
}

void Span::DumpHeader()
{
    Trace("  (Anfangsevent)->(Endevent)\n");
}

void Span::Dump() const
{
    const int32_t fromBar = _from ? SpanEventBar(*_from) : -1;
    const int32_t fromNode = _from ? SpanEventSyncNode(*_from) : -1;
    if (_fromMode < 0)
        Trace("  ([%d:%d])->", fromBar, fromNode);
    else
        Trace("  ([%d:%d],sta)->", fromBar, fromNode);
    if (_toMode >= 0)
        Trace("( end  ) ");
    else
        Trace("([%d:%d]) ", _to ? SpanEventBar(*_to) : -1, _to ? SpanEventSyncNode(*_to) : -1);
}
