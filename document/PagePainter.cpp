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
