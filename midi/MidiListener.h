// MidiListener.h: what the owner of a sequencer (the score window, the MIDI
// device dialog) hears from it: the play position, MIDI input, the request to
// fill the song, the end of recording and of playing. Called on the GUI thread
// only: the threads of playing and input post to the sequencer's queue first.
#pragma once

class MidiListener
{
public:
    virtual ~MidiListener() = default;
    virtual void OnPlayPosition(int bar, int timeSlot) = 0;
    virtual void OnMidiInput(int status, int key, int velocity) = 0;
    virtual void OnFillSequencer(void* sequencer) = 0;
    virtual void OnRecordingDone(void* recorded) = 0;
    virtual void OnPlayStopped() = 0;
};
