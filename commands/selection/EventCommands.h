// EventCommands.h: commands that change what the selected events are: notes and rests, note values, dividing, joining, deleting.
#pragma once

#include "core/MusicTerms/NoteValue.h"

class Event;
class Piece;

// Puts `replacement` where `old` stood (same voice, bar and start time) and
// deletes `old`. A selected range that ends at `old` ends at the replacement.
void ReplaceEvent(Piece& piece, Event* old, Event* replacement);
// The same without asking the piece for a new layout.
void ReplaceEventNoRefresh(Piece& piece, Event* old, Event* replacement);

void SLChangeNoteToRest(Piece& piece);
void SLChangeRestToNote(Piece& piece);
// Every selected note or rest gets the value; a whole-bar rest becomes an ordinary rest of it.
void SetSelectedNoteValues(Piece& piece, const NoteValue& value);
// The same as part of an undo step the caller has opened (no step of its own).
void SetSelectedNoteValuesInOpenStep(Piece& piece, const NoteValue& value);
template <int Nominal>
void SLSetNoteVal(Piece& piece)
{
    SetSelectedNoteValues(piece, NoteValue(Nominal, 0, 1, 1));
}

// The event keeps `value`; the rest of its duration follows as tied copies (or rests).
// `event` may be replaced (a whole-bar rest becomes an ordinary rest first).
void SplitEvent(Piece& piece, const NoteValue& value, Event*& event, bool rests);
void DivideEvent(Piece& piece, const NoteValue& value, Event* event);
void DivideSelectedEvents(Piece& piece, const NoteValue& value);
// A tied copy of the chord with `value` behind it; false for a non-chord, a chord
// that already starts a tie, or a position past the last bar.
bool AppendTiedCopy(Piece& piece, Event* event, const NoteValue& value, bool checkOnly);
bool AppendTiedCopies(Piece& piece, const NoteValue& value, bool checkOnly);

// Every selected event merged with its next where they can be joined.
int JoinSelectedEvents(Piece& piece);
// Hidden rests at the end of their bar are removed, voice by voice.
void DeleteUnnecessaryRests(Piece& piece);
void SLDeleteNotes(Piece& piece);
// Flags pass to Voice::DeleteEvent; a block empties its bars on its staves.
void DeleteSelectedEvents(Piece& piece, int flags);
// Staff-bar additions of the rectangle, then the master bars' additions of its bars.
void DeleteBarTexts(Piece& piece, int firstBar, int lastBar, int firstStaff, int lastStaff);
void DeleteBarGraphics(Piece& piece, int firstBar, int lastBar, int firstStaff, int lastStaff);
