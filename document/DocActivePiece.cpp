// DocActivePiece.cpp: laying out the active piece again after an edit of its staves or bars.
#include "document/Doc.h"

#include "document/Piece.h"
#include "document/PieceFormatter.h"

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
    // New line breaks, or a system that changed its height, place the systems
    // on the pages again; otherwise they keep the places of the last layout.
    if (piece->TestUpdateFlags(Piece::kPages))
        ThePieceFormatter().BreakIntoPages(*piece);
    ReformatDocumentVertical();
}
