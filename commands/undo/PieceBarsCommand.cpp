// PieceBarsCommand.cpp: a step over some bars of one piece, finding its piece again.
#include "commands/undo/PieceBarsCommand.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"

PieceBarsCommand::PieceBarsCommand(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _numBars = piece->NumBars();
}

bool PieceBarsCommand::HoldBarsToNextChange(const Piece& piece, int first, int last,
                                            bool (*changes)(const MasterBar&))
{
    if (first < 0 || last < first || last >= _numBars)
        return false;
    _first = first;
    _last = last + 1;
    while (_last < _numBars && !changes(*piece.GetBarList().GetBar(static_cast<unsigned>(_last))))
        ++_last;
    return true;
}

Piece* PieceBarsCommand::FindPiece() const
{
    if (!_doc || !_doc->IsValidPieceIndex(_pieceIndex))
        return nullptr;
    Piece* piece = _doc->GetPiece(_pieceIndex);
    return piece->NumBars() == _numBars ? piece : nullptr;
}
