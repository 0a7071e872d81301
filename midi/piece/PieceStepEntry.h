// PieceStepEntry.h: notes played on a MIDI keyboard entered into the score one chord at
// a time: the held keys appended as one note, chord or (no keys) rest to a voice, a bar
// added when the voice's last bar is full, each entry an undo step "Append note".
#pragma once

#include <vector>

class Doc;
class Event;
class NoteValue;
class Piece;

struct StepEntryAnswer
{
    int bar = -1;             // the bar of the entered event; -1: nothing was entered
    int status = 0;           // 1: the bar the entry began in was empty before
    Event* note = nullptr;    // the entered event (its last piece when it was split over a barline)
};

// Appends `keys` with `value` to the active voice of `staff` from `bar` on (the step
// cursor). On a drum-map staff keys the map does not place are left out; nothing of
// them left enters nothing. When the voice has no room left, "AddBar" appends a bar (its
// own undo step) and the entry is tried again, until the piece holds its largest number
// of bars. `tie` ties the entry to the event before it.
StepEntryAnswer AppendStepNote(Doc& doc, Piece& piece, int staff, int bar, std::vector<int> keys,
                               const NoteValue& value, bool tie);
// Whether the active voice of `staff` has no room left in `bar`.
bool IsInputBarFull(Piece& piece, int staff, int bar);
