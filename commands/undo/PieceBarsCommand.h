// PieceBarsCommand.h: the base of the undo steps that hold only some records of one piece's bars
// (a key change, a meter change, a bar line's type, the voltas) and find that piece again for their undo and redo.
#pragma once

#include "commands/undo/WrapCommand.h"

class MasterBar;
class Piece;

// Such a step keeps the piece's place in the document and its number of bars when it begins: its
// records are bar by bar, and fit only a piece that stands where it stood with as many bars (the
// steps after it were undone). Construct before the change.
class PieceBarsCommand : public WrapCommand
{
public:
    // The bars the step holds (the last may be the piece's end bar), where it holds some.
    int FirstBar() const { return _first; }
    int LastBar() const { return _last; }

protected:
    PieceBarsCommand(Piece* piece, const char* caption);

    // The piece the step began over, where it stands at its place with the bars it had; null
    // otherwise.
    Piece* FindPiece() const;
    // Holds bars `first` .. the next bar after `last` whose own change `changes` tells (or the
    // end bar): what a new key or meter from `first` on reaches. False, holding none, when the
    // bars lie outside the piece.
    bool HoldBarsToNextChange(const Piece& piece, int first, int last, bool (*changes)(const MasterBar&));

    int _pieceIndex = -1;
    int _numBars = 0;
    int _first = 0, _last = -1;
};
