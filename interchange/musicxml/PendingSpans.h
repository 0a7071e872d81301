// PendingSpans.h: spans of a MusicXML part (wedges, bracket lines) that wait for the notes of
// their start and end.
//
// A direction opens a wedge before the note it starts at has been read, and
// closes it before its last note. The records wait here: the next note of the
// wedge's staff becomes its start, and once the wedge is ended the next note of
// that staff becomes its end and the wedge is made. A stop with no note of its
// staff after it in the bar ends the wedge at the bar's end: on the last note
// its voice had read when the stop came.
//
// A wedge the file never stops (a new start of its number comes while it is open)
// ends where a hairpin leads: at the first note of its staff with a dynamic after
// its start; without one, at the end of the bar it started in.
#pragma once

#include <memory>
#include <vector>

class Event;
class Voice;

class SpanInfo
{
public:
    virtual ~SpanInfo() = default;

    // Makes the span from the start event to `end` in the start event's voice.
    // False when nothing was made (no start event).
    virtual bool Create(Event* end) = 0;

    int staff = 0;               // 0-based staff of the part
    bool startPending = true;    // waiting for its first note
    bool ended = false;          // the stop was read; waiting for its last note
    int number = 1;              // the MusicXML number
    Event* startEvent = nullptr; // owned by its voice
    Event* endAtBarEnd = nullptr; // the start voice's last note when the stop was read
    bool dynamicPending = false; // a dynamic of the staff was read after the start note
                                 // and waits for the next note of the start's voice
    Event* dynamicNote = nullptr; // the first note with a dynamic after the start
    Event* startBarEnd = nullptr; // the start voice's last note at the end of the start's bar

protected:
    // The start event's voice (null without one), with `end` moved into it: a span belongs
    // to one voice, so when its last note stands in another voice of the staff it ends at
    // what its own voice has read by then, and never before its start.
    Voice* SpanVoice(Event*& end) const;
};

// A crescendo or diminuendo wedge. Offsets count up (MusicXML's direction);
// Create turns them into the model's downward y.
class WedgeInfo : public SpanInfo
{
public:
    bool Create(Event* end) override;

    int kind = 0;     // 0 crescendo, 1 diminuendo
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    bool above = false;
    int endIndex = -1;
};

// A bracket: the model's dash line over or under the notes it spans, solid or
// in one of its dash styles.
class LineInfo : public SpanInfo
{
public:
    bool Create(Event* end) override;

    int style = 0;      // the model's dash style: 0 solid
    bool above = true;
};

class PendingSpans
{
public:
    PendingSpans();
    ~PendingSpans();
    PendingSpans(const PendingSpans&) = delete;
    PendingSpans& operator=(const PendingSpans&) = delete;

    // A new wedge {kind, number}: its index, or -1 while a wedge of that number is
    // open (started and not yet stopped).
    int OpenWedge(int kind, int number);
    // A new line record of that number, as OpenWedge.
    int OpenLine(int number);
    // The record at an index returned by OpenWedge; null for another index.
    SpanInfo* At(int index) const;
    WedgeInfo* WedgeAt(int index) const;
    LineInfo* LineAt(int index) const;
    // Marks the waiting, not yet ended record of that number as ended; null when there is none.
    SpanInfo* MarkEnded(int number);

    // Every record of the staff whose start is pending takes the event as its start.
    int BindStarts(int staff, Event* e);
    // Every ended record of the staff whose start is known is made with the
    // event as its end and removed. Records of other staves wait for a note of their own.
    int CreateEnded(int staff, Event* e);
    // At the end of a bar: every ended record still waiting is made ending on the
    // last note its voice had read when its stop came, and removed. Every record still
    // open keeps the last note of its voice as where it ends should its stop never come.
    int CreateEndedAtBarEnd();
    // A dynamic of the staff was read: the next note of their voice is where the staff's open
    // records, started on an earlier note, lead to should their stops never come.
    void DynamicRead(int staff);
    // Ends the open record of that number the file did not stop: made ending on its first
    // note with a dynamic, else on the end of its start's bar, else on its voice's last
    // note, and removed. False when there is no open record of that number.
    bool EndUnstopped(int number);

    bool Empty() const { return _records.empty(); }
    int Size() const { return static_cast<int>(_records.size()); }
    int StartsPending() const { return _startsPending; }
    int EndedCount() const { return _ended; }
    void Clear();

private:
    // Adds the record unless one of its number is open; its index or -1.
    int Open(std::unique_ptr<SpanInfo> record);
    // Makes and removes every ended record whose start is known and for which endOf(record, end)
    // says yes and names its end.
    template <typename EndOf>
    int CreateEndedWhere(EndOf endOf);

    std::vector<std::unique_ptr<SpanInfo>> _records;
    int _startsPending = 0;
    int _ended = 0;
};
