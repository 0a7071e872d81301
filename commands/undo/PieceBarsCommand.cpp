// PieceBarsCommand.cpp: a step over some bars of one piece, finding its piece again.
#include "commands/undo/PieceBarsCommand.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/Piece.h"

PieceBarsCommand::PieceBarsCommand(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _numBars = piece->NumBars();
}

Piece* PieceBarsCommand::FindPiece() const
{
    if (!_doc || !_doc->IsValidPieceIndex(_pieceIndex))
        return nullptr;
    Piece* piece = _doc->GetPiece(_pieceIndex);
    return piece->NumBars() == _numBars ? piece : nullptr;
}
