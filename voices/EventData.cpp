// EventData.cpp: the record's defaults, reset and the deletion of what it owns.
#include "voices/EventData.h"

#include "notation/EventAddition.h"
#include "voices/LyricsOwnership.h"

EventData::EventData()
{
    Reset();
}

EventData::EventData(const NoteValue& value)
{
    Reset();
    noteValue = value;
}

EventData::~EventData()
{
    DeleteAdditions();
    DeleteLyrics();
}

void EventData::DeleteAdditions()
{
    for (EventAddition* a : additions)
        delete a;
    additions.clear();
}

void EventData::DeleteLyrics()
{
    DestroyLyrics(lyrics);
    lyrics = nullptr;
}

void EventData::Reset()
{
    noteValue = NoteValue(NVQuarter, 0, 1, 1);
    numBeats = 1;
    notes.clear();
    restShift = 0;
    restUserY = 0;
    restUserSet = 0;
    noteSize = 0;
    color = 0;
    extern_ = 0;
    lenCorr = 0;
    midi.Reset();
    DeleteAdditions();
    tremoloValue = NoteValue(NVUndefined, 0, 1, 1);
    tremoloDy = 0;
    repeatedTremolo = 0;
    alternatingTremolo = 0;
    arpeggio.Init();
    chordFlags = 0;
    drumFlags = 0;
    DeleteLyrics();
    dxUser = 0;
    readerPtr = nullptr;
    action.clear();
    display = 0;
    clef = 1;
    envflags = 2;
    beamUser = 0;
    beamDiv = 0;
    stemForce = 0;
    stemUp = 1;
    stemUpAuto = 1;
    repeatFlag = 0;
    repeatDx = 0;
    repeatDy = 0;
    repeatCount = 0;
    readerByte1 = 0;
    readerByte2 = 0;
    readerPos1 = -1;
    readerPos2 = -1;
    readerValue = 0;
}
