// PagePainter.h: painting the document's pages, a piece's page frames and its
// roll view. The document keeps the entry points its callers use
// (`Doc::PaintPage`, `Piece::DrawFrame`, `Piece::DrawRollView`); the painting
// itself is the layout library's, which reads the document and draws its systems.
#pragma once

#include "core/stream/CPoint.h"
#include "platform/ScopedHook.h"

class Doc;
class Piece;
class XDC;

class PagePainter
{
public:
    virtual ~PagePainter() = default;
    // One page: the grid, the guides, the page's frames and the view focus. Exceptions pass on.
    virtual void PaintPage(const Doc& doc, XDC& dc, int pageIndex) const = 0;
    // One page frame of a piece with its systems, handles and heading rows, at `origin`.
    virtual void DrawPieceFrame(const Piece& piece, XDC& dc, CPoint origin, int frame) const = 0;
    // The piece's one roll-view system.
    virtual void DrawRollView(const Piece& piece, XDC& dc) const = 0;
};

// The installed painter (the layout library's, installed at program start); until then none:
// nothing is painted.
const PagePainter& ThePagePainter();
// Installs `painter` (not owned; nullptr takes it away).
void SetPagePainter(const PagePainter* painter);
using ScopedPagePainter = ScopedHook<&SetPagePainter>;
