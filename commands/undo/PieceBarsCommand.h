// PieceBarsCommand.h: the base of the undo steps that hold only some records of one piece's bars
// (a key change, a bar line's type, the voltas) and find that piece again for their undo and redo.
#pragma once

#include "commands/undo/WrapCommand.h"

class Piece;

// Such a step keeps the piece's place in the document and its number of bars when it begins: its
// records are bar by bar, and fit only a piece that stands where it stood with as many bars (the
// steps after it were undone). Construct before the change.
class PieceBarsCommand : public WrapCommand
{
protected:
    PieceBarsCommand(Piece* piece, const char* caption);

    // The piece the step began over, where it stands at its place with the bars it had; null
    // otherwise.
    Piece* FindPiece() const;

    int _pieceIndex = -1;
    int _numBars = 0;
};
