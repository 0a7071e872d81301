// PageMarks.cpp: the painter's marks around a page (the paper with its shadows or the book
// view's spine, crop marks and frame for printing, margin guides, binding marks), a piece's
// heading rows, and the piece view.
#include "layout/pages/LayoutPagePainter.h"

#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"

namespace {

constexpr int kShadow = 80;   // 0.8 mm

void DrawPaperShadows(const Doc& doc, XDC& dc, bool right)
{
    const int w = doc._pageLayout.width, h = doc._pageLayout.height;
    if (right)
        dc.PatBltScaled(w, kShadow, kShadow, h, BLACKNESS);
    dc.PatBltScaled(kShadow, h, w, kShadow, BLACKNESS);
}

} // namespace

void LayoutPagePainter::PaintPieceView(const Doc& doc, XDC& dc, DrawnObjectMap& actions) const
{
    TheTextFontManager().CreateGdiFonts(dc.GetScale());
    DrawnObjectMap* before = dc._page;
    actions.clear();
    dc._page = &actions;
    try {
        if (const Piece* piece = doc.GetActivePiece())
            piece->DrawRollView(dc);
    } catch (...) {
        dc._page = before;
        TheTextFontManager().DeleteGdiFonts();
        throw;
    }
    dc._page = before;
    TheTextFontManager().DeleteGdiFonts();
}

void LayoutPagePainter::DrawHeaderRow(const Piece& piece, XDC& dc, int row, CPoint origin) const
{
    if (row < 0 || row >= TitleLayout::kRowCount)
        return;
    bool first = true;
    for (int slot : piece._titleLayout._items[row]) {
        TextObject* text = piece.GetPieceText(slot);
        if (!text)
            continue;
        // While the first text of a row without its own separator is dragged, a grey
        // line shows the width of the piece's lines at the text's top.
        if (first && !piece._titleLayout._alignFlag[row] && (text->_state & Selectable::kPicked) != 0) {
            const int top = text->GetPos().y + text->GetBox().top;
            CRect line(origin.x, origin.y + top, origin.x + piece.GetHeaderLineWidth(), origin.y + top + 10);
            dc.ScaleRect(line);
            line.bottom = line.top + 1;
            dc.FillSolidRect(line, RGB(180, 180, 180));
        }
        first = false;
        text->Draw(dc, origin);
    }
}

void LayoutPagePainter::DrawPaperBackground(const Doc&, XDC& dc, CPoint size) const
{
    // The paper bitmap is not part of this program; the paper colour stands for it.
    dc.FillSolidRectScaled(CRect(0, 0, size.x, size.y), static_cast<COLORREF>(AppSettings::_paperColor));
}

void LayoutPagePainter::DrawPaper(const Doc& doc, XDC& dc, Paper look) const
{
    if (dc._printing)
        return;
    const PageLayout& page = doc._pageLayout;
    DrawPaperBackground(doc, dc, CPoint(page.width, page.height));
    switch (look) {
    case Paper::kPlain:
        DrawPaperShadows(doc, dc, true);
        break;
    case Paper::kSpineRight: {
        const int a = 200;
        const int w = dc.Scale(page.width), h = dc.Scale(page.height);
        // Each strip ends where the next begins (the last one a pixel further): a strip
        // reaching into the next would have its last column painted over there.
        for (int k = 0; k < 20; ++k) {
            const int blue = (1425 - 75 * k) / 20 + 180;
            const int grey = (855 - 45 * k) / 20 + 210;
            const int x = w - a + k * a / 20;
            const int end = k < 19 ? w - a + (k + 1) * a / 20 : x + a / 20 + 1;
            dc.FillSolidRectXYWH(x, 0, end - x, h, RGB(grey, grey, blue));
        }
        DrawPaperShadows(doc, dc, false);
        break;
    }
    case Paper::kSpineLeft: {
        const int a = 100;
        const int h = dc.Scale(page.height);
        for (int k = 0; k < 20; ++k) {
            const int blue = 141 + 6 * k;
            const int grey = 160 + 5 * k;
            const int x = k * a / 20;
            const int end = k < 19 ? (k + 1) * a / 20 : x + a / 20 + 1;
            dc.FillSolidRectXYWH(x, 0, end - x, h, RGB(grey, grey, blue));
        }
        DrawPaperShadows(doc, dc, true);
        break;
    }
    }
}

void LayoutPagePainter::DrawPaperFrame(const Doc& doc, XDC& dc) const
{
    dc.DrawRectangleScaled(CRect(0, 0, doc._pageLayout.width, doc._pageLayout.height));
}

void LayoutPagePainter::DrawCropMarks(const Doc& doc, XDC& dc) const
{
    const int w = doc._pageLayout.width, h = doc._pageLayout.height;
    dc.SelectPen(StockPen(NULL_PEN));
    for (int x : {0, w}) {
        dc.DrawLineScaled(x, -400, x, -1200);
        dc.DrawLineScaled(x, h + 400, x, h + 1200);
    }
    for (int y : {0, h}) {
        dc.DrawLineScaled(-1200, y, -400, y);
        dc.DrawLineScaled(w + 400, y, w + 1200, y);
    }
    dc.RestorePen();
}

void LayoutPagePainter::DrawMarginGuides(const Doc& doc, XDC& dc, int x) const
{
    const Pen pen(RGB(250, 220, 200), 0);
    dc.SelectPen(&pen);
    const PageLayout& page = doc._pageLayout;
    const int w = page.width, h = page.height;
    const int top = page.topMargin;
    const int width = doc.GetTypeAreaWidth(), height = doc._printableHeight;
    dc.DrawLineScaled(x, 0, x, h);
    dc.DrawLineScaled(x + width, 0, x + width, h);
    for (int y : {top, top + height, top - page.headerDistance, top + height + page.footerDistance})
        dc.DrawLineScaled(0, y, w, y);
    dc.RestorePen();
}

void LayoutPagePainter::DrawBindingMarks(const Doc& doc, XDC& dc, bool leftSide) const
{
    const int x = leftSide ? 900 : doc._pageLayout.width - 1400;
    const int mid = doc._pageLayout.height / 2;
    const Pen outline(RGB(160, 160, 160), 0);
    const Brush fill(RGB(200, 200, 200));
    dc.SelectPen(&outline);
    dc.SelectBrush(&fill);
    dc.DrawRectangleScaled(CRect(x - 250, mid - 5500, x + 750, mid + 5500));
    dc.RestoreBrush();
    dc.RestorePen();
    dc.FillSolidRectScaled(CRect(x, mid - 4250, x + 500, mid - 3750), RGB(60, 60, 60));
    dc.FillSolidRectScaled(CRect(x, mid + 3750, x + 500, mid + 4250), RGB(60, 60, 60));
}
