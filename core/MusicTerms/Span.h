// Span.h: the reach of a beam or a tuplet from a start event to an end event of one voice.
#pragma once

#include <cstdint>
#include <unordered_map>

class BinaryStream;
class Event;

// The event facts a span reads. core sits below the voices and sees the event
// class only by name: the voices library installs the real answers at start-up
// (SetSpanEvents); until then a headless default knows no events (bar -1,
// node -1, no next event). Installed and asked on the GUI thread.
class SpanEvents
{
public:
    virtual ~SpanEvents() = default;
    virtual int32_t Bar(const Event& e) const = 0;         // bar index of the event in its voice
    virtual int32_t SyncNode(const Event& e) const = 0;    // index of its synchronisation node
    virtual const Event* Next(const Event& e) const = 0;   // next event of the voice, null at the end
};

// The installed answers, or the headless default.
const SpanEvents& TheSpanEvents();
// Installs `events` (borrowed; it must outlive its installation); null puts
// back the headless default.
void SetSpanEvents(const SpanEvents* events);

// Installs answers for one scope and puts back the ones before (tests).
class ScopedSpanEvents
{
public:
    explicit ScopedSpanEvents(const SpanEvents* events);
    ~ScopedSpanEvents();
    ScopedSpanEvents(const ScopedSpanEvents&) = delete;
    ScopedSpanEvents& operator=(const ScopedSpanEvents&) = delete;

private:
    const SpanEvents* _previous;
};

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
