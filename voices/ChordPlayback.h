// ChordPlayback.h: tremolos and arpeggios of a chord expanded into timed note messages.
//
// The voice's playback walk hands these routines its running state; they write into a
// track through the small interface below, which the MIDI library's track implements.
#pragma once

#include "midi/MidiEvent.h"

#include <cstdint>

class SONote;
class Note;
class OrnamentPattern;

// One message as a track stores it: time in ticks, status, two data bytes and a zero byte.
using MidiRecord = MidiEvent;

class PlaybackTrack
{
public:
    virtual ~PlaybackTrack() = default;
    virtual int GetChannel() const = 0;
    virtual void AddEvent(const MidiRecord& record) = 0;
    // The same with the link to the score note (play cursor, on-screen keyboard).
    virtual void AddScoreEvent(const MidiRecord& record) = 0;
};

// The running state of one voice's playback walk that the expansions read and change.
struct ChordPlaybackState
{
    PlaybackTrack* track = nullptr;
    bool scoreLinks = false;
    bool heldKeys[128] = {};      // a tie holds the key over into the next note
    int transposition = 0;
    int velocity = 100;
    bool velocityFromNotes = false;
    bool arpeggioStealTime = false;   // the arpeggio starts early so its last head is on the beat
    bool deadNotes = false;           // the current program plays dead notes short

    int NoteVelocity(const Note& head) const;
    void NoteOn(int time, int key, int velocity);
    void NoteOff(int time, int key, int velocity);
};

// Repeated strokes of the chord's heads; keys that fall outside 0..127 are not played.
void PlayRepeatTremolo(ChordPlaybackState& state, const SONote& chord, int time);
// Strokes alternating between the chord and the next one; returns the events the walk
// advances by: 2, or 1 when the next event is no chord (the problem is reported, nothing played).
int PlayAlternatingTremolo(ChordPlaybackState& state, const SONote& chord, int time);
// The heads one after the other, all ending together at time + played + endOffset - 2.
void PlayArpeggio(ChordPlaybackState& state, const SONote& chord, int time, int endOffset, int played);
// The ornament's notes for every head: `stepLength` ticks to a pattern step, ending at
// time + played - 2; with `modernTrill` a pattern that does not repeat starts early so
// that its last note falls on the beat (never before tick 0).
void PlayOrnament(ChordPlaybackState& state, const SONote& chord, const OrnamentPattern& pattern, int time,
                  int played, int stepLength, bool modernTrill);
