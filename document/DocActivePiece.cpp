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

void Doc::SetShownPages(int first, int last)
{
    _shownFirstPage = first;
    _shownLastPage = last;
}

bool Doc::LayoutWaits() const
{
    for (const auto& piece : _pieces)
        if (ThePieceFormatter().HasWaitingSystems(*piece))
            return true;
    return false;
}

bool Doc::LayoutWaitsForPage(int page) const
{
    for (const auto& piece : _pieces)
        if (ThePieceFormatter().WaitsForPage(*piece, page))
            return true;
    return false;
}

void Doc::FinishLayout()
{
    bool finished = false, sizesKept = true;
    for (const auto& piece : _pieces) {
        const int size = piece->_normalStaff;
        if (ThePieceFormatter().FinishWaitingSystems(*piece)) {
            finished = true;
            sizesKept = sizesKept && piece->_normalStaff == size;
            if (piece->TestUpdateFlags(Piece::kPages))
                ThePieceFormatter().BreakIntoPages(*piece);
        }
    }
    if (!finished)
        return;
    // The pages up to those the window showed stand as they were drawn unless a system too
    // tall for its page made the staves smaller and laid everything out again.
    _shownPagesStand = sizesKept;
    try {
        ReformatDocumentVertical();
    } catch (...) {
        _shownPagesStand = false;
        throw;
    }
    _shownPagesStand = false;
}
