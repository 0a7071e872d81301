// CopyCommands.h: the first selected range as a pattern for every other selected range.
#pragma once

class Piece;

// Kinds: 0 articulations and slurs, 1 note values, 2 lyrics, 3 velocities.
void CopyFromFirstRange(Piece& piece, int kind);
void SLCopyArticulations(Piece& piece);
void SLCopyValues(Piece& piece);
void SLCopyLyrics(Piece& piece);
void SLCopyVelocities(Piece& piece);
