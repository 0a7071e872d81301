// MidiEvent.h: one timed message of a MIDI track, and the internal kinds a track carries besides MIDI messages.
#pragma once

#include <cstdint>

// Status values below 0x80 are not sent: they mark tempo changes, bars, beats,
// signatures, texts and the links from a sounding note back to the score.
enum MidiEventKind : uint8_t {
    kTempoChange = 0,    // data1..data3: microseconds per quarter, most significant byte first
    kNoteRef = 1,        // data3: the track's index in the song
    kKeyMarker = 2,      // data2: key; data3: 1 the note starts, 0 it ends
    kBeat = 3,           // data1: beat in the bar from 1; data2, data3: the bar's shown number
    kBarMarker = 4,      // data1: sub-position, 255 the bar start; data2, data3: bar index
    kEndMarker = 5,      // end of the played range
    kAllNotesOff = 6,    // every sounding note ends here
    kKeySignature = 7,   // data1: sharps, negative for flats
    kTimeSignature = 8,  // data1: numerator; data2: the denominator's power of two
    kText = 9,           // data1, data2: index into the track's texts; data3: channel, 255 none
    kTrackName = 10,     // the track's name is written here
};

// The four bytes from status on go out as one short message with status in the lowest byte.
struct MidiEvent
{
    int32_t time = 0;   // a delta or an absolute time, as the track's time mode says
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t data3 = 0;

    bool IsChannelMessage() const { return status >= 0x80 && status < 0xF0; }
    bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data2 > 0; }
    bool IsNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0); }
    int Channel() const { return status & 15; }
    friend bool operator==(const MidiEvent&, const MidiEvent&) = default;
};
