// DocActivePiece.cpp: laying out the active piece again after an edit of its staves or bars.
#include "document/Doc.h"

#include "document/Piece.h"

void Doc::ReformatActivePiece()
{
    Piece* piece = GetActivePiece();
    if (!piece)
        return;
    if (IsPieceView()) {
        // The roll view formats its one system itself.
        piece->Format();
        NotifyLayoutChanged();
        return;
    }
    piece->SetUpdateFlags(Piece::kJustify);
    piece->Format();
    ReformatDocumentVertical();
}
