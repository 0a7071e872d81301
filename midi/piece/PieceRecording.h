// PieceRecording.h: a recorded MIDI track made into notes of the piece's record
// staff (and of the staff below it when the recording is split at a key): the
// recording is quantised as the MIDI import quantises, with the piece's meter,
// and written over the bars of the voice from the recording's start bar on.
#pragma once

#include <string>

class MidiTrack;
class Piece;

// What a recording hands to the score when it ends: the played messages in delta
// times from the start of `startBar` (in the piece's own times, without count-in).
struct RecordedMidi
{
    const MidiTrack* track = nullptr;
    int startBar = 0;
};

// False with the reason when the recording could not be written (the piece is then
// as it was); true also when nothing was played (the piece is unchanged).
bool InsertRecordedMidi(Piece& piece, const RecordedMidi& recorded, std::string* error);
