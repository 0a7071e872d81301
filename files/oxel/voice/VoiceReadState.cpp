// VoiceReadState.cpp: the rhythm list, the open tuplet group and the pending objects of a voice being read.
#include "files/oxel/voice/VoiceReadState.h"

#include "notation/Beam.h"
#include "notation/Ottava.h"
#include "notation/SpannedObject.h"
#include "notation/Tuplet.h"

// ---------------------------------------------------------------- NoteValueCycle

NoteValue NoteValueCycle::Next()
{
    if (_mode != 1) {
        _mode = 1;
        _index = 0;
    } else if (++_index >= static_cast<int>(_values.size())) {
        _index = 0;
    }
    return _values[static_cast<size_t>(_index)];
}

void NoteValueCycle::Add(const NoteValue& value)
{
    if (_mode == 1) {
        _values.clear();
        _values.push_back(value);
    } else if (_mode == 2) {
        _values.push_back(value);
    } else {
        _values[0] = value;
    }
    _mode = 2;
}

void NoteValueCycle::SetSingle(const NoteValue& value)
{
    _values.assign(1, value);
    _mode = 1;
    _index = 0;
}

// ---------------------------------------------------------------- VoiceReadState

VoiceReadState::~VoiceReadState()
{
    DeleteOwned();
}

void VoiceReadState::DeleteOwned()
{
    for (WedgeEntry& w : wedges)
        delete w.wedge;
    wedges.clear();
    beams.Clear();
    delete ottava;
    ottava = nullptr;
    for (LineSlot& slot : lines) {
        delete slot.object;
        slot = LineSlot{};
    }
    delete pedal.line;
    pedal = PedalSlot{};
    pedalLines.clear();   // their lines belong to the voice
    tuplet.Reset();
}

void VoiceReadState::Clear()
{
    DeleteOwned();
    events = 0;
    eventsInBar = 0;
    refStep = 0;
    savedStep = 0;
    slurs.clear();
    slurStartsPending = 0;
    slurEndsPending = 0;
    ottavaMode = 0;
    wedgeStartsPending = 0;
    wedgeEndsPending = 0;
    tieRequested = false;
    tieToNext = false;
    tieList = 0;
    tieNotes[0].clear();
    tieNotes[1].clear();
    leftTiePending = false;
    rightTiePending = false;
    stemDirOnce = 2;
    stemDir = 2;
    lastEvent = nullptr;
    headType = 0;
}

void VoiceReadState::RequestTieToNext()
{
    if (tieList == 1) {
        std::swap(tieNotes[0], tieNotes[1]);
        tieList = 0;
    }
    tieToNext = true;
    tieRequested = false;
}

void VoiceReadState::RequestChordTies()
{
    tieRequested = true;
    if (tieToNext) {
        tieList = 1;
        tieNotes[1].clear();
    }
}

void VoiceReadState::CancelTieToNext()
{
    tieNotes[0].clear();
    tieToNext = false;
}
