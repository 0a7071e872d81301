// ConversionCommands.h: chord symbols to fretboard grids and back, texts to fingerings or chord symbols, over the selection or the piece.
#pragma once

class Piece;

// With a selection each runs its SL opcode over the selected events (159, 160,
// 196, 185); without one every event of every voice of the piece converts.
void ChangeChordsToGrids(Piece& piece);
void ChangeGridsToChords(Piece& piece);
void ChangeTextToFingerings(Piece& piece);
// Texts that read as chords become chord symbols; then the staves and the
// piece are refreshed in both cases.
void ChangeTextToChords(Piece& piece);
