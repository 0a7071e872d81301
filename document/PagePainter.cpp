// PagePainter.cpp: the document's painting entry points, forwarded to the
// painter installed from above.
#include "document/PagePainter.h"

#include "core/app/Output.h"
#include "core/stream/FileDamage.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/pages/LayoutPagePainter.h"
#include "text/TextFontManager.h"

namespace {

const PagePainter* g_painter = nullptr;

} // namespace

const PagePainter& ThePagePainter()
{
    return g_painter ? *g_painter : TheLayoutPagePainter();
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
