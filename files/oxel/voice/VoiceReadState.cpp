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

// ---------------------------------------------------------------- TupletState

TupletState::TupletState() = default;
TupletState::TupletState(TupletState&&) noexcept = default;
TupletState& TupletState::operator=(TupletState&&) noexcept = default;
TupletState::~TupletState() = default;

void TupletState::SetBeat(int nominal)
{
    if (!tuplet)
        return;
    tuplet->_ratio._beat = static_cast<uint8_t>(nominal);
    groupLength = tuplet->_ratio._irr * TupletRatio::BeatTicks(nominal);
    beatPending = false;
}

std::unique_ptr<Tuplet> TupletState::Take()
{
    std::unique_ptr<Tuplet> out = std::move(tuplet);
    Clear();
    return out;
}

std::unique_ptr<Tuplet> TupletState::TakeAndRestart()
{
    std::unique_ptr<Tuplet> out = std::move(tuplet);
    const int length = groupLength;
    Clear();
    if (out) {
        tuplet = std::make_unique<Tuplet>(out->_pVoice);
        tuplet->_ratio = out->_ratio;
        tuplet->_bracket = out->_bracket;
        tuplet->_figure = out->_figure;
        tuplet->_hide = out->_hide;
        tuplet->_location = out->_location;
        tuplet->_locSetting = out->_locSetting;
        tuplet->_tupletFlags = out->_tupletFlags;
        groupLength = length;
    }
    repeat = true;
    return out;
}

void TupletState::Clear()
{
    tuplet.reset();
    groupLength = 0;
    groupFilled = 0;
    beatPending = false;
    repeat = false;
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
    for (BeamEntry& b : beams)
        delete b.beam;
    beams.clear();
    delete ottava;
    ottava = nullptr;
    for (LineSlot& slot : lines) {
        delete slot.object;
        slot = LineSlot{};
    }
    delete pedal.line;
    pedal = PedalSlot{};
    pedalLines.clear();   // their lines belong to the voice
    tuplet.Clear();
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
