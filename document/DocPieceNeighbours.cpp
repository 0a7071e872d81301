// DocPieceNeighbours.cpp: which piece follows the active one where the pages show them.
#include "document/Doc.h"

#include "document/Piece.h"
#include "document/VListElement.h"

int Doc::NextPieceOnPages() const
{
    const Piece* active = GetActivePiece();
    const int at = active ? FindVListIndexOfPiece(active) : -1;
    if (at < 0)
        return -1;
    for (int i = at + 1; i < NumVListElements(); ++i)
        if (GetVListElement(i)->GetKind() == VListElement::kPiece)
            return GetPieceIndex(static_cast<const Piece*>(GetVListElement(i)));
    return -1;
}
