// ChordSymbolLayout.h: chord symbols in the layout of a bar. A chord may stand at a time
// after its event's start (a harmony change while a note is held): that time gets a column
// of its own, every chord symbol gets the room of its width before the next one, and each
// stands over its own time.
#pragma once

class Piece;

// Adds the time columns of chords that stand later than their events' starts, and gives
// the voices' events their columns again when any was added. After the voices' columns.
// Whether the bar's events hold any chord symbol: a bar without one needs no room for them.
bool AddChordSymbolColumns(Piece& piece, int bar);

// Widens the bar's springs so that each chord symbol ends before the next one on its staff
// begins, and the last one before the bar's end. After the springs are set, before they
// are summed.
void GiveChordSymbolsRoom(Piece& piece, int bar);

// Puts each chord symbol over its time, one above the other where several share a time.
// After the events of the bar have their x.
void PlaceChordSymbols(Piece& piece, int bar);
