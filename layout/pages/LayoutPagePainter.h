// LayoutPagePainter.h: this library's painting of the document's pages, of a
// piece's page frames and of its roll view (the document's PagePainter).
#pragma once

#include "document/PagePainter.h"

class SystemLine;

class LayoutPagePainter : public PagePainter
{
public:
    void PaintPage(const Doc& doc, XDC& dc, int pageIndex) const override;
    void DrawPieceFrame(const Piece& piece, XDC& dc, CPoint origin, int frame) const override;
    void DrawRollView(const Piece& piece, XDC& dc) const override;

    // One system of a page frame with its origin at `origin` (1/100 mm). A failure
    // passes on: the frame reports which system it was drawing.
    virtual void DrawSystem(XDC& dc, SystemLine& system, CPoint origin) const;

private:
    void DrawSystemDistances(const Piece& piece, XDC& dc, CPoint frameAt, int firstSystem, int lastSystem) const;
};

// The painter installed into the document at start (InstallLayoutServices).
const PagePainter& TheLayoutPagePainter();
