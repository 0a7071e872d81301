// BarlineTypeCommand.h: the undo step of a bar line given another type or its bar's signs shown
// otherwise, holding only that bar line's type in the piece's bar record and in each staff's bar
// and how the bar shows its meter, key, clef and brace.
#pragma once

#include "commands/undo/PieceBarsCommand.h"

#include <vector>

class Piece;

// A bar line's type lives in the piece's bar record and in the bar of every staff at that
// place: the step keeps those types before and after, with the bar record's say on showing its
// meter, key, clef and brace (the bar-line dialog sets them with the type). Undo and redo write them back into the
// bars that stand and lay out again only the bar before the line and the bar after it (the final
// bar line: the last bar), where the piece stood laid out with nothing waiting; otherwise the
// whole piece waits for its layout. Construct before the change, with the bar line (the bar it
// stands before; the number of bars for the final one, which the end bar holds).
class BarlineTypeCommand : public PieceBarsCommand
{
public:
    BarlineTypeCommand(Piece* piece, int barline, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool IsUnchanged() const override;

private:
    // The piece's type first, then each staff's, then the bar's four displays.
    std::vector<int> Take(const Piece& piece) const;
    bool Put(const std::vector<int>& types);
    // The piece as the step found it, with as many staves as the step holds types for.
    Piece* FindPiece() const;

    int _barline = -1;
    std::vector<int> _before, _after;
};
