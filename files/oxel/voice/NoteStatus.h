// NoteStatus.h: the event being read by the voice reader (value, heads, pending additions) and the volta state.
#pragma once

#include "voices/EventData.h"

#include <cstdint>
#include <string>

class EventAddition;

// The note head being read: accidental, staff line, step and head shape.
struct NoteHeadStatus
{
    uint8_t accidental = 0;        // 0 none; index of the spellings of AccidentalFromText
    uint8_t accidentalFlags = 0;   // 0x80 small, 0x40 in parentheses
    int line = 0;                  // step minus the clef's offset
    int step = 0;                  // diatonic step, 35 is middle C
    int headType = 0;              // index of the note-head names
    int extra[3] = {-1, -1, -1};

    void Reset() { *this = NoteHeadStatus{}; }
};

// The data of the event under construction. The event record part carries the
// note value, the heads, the additions and lyrics; the rest is the reader's own.
struct NoteStatus : public EventData
{
    NoteStatus();
    ~NoteStatus() override;

    NoteStatus(const NoteStatus&) = delete;
    NoteStatus& operator=(const NoteStatus&) = delete;

    void ResetExtras();
    // After every finished event: what belongs to one event is cleared, the
    // note value, the colour and the head's step and shape carry over.
    void ResetForNextEvent();
    void ResetAll();

    NoteHeadStatus head;
    int headState = 2;
    int reserved1 = 0;
    int chordSymbolCount = 0;
    int reserved2 = 0;
    uint8_t savedGroupFlag = 0;               // the note size when the last grace group opened
    EventAddition* pendingPositioned = nullptr;   // owned by the additions list; takes the next event's height
    uint8_t hideFlag = 0;                     // event display bits asked for the next event (0x10 hidden)
    int restOffset = 0;                       // "py" / "uy": the rest's vertical shift
    int restUserOffset = 0;                   // Rest{DY=/Y=}
    int restUserMode = 0;                     // 1 relative (DY), 2 absolute (Y)
    bool moveTimePending = false;
    int moveTimeValue = 0;
};

// Automatic first and second endings (the Wh command and repeat bar lines).
struct VoltaState
{
    VoltaState() { Clear(); }
    void Clear()
    {
        mode = 0;
        label.clear();
        fromBar = -1;
        open = 0;
    }

    int mode = 0;     // 0 none, 1 waiting for the end of the repeated part, 2 the second ending follows
    std::string label;
    int fromBar = -1;
    uint8_t open = 0;
};
