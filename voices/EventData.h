// EventData.h: the flat record through which every event class gives and takes its state.
//
// Readers, undo commands and copies build events from it; GetData and SetData
// of each event class fill and read it. The record owns its additions and lyrics.
#pragma once

#include "core/MusicTerms/NoteValue.h"
#include "voices/ArpeggioData.h"
#include "voices/MidiChange.h"
#include "voices/Note.h"

#include <cstdint>
#include <string>
#include <vector>

class EventAddition;
class EventLyrics;

class EventData
{
public:
    EventData();
    explicit EventData(const NoteValue& value);
    virtual ~EventData();

    EventData(const EventData&) = delete;
    EventData& operator=(const EventData&) = delete;

    void Reset();            // keeps kind, noteCount, grace and extraFlag
    void DeleteAdditions();
    void DeleteLyrics();

    uint8_t kind = 2;        // 0 chords, 1 rests and bar rests, a bar repeat its type
    NoteValue noteValue{NVQuarter, 0, 1, 1};
    int16_t numBeats = 1;
    std::vector<Note> notes;
    uint8_t noteCount = 0;
    uint8_t restShift = 0;
    uint8_t restUserY = 0;
    uint8_t restUserSet = 0;
    uint8_t noteSize = 0;
    uint32_t color = 0;
    uint8_t extern_ = 0;     // staff offset ("extern")
    int16_t lenCorr = 0;
    MidiChange midi;
    std::vector<EventAddition*> additions;   // owned
    NoteValue tremoloValue{NVUndefined, 0, 1, 1};
    int16_t tremoloDy = 0;
    uint8_t repeatedTremolo = 0;
    uint8_t alternatingTremolo = 0;
    ArpeggioData arpeggio;
    uint8_t chordFlags = 0;
    uint8_t drumFlags = 0;
    EventLyrics* lyrics = nullptr;           // owned
    int32_t dxUser = 0;
    void* readerPtr = nullptr;
    uint8_t grace = 0;
    std::string action;
    uint8_t display = 0;
    int32_t clef = 1;
    uint8_t envflags = 2;
    uint8_t beamUser = 0;
    uint8_t beamDiv = 0;
    uint8_t stemForce = 0;
    uint8_t stemUp = 1;
    uint8_t stemUpAuto = 1;
    uint8_t extraFlag = 0;
    uint8_t repeatFlag = 0;
    int32_t repeatDx = 0;
    int32_t repeatDy = 0;
    int32_t repeatCount = 0;
    uint8_t readerByte1 = 0;
    uint8_t readerByte2 = 0;
    int32_t readerPos1 = -1;
    int32_t readerPos2 = -1;
    int32_t readerValue = 0;
    // Insertion options of a new note: after a dotted note take the value that completes
    // the dotted rhythm, unless the hold is set.
    uint8_t dottedCompletion = 0;
    uint8_t dottedCompletionHold = 0;
};
