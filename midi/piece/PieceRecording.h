// PieceRecording.h: a recorded MIDI track made into notes of the piece's record
// staff (and of the staff below it when the recording is split at a key): the
// recording is quantised as the MIDI import quantises, with the piece's meter,
// and written over the bars of the voice from the recording's start bar on.
#pragma once

#include <string>

class MidiTrack;
class Piece;

// What a recording hands to the score when it ends: the played messages in delta
// times from the start of `startBar` (in the piece's own times). From the piece's start
// the track begins `barsRemoved` bars earlier: the bars of count-in that were played
// into, which become bars of the piece before its music.
struct RecordedMidi
{
    const MidiTrack* track = nullptr;
    int startBar = 0;
    int barsRemoved = 0;
};

// What the user reads when a recording could not be made into notes.
inline const char* const kRecordedMidiFailed = "Exception beim Verarbeiten der Midi-Daten";

// False with the reason when the recording could not be written (the piece is then
// as it was; the reason is empty when there is nothing more to say than
// kRecordedMidiFailed); true also when nothing was played (the piece is unchanged). The times of
// `recorded` may lie before its start bar (played during the count-in).
bool InsertRecordedMidi(Piece& piece, const RecordedMidi& recorded, std::string* error);

// A recording in absolute times from its start (times before it negative), before it
// becomes notes. At an insertion point: from the first note on, a note begun before the
// start that ends less than `gridTicks` after it is dropped; the first that lasts longer
// begins at the start, and the look ends there or at the first note at or after the
// start. Nothing is left before the start.
void TrimRecordingBeforeStart(MidiTrack& recording, int gridTicks);
// From the piece's start: into a piece without any event (or with `force`) the recording
// moves so that its first note begins the piece, as the time before it is no part of
// the music yet; into a piece with events its time is kept (rests fill the time before
// the first note). When its first note came before the start (during the count-in), the
// piece's other voices (not those it is written into) get rests of that length, in whole
// grid steps, at their start, and the recording moves as much later: what was played early
// stays in time with the music. What is then still before the start is trimmed as at an
// insertion point.
void AlignRecordingStart(Piece& piece, MidiTrack& recording, int gridTicks, bool force = false);
