// PagePainter.cpp: the document's painting entry points, forwarded to the
// painter installed from above.
#include "document/PagePainter.h"

#include "core/app/Output.h"
#include "core/stream/FileDamage.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "core/diag/Trace.h"
#include "text/TextFontManager.h"

namespace {

const PagePainter* g_painter = nullptr;

// Without a painter the pages stay blank.
class NoPagePainter final : public PagePainter
{
public:
    void PaintPage(const Doc&, XDC&, int pageIndex) const override
    {
        Trace("No page painter installed: page %d not painted\n", pageIndex);
    }
    void DrawPieceFrame(const Piece&, XDC&, CPoint, int frame) const override
    {
        Trace("No page painter installed: frame %d not drawn\n", frame);
    }
    void DrawRollView(const Piece&, XDC&) const override
    {
        Trace("No page painter installed: roll view not drawn\n");
    }
    void PaintPieceView(const Doc&, XDC&, std::map<const void*, CRect>& actions) const override
    {
        actions.clear();
        Trace("No page painter installed: piece view not painted\n");
    }
    void DrawHeaderRow(const Piece&, XDC&, int, CPoint) const override {}
    void DrawPaper(const Doc&, XDC&, Paper) const override {}
    void DrawPaperBackground(const Doc&, XDC&, CPoint) const override {}
    void DrawPaperFrame(const Doc&, XDC&) const override {}
    void DrawCropMarks(const Doc&, XDC&) const override {}
    void DrawMarginGuides(const Doc&, XDC&, int) const override {}
    void DrawBindingMarks(const Doc&, XDC&, bool) const override {}
};

} // namespace

const PagePainter& ThePagePainter()
{
    static const NoPagePainter none;
    return g_painter ? *g_painter : none;
}

void SetPagePainter(const PagePainter* painter)
{
    g_painter = painter;
}

void Doc::PaintPage(XDC& dc, int pageIndex)
{
    // A page past those the window showed may still change by the systems left waiting.
    if (LayoutWaitsForPage(pageIndex))
        FinishLayout();
    try {
        ThePagePainter().PaintPage(*this, dc, pageIndex);
    } catch (...) {
        PassOnOwnBug();
        dc._shiftMarks = false;
        TheTextFontManager().DeleteGdiFonts();
        ErrorBoxInt("Crashed in Doc::PaintPage() for pageindex=%d", pageIndex);
        // Painting stops until the document is reset, rather than failing on every refresh.
        _busy = true;
    }
}

void Piece::DrawFrame(XDC& dc, int dx, int dy, int frame) const
{
    ThePagePainter().DrawPieceFrame(*this, dc, CPoint(dx, dy), frame);
}

void Piece::DrawRollView(XDC& dc) const
{
    ThePagePainter().DrawRollView(*this, dc);
}

void Piece::DrawHeaderRow(XDC& dc, int row, CPoint origin) const
{
    ThePagePainter().DrawHeaderRow(*this, dc, row, origin);
}

void Doc::PaintPieceView(XDC& dc)
{
    ThePagePainter().PaintPieceView(*this, dc, _pieceViewActions);
}

void Doc::DrawPaper(XDC& dc) const
{
    ThePagePainter().DrawPaper(*this, dc, PagePainter::Paper::kPlain);
}

void Doc::DrawPaperSpineRight(XDC& dc) const
{
    ThePagePainter().DrawPaper(*this, dc, PagePainter::Paper::kSpineRight);
}

void Doc::DrawPaperSpineLeft(XDC& dc) const
{
    ThePagePainter().DrawPaper(*this, dc, PagePainter::Paper::kSpineLeft);
}

void Doc::DrawPaperBackground(XDC& dc, CPoint size) const
{
    ThePagePainter().DrawPaperBackground(*this, dc, size);
}

void Doc::DrawPaperFrame(XDC& dc) const
{
    ThePagePainter().DrawPaperFrame(*this, dc);
}

void Doc::DrawCropMarks(XDC& dc) const
{
    ThePagePainter().DrawCropMarks(*this, dc);
}

void Doc::DrawMarginGuides(XDC& dc, int x) const
{
    ThePagePainter().DrawMarginGuides(*this, dc, x);
}

void Doc::DrawBindingMarks(XDC& dc, bool leftSide) const
{
    ThePagePainter().DrawBindingMarks(*this, dc, leftSide);
}
