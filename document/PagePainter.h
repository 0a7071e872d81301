// PagePainter.h: painting the document's pages (and the marks around them: paper,
// spine, crop marks, margin guides, binding marks), a piece's page frames and heading
// rows, and its roll view. The document keeps the entry points its callers use
// (`Doc::PaintPage`, `Doc::DrawPaper`…, `Doc::PaintPieceView`, `Piece::DrawFrame`,
// `Piece::DrawHeaderRow`, `Piece::DrawRollView`); the painting itself is the layout
// library's, which reads the document and draws its systems.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "platform/ScopedHook.h"

#include <map>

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
    // The piece view: the active piece's roll view, its action areas recorded in `actions`
    // (emptied first).
    virtual void PaintPieceView(const Doc& doc, XDC& dc, std::map<const void*, CRect>& actions) const = 0;
    // One heading row of the piece (TitleLayout's row) with its texts at `origin`.
    virtual void DrawHeaderRow(const Piece& piece, XDC& dc, int row, CPoint origin) const = 0;

    // The marks around a page, lengths in 1/100 mm from the paper's corner.
    enum class Paper { kPlain, kSpineRight, kSpineLeft };
    // The paper with its shadows (screen only); a spine for the book view's pages.
    virtual void DrawPaper(const Doc& doc, XDC& dc, Paper look) const = 0;
    virtual void DrawPaperBackground(const Doc& doc, XDC& dc, CPoint size) const = 0;
    virtual void DrawPaperFrame(const Doc& doc, XDC& dc) const = 0;
    virtual void DrawCropMarks(const Doc& doc, XDC& dc) const = 0;
    virtual void DrawMarginGuides(const Doc& doc, XDC& dc, int x) const = 0;
    virtual void DrawBindingMarks(const Doc& doc, XDC& dc, bool leftSide) const = 0;
};

// The installed painter (the layout library's, installed at program start); until then none:
// nothing is painted.
const PagePainter& ThePagePainter();
// Installs `painter` (not owned; nullptr takes it away).
void SetPagePainter(const PagePainter* painter);
using ScopedPagePainter = ScopedHook<&SetPagePainter>;
