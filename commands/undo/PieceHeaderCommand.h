// PieceHeaderCommand.h: undo of an edit of a piece's heading texts alone.
#pragma once

#include "commands/undo/WrapCommand.h"

#include <string>

// The piece's heading texts, the rows of its title layout and the spaces before the texts, as the
// piece's record keeps them, before and after the edit; the piece is found again by its index.
// The heading texts stand above the first system and reach no bar: where the piece stands laid
// out with nothing waiting, the edit, its Undo and its Redo lay out the pages alone.
class PieceHeaderCommand : public WrapCommand
{
public:
    PieceHeaderCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;
    // No bar (an empty range) where the step began on the active piece laid out with nothing
    // waiting; false otherwise.
    bool BarsOfTheEdit(int& first, int& last) const override;

private:
    bool Restore(const std::string& bytes);

    int _pieceIndex = -1;
    Piece* _piece;                    // not owned; used for the after copy only
    std::string _before, _after;
    bool _settledAtBegin = false;
};
