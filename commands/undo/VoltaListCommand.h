// VoltaListCommand.h: the undo step of a volta put in, moved or removed, or of a staff's voltas
// shown or hidden, holding only the piece's voltas and which staves show them.
#pragma once

#include "commands/undo/PieceBarsCommand.h"
#include "voices/Volta.h"

#include <memory>
#include <vector>

class Piece;

// The voltas of a piece live in its own list, and each staff says whether it shows them: the step
// keeps the list and the staves' say before and after the edit. Undo and redo put them back and
// lay out again only the bars of the voltas that differ between the two lists, or of every volta
// where a staff shows them or hides them, where the piece stood laid out with nothing waiting;
// otherwise the whole piece waits for its layout. Construct before the change.
class VoltaListCommand : public PieceBarsCommand
{
public:
    VoltaListCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool IsUnchanged() const override;

private:
    using List = std::vector<std::unique_ptr<Volta>>;
    List Take(const Piece& piece) const;
    static std::vector<char> TakeShown(const Piece& piece);
    bool Put(const List& voltas, const std::vector<char>& shown);
    // The piece as the step found it, with as many staves as it holds the say of.
    Piece* FindPiece() const;

    List _before, _after;
    std::vector<char> _shownBefore, _shownAfter;   // each staff's voltas shown
};
