// VoiceReadState.h: what the voice reader keeps pending per voice (ties, beams, tuplets, wedges, slurs, lines) and the rhythm list.
#pragma once

#include "core/MusicTerms/NoteValue.h"
#include "notation/OpenBeamStack.h"
#include "notation/PendingTuplet.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Beam;
class Event;
class Ottava;
class SpannedObject;
class Tuplet;
class Voice;

// The note values that successive events take in turn.
class NoteValueCycle
{
public:
    NoteValueCycle() : _values{NoteValue(NVQuarter, 0, 1, 1)} {}

    NoteValue Next();
    void Add(const NoteValue& value);
    void SetSingle(const NoteValue& value);
    const std::vector<NoteValue>& Values() const { return _values; }

private:
    int _index = -1;
    std::vector<NoteValue> _values;
    int _mode = 0;   // 0 initial, 1 taking, 2 adding
};

// The open tuplet group of a voice.
using TupletState = PendingTuplet;

struct WedgeEntry
{
    SpannedObject* wedge = nullptr;  // owned until it is handed to the voice
    bool startPending = false;
    bool endPending = false;
};

// A slur waiting for its events.
struct SlurRequest
{
    SlurReading reading;
    int fromBar = -1;                // -1: the next event
    int toBar = -1;
    Event* startEvent = nullptr;
    Event* endEvent = nullptr;
    bool waitingForStart = true;
    bool waitingForEnd = false;
};

// One of the six line objects between events (dash line, line, barre line,
// text line, rectangle, snap area).
struct LineSlot
{
    bool startPending = false;
    bool endPending = false;
    SpannedObject* object = nullptr;   // owned until it is handed to the voice
};

struct PedalSlot
{
    bool downPending = false;
    bool changePending = false;
    bool upPending = false;
    int changeDx = 0;                  // x offset of the pending change
    SpannedObject* line = nullptr;     // owned until it is handed to the voice
};

// A line of the PedalLine command: already in the voice, its end and changes
// still to come.
struct PendingPedalLine
{
    struct Inner
    {
        int countdown = -1;            // events until the change; below 1: none
        int dx = 0;
    };
    SpannedObject* line = nullptr;     // owned by the voice
    int eventsToCome = 0;
    std::vector<Inner> inner;
};

struct VoiceReadState
{
    VoiceReadState() = default;
    VoiceReadState(const VoiceReadState&) = delete;
    VoiceReadState& operator=(const VoiceReadState&) = delete;
    ~VoiceReadState();

    // Deletes what no voice took over and returns to the start values.
    void Clear();
    void DeleteOwned();
    void RequestTieToNext();
    void RequestChordTies();
    void CancelTieToNext();
    std::vector<TieReading>& CurrentTieList() { return tieNotes[tieList & 1]; }

    int events = 0;
    int eventsInBar = 0;
    int refStep = 0;
    int savedStep = 0;
    std::vector<SlurRequest> slurs;
    int slurStartsPending = 0;
    int slurEndsPending = 0;
    int ottavaMode = 0;                // 0 none, 1 waiting for its first event, 2 running
    Ottava* ottava = nullptr;          // owned until it is handed to the voice
    int wedgeStartsPending = 0;
    int wedgeEndsPending = 0;
    std::vector<WedgeEntry> wedges;
    bool tieRequested = false;
    bool tieToNext = false;
    int tieList = 0;
    std::vector<TieReading> tieNotes[2];
    bool leftTiePending = false;
    bool rightTiePending = false;
    OpenBeamStack beams;               // their beams are the stack's until they are closed
    int stemDirOnce = 2;
    int stemDir = 2;
    TupletState tuplet;
    Event* lastEvent = nullptr;
    int16_t headType = 0;
    LineSlot lines[6];
    PedalSlot pedal;
    std::vector<PendingPedalLine> pedalLines;
};
