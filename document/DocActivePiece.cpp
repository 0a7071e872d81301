// DocActivePiece.cpp: laying out the active piece again after an edit of its staves or bars.
#include "document/Doc.h"

#include "document/Piece.h"

void Doc::ReformatActivePiece()
{
    Piece* piece = GetActivePiece();
    if (!piece)
        return;
    if (IsPieceView()) {
        // The roll view lays its one system out at the width of the window it is shown in.
        if (_pieceViewWidth >= 0)
            piece->_singleSystemWidth = _pieceViewWidth;
        piece->Format();
        NotifyLayoutChanged();
        return;
    }
    piece->SetUpdateFlags(Piece::kJustify);
    piece->Format();
    ReformatDocumentVertical();
}
