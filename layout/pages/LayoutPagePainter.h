// LayoutPagePainter.h: this library's painting of the document's pages and the marks
// around them, of a piece's page frames and heading rows, and of its roll view (the
// document's PagePainter).
#pragma once

#include "document/PagePainter.h"

class SystemLine;

class LayoutPagePainter : public PagePainter
{
public:
    void PaintPage(const Doc& doc, XDC& dc, int pageIndex) const override;
    void DrawPieceFrame(const Piece& piece, XDC& dc, CPoint origin, int frame) const override;
    void DrawRollView(const Piece& piece, XDC& dc) const override;
    // (PageMarks.cpp)
    void PaintPieceView(const Doc& doc, XDC& dc, std::map<const void*, CRect>& actions) const override;
    void DrawHeaderRow(const Piece& piece, XDC& dc, int row, CPoint origin) const override;
    void DrawPaper(const Doc& doc, XDC& dc, Paper look) const override;
    void DrawPaperBackground(const Doc& doc, XDC& dc, CPoint size) const override;
    void DrawPaperFrame(const Doc& doc, XDC& dc) const override;
    void DrawCropMarks(const Doc& doc, XDC& dc) const override;
    void DrawMarginGuides(const Doc& doc, XDC& dc, int x) const override;
    void DrawBindingMarks(const Doc& doc, XDC& dc, bool leftSide) const override;

    // One system of a page frame with its origin at `origin` (1/100 mm). A failure
    // passes on: the frame reports which system it was drawing.
    virtual void DrawSystem(XDC& dc, SystemLine& system, CPoint origin) const;

private:
    void DrawSystemDistances(const Piece& piece, XDC& dc, CPoint frameAt, int firstSystem, int lastSystem) const;
};

// The painter installed into the document at start (InstallLayoutServices).
const PagePainter& TheLayoutPagePainter();
