// BlockCopy.h: copying a rectangle of staves by bars from a piece's selected block into a piece.
#pragma once

class Piece;

enum BlockCopyResult { kBlockCopied = 0, kBlockTooFewStaves = 1, kBlockOverlaps = 3, kBlockEmpty = 4 };

// Copies the source's block 0 to start staff `staff` and start bar `bar` of
// `target`: the events of every voice with the ties and spans between them,
// the clef changes, the staff bars' contents, the master bars' additions when
// the block starts at the source's top staff and, when whole systems are
// copied, the barlines. Staves are never added (1); voices and bars
// are. A block of the same piece that overlaps its target gives 3; with
// nothing left to copy after the bar limit 4. Only 0 changes music.
int CopyBlock(Piece& target, Piece& source, int staff, int bar);
// Within the piece; with "moveBlockMarksOnCopy" the pasted area becomes the block.
int CopyBlockInPlace(Piece& piece, int staff, int bar);
// Barline type and group of source bars first .. last + 1 onto target bars
// to .. to + (last - first + 1), as far as both lists reach.
void CopyBarlines(Piece& target, const Piece& source, int first, int last, int to);
// Makes voice `number` current on every staff; a staff with fewer voices gets
// a new one when its last voice holds events, else its last voice becomes current.
void SetCurrentVoiceAll(Piece& piece, int number);
