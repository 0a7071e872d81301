// MidiInput.h: what the score window hears from the sequencer and the MIDI
// input, and the seams through which it reaches them.
//
// The sequencer calls a listener on the user-interface thread only. The MIDI
// input device is a seam: without one installed (no device, no MIDI library
// yet) opening it does nothing and step entry waits for keys that never come.
#pragma once

#include "midi/MidiListener.h"

#include <vector>

class MidiInputDevice
{
public:
    virtual ~MidiInputDevice() = default;
    virtual bool Open() { return false; }
    virtual void Start() {}
    virtual void Stop() {}
    virtual bool IsOpen() const { return false; }
    // The sequencer's output devices are open (it then feeds the input itself).
    virtual bool AreSequencerDevicesOpen() const { return false; }
};

// The installed device, else a device that opens nothing.
MidiInputDevice& TheMidiInput();
void SetMidiInput(MidiInputDevice* device);   // not owned; null restores the default

class Piece;

// Where notes from MIDI step entry go. The note tools provide the real
// entry; until one is installed the score window says so and enters nothing.
class StepEntryTarget
{
public:
    virtual ~StepEntryTarget() = default;
    // Appends the held keys (none: a rest) at the step cursor (`staff`, `bar`); the
    // bar entered or -1. `note` receives the entered note (an opaque pointer) or null.
    virtual int AppendStepNote(Piece& piece, int staff, int bar, const std::vector<int>& keys, bool shift,
                               void** note) = 0;
    // Respells the note of `piece` enharmonically; `pitchClass` -1 respells all its
    // pitch classes. False when the note is no longer one of the piece's.
    virtual bool RespellEnharmonic(Piece& piece, void* note, int pitchClass) = 0;
    // Whether the bar at the step cursor is full.
    virtual bool IsStepBarFull(Piece&, int /*staff*/, int /*bar*/) { return false; }
};

StepEntryTarget* TheStepEntryTarget();
void SetStepEntryTarget(StepEntryTarget* target);   // not owned
// The program's entry: the notes palette's value into the active voice of the cursor staff.
StepEntryTarget& ProgramStepEntry();
