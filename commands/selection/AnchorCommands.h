// AnchorCommands.h: chord symbols from the harmony of bars, scaling of chord
// symbols and lyrics, and texts moved between event, staff bar and system.
#pragma once

class BarText;
class EventText;
class MBarText;
class Piece;

// Chord symbols from the notes sounding in each bar: the bars of block 0 on its
// first staff, or every bar on staff 0, attached through voice 0 of that staff.
// The number of symbols written.
int CreateChords(Piece& piece);
// Chord-symbol text style scaled by the factor and the piece's chord layout
// refreshed from the current staff, its lengths scaled; 1 only refreshes.
void ScaleChordSymbols(Piece& piece, double factor);
// Every voice's lyric layout scaled by the factor and its lyrics laid out again.
void ScaleLyrics(Piece& piece, double factor);

// Each replaces the text by one of the other anchoring with the same text,
// parameters and position, inside one undo step; the old text is deleted.
// The new text, or null when the text is not attached where it should be.
MBarText* BarTextToSystemText(Piece& piece, BarText& text);
BarText* SystemTextToBarText(Piece& piece, MBarText& text);
BarText* EventTextToBarText(Piece& piece, EventText& text);
MBarText* EventTextToSystemText(Piece& piece, EventText& text);
