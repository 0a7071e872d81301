// VoltaListCommand.h: the undo step of a volta put in, moved or removed, holding only the piece's
// voltas.
#pragma once

#include "commands/undo/PieceBarsCommand.h"
#include "voices/Volta.h"

#include <memory>
#include <vector>

class Piece;

// The voltas of a piece live in its own list: the step keeps that list before and after the edit.
// Undo and redo put the list back and lay out again only the bars of the voltas that differ
// between the two, where the piece stood laid out with nothing waiting; otherwise the whole piece
// waits for its layout. Construct before the change.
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
    bool Put(const List& voltas);

    List _before, _after;
};
