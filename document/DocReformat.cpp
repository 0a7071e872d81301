// DocReformat.cpp: the document's formatting entry: every piece runs the formatting
// passes its update flags ask for and is broken into pages, then the document's
// pages are counted from them.
#include "document/Doc.h"

#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "layout/format/PieceLayout.h"

#include <exception>

void Doc::Reformat()
{
    for (int i = 0; i < NumPieces(); ++i) {
        Piece* piece = GetPiece(i);
        try {
            // A piece never formatted before is prepared and broken whole.
            if (!piece->FindLayout())
                piece->SetUpdateFlags(Piece::kAllFormatting);
            piece->Format();
            ThePieceFormatter().BreakIntoPages(*piece);
        } catch (const std::exception& e) {
            // One broken piece must not stop the layout of the others.
            ReportProblem("Formatting piece %d failed: %s", i + 1, e.what());
        }
    }
    ReformatDocumentVertical();
}

void Doc::ReformatDocumentVertical()
{
    Trace("Start ReformatDocumentVertical()\n");
    // Each piece begins on a new page; its own page records say how many it fills.
    int pages = 0;
    for (int i = 0; i < NumPieces(); ++i)
        if (const PieceLayout* layout = GetPiece(i)->FindLayout())
            pages += static_cast<int>(layout->_pages.size());
    _pageCount = pages > 0 ? pages : 1;
    Trace("End ReformatDocumentVertical()\n");
}
