// Span.h: the reach of a beam or a tuplet from a start event to an end event of one voice.
#pragma once

#include <cstdint>
#include <unordered_map>

class BinaryStream;
class Event;

// The event facts a span reads. The event library defines these three functions;
// core sits below it and sees the event class only by name.
int32_t SpanEventBar(const Event& e);        // bar index of the event in its voice
int32_t SpanEventSyncNode(const Event& e);   // index of its synchronisation node
const Event* SpanEventNext(const Event& e);  // next event of the voice, null at the end

class Span
{
public:
    Span() = default;
    Span(Event* from, Event* to) : _from(from), _to(to) {}

    // A negative mode means "the bar of the event"; 0 or more means the stored bar.
    int32_t GetFromBar() const;
    int32_t GetToBar() const;
    bool IsAcrossBars() const { return GetToBar() > GetFromBar(); }

    // Writing stores the events as the identifiers the stream gives them
    // (BinaryStream::GetObjectId); reading keeps the identifiers until
    // ResolveEvents. Then the four 16-bit bar fields.
    void Serialize(BinaryStream& s);
    // Replaces the read identifiers by the events of the voice reader's map;
    // an identifier missing from the map throws "_from" or "_to".
    void ResolveEvents(const std::unordered_map<uint32_t, Event*>& events);

    // Follows the next links from the start event to the end event; null when
    // the chain ends before reaching it.
    const Event* GetEndEvent() const;

    static void DumpHeader();
    void Dump() const;

    Event* _from = nullptr;
    Event* _to = nullptr;
    int16_t _fromMode = -1;
    int16_t _toMode = -1;
    int16_t _fromBar = 0;
    int16_t _toBar = 0;

private:
    uint32_t _fromId = 0;   // identifiers read, waiting for ResolveEvents
    uint32_t _toId = 0;
};
