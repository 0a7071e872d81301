// NoteStatus.cpp: resets of the event being read.
#include "files/oxel/voice/NoteStatus.h"

NoteStatus::NoteStatus()
{
    ResetExtras();
}

NoteStatus::~NoteStatus() = default;

void NoteStatus::ResetExtras()
{
    head.Reset();
    headState = 2;
    reserved1 = 0;
    chordSymbolCount = 0;
    reserved2 = 0;
    savedGroupFlag = 0;
    pendingPositioned = nullptr;
    hideFlag = 0;
    restOffset = 0;
    restUserOffset = 0;
    restUserMode = 0;
    moveTimePending = false;
    moveTimeValue = 0;
}

void NoteStatus::ResetForNextEvent()
{
    // The objects went to the event; whatever is left here is not ours to delete.
    additions.clear();
    notes.clear();
    noteCount = 0;
    envflags = static_cast<uint8_t>(envflags & ~8);
    lenCorr = 0;
    restShift = 0;
    restUserY = 0;
    restUserSet = 0;
    tremoloValue = NoteValue(NVUndefined, 0, 1, 1);
    tremoloDy = 0;
    repeatedTremolo = 0;
    alternatingTremolo = 0;
    arpeggio.Init();
    chordFlags = 0;
    dxUser = 0;
    display = 0;
    stemForce = 0;
    beamDiv = 0;
    beamUser = 0;
    numBeats = 1;
    midi.Reset();
    action.clear();
    lyrics = nullptr;
    // The next event keeps the step and head type, and a group flag saved for it.
    const int step = head.step;
    const int headType = head.headType;
    const auto groupFlag = savedGroupFlag;
    ResetExtras();
    head.step = step;
    head.headType = headType;
    savedGroupFlag = groupFlag;
}

void NoteStatus::ResetAll()
{
    ResetForNextEvent();
    grace = 0;
    noteSize = 0;
    drumFlags = 0;
}
