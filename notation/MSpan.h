// MSpan.h: the link between the two ends of a spanned object: events or bars, system parts, inner events.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class BinaryStream;
class Event;
class Voice;

class MSpan
{
public:
    using InnerList = std::vector<Event*>;
    static constexpr uint8_t kInnerToEnd = 255;

    MSpan() = default;
    MSpan(Event* from, Event* to);
    // An ends record: an end with an event takes it (bar field -1), an end
    // without one takes the bar.
    MSpan(Event* from, int barFrom, Event* to, int barTo);
    // Copies every member. The system parts of one span share its inner list;
    // the list lives as long as any part holds it, so no part frees it twice.
    MSpan(const MSpan& other) = default;
    MSpan& operator=(const MSpan& other) = default;
    virtual ~MSpan() = default;

    // Virtual slots (the voice calls them; most are empty here).
    virtual void AttachToEvents() {}
    virtual void DetachFromEvents() {}
    virtual void AddStartCount() {}
    virtual void RemoveStartCount() {}
    virtual void OnBrokenStart() {}
    virtual void OnBrokenEnd() {}
    virtual void Hook7() {}
    virtual void Hook8() {}
    virtual void Hook9() {}
    virtual void Hook10() {}
    virtual bool IsWedge() const { return false; }
    virtual void Dump() const;
    virtual void AddInnerPart(Event* event);

    int GetFromBar() const;
    int GetToBar() const;
    bool CrossesBars() const { return GetFromBar() < GetToBar(); }
    // First and last covered event (an end bar gives its first or last event;
    // null when that bar has none).
    void GetEventRange(const Voice& voice, Event*& first, Event*& last) const;
    void SetFromBar(int bar);
    void SetToBar(int bar);
    void ShiftInnerRange(int n);
    void SetTo(Event* to) { _to = to; }
    void SetFrom(Event* from) { _from = from; }
    bool IsBroken() const { return _prev != nullptr || _next != nullptr; }
    int FindInner(const Event* event) const;
    int InnerCount() const { return _inner ? static_cast<int>(_inner->size()) : 0; }
    const InnerList* Inner() const { return _inner.get(); }
    bool Contains(const Event* event) const;
    // A handle dragged to x moves the end at most one event; `shift` gets the
    // change of the end's x (0 when nothing moved).
    void ReanchorFrom(int x, int& shift);
    void ReanchorTo(int x, int& shift);
    void Rejoin();
    // A copy made outside span breaking takes its own inner list.
    void UnshareInner();

    // Ends and links as 32-bit identifiers of the stream (0 none); reading keeps
    // them until ResolveEvents and ResolveLinks.
    void Serialize(BinaryStream& s);
    void ResolveEvents(const std::unordered_map<uint32_t, Event*>& events);
    void ResolveLinks(const std::unordered_map<uint32_t, MSpan*>& spans, bool& ok);

    Event* _from = nullptr;
    Event* _to = nullptr;
    MSpan* _prev = nullptr;
    MSpan* _next = nullptr;
    int16_t _barfrom = -1;
    int16_t _barto = -1;
    std::shared_ptr<InnerList> _inner;
    uint8_t _innerFirst = 0;
    uint8_t _innerLast = kInnerToEnd;

private:
    // Identifiers read from a stream, waiting to be resolved.
    uint32_t _fromId = 0;
    uint32_t _toId = 0;
    uint32_t _prevId = 0;
    uint32_t _nextId = 0;
    std::vector<uint32_t> _innerIds;
};
