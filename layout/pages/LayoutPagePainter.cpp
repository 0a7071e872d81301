// LayoutPagePainter.cpp: painting one page of the document through the device
// wrapper (the page grid, margin guides, binding marks, the page's own frames and
// the view focus), one page frame of a piece (its systems with their separators,
// the shift-mode handles, the heading rows and the measure of system distances),
// and a piece's roll view.
#include "layout/pages/LayoutPagePainter.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterStaff.h"
#include "document/PageGrid.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/DocPageLayout.h"
#include "layout/pages/PageGridDraw.h"
#include "layout/pages/SystemMarks.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/StaffFont.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSeparatorSymbol = 130;   // "systemseparator" of the music font
constexpr int kHandleStyleSlot = 17;

int PaintedSystemTop(const SystemLine& s) { return s._y + s.GetFirstStaffTop(); }
int PaintedSystemBottom(const SystemLine& s) { return s._y + s.GetBottomOffset(); }

// The lowest reach of the system's last staff with what hangs below it (stems, notes, lyrics).
int PaintedContentBottom(const SystemLine& s)
{
    if (s.NumRows() == 0)
        return PaintedSystemBottom(s);
    const SystemRow& row = s.GetRow(s.NumRows() - 1);
    return std::max(PaintedSystemBottom(s), s._y + row.offset + row.lowerContent);
}

// A shift-mode handle: look 0 a plain square, 1 a free handle that can be fixed, 2 a fixed one.
void PaintHandle(XDC& dc, const CRect& r, int look)
{
    if (look == 1)
        dc.FillSolidRectScaled(r, 0xE6E6E6);
    else if (look == 2)
        dc.FillSolidRectScaled(r, 0xBEDCFF);
    const Pen pen(look == 2 ? 0x1414E1 : 0x8C8C8C, 0);
    dc.SelectPen(&pen);
    dc.DrawFrameScaled(r);
    dc.RestorePen();
}

} // namespace

void LayoutPagePainter::PaintPage(const Doc& doc, XDC& dc, int pageIndex) const
{
    TheTextFontManager().CreateGdiFonts(dc.GetScale());
    TheMusicFontManager().SetScale(dc.GetScale());
    const PageLayout& pageLayout = doc._pageLayout;
    const CPoint origin(doc.GetLeftMargin(pageIndex), pageLayout.topMargin);
    // The page grid under the music, or over it with "overlayGrid"; never on paper.
    const bool grid = doc._pageGrid.visible && !AppSettings::_displayAsPrinted && !dc._printing;
    const CRect paper(0, 0, pageLayout.width, pageLayout.height);
    if (grid && !AppSettings::_overlayGrid)
        DrawPageGrid(dc, doc._pageGrid, paper, origin);
    dc._shiftMarks = doc._shiftMode;
    if (doc._shiftMode || DebugSwitches::_layout)
        doc.DrawMarginGuides(dc, origin.x);
    if (AppSettings::_upd12)
        doc.DrawBindingMarks(dc, !(pageLayout.symmetricLayout && pageIndex % 2 != 0));
    if (doc.NumPages() > 0) {
        DocPage* page = doc.GetPage(pageIndex);
        DrawnObjectMap* before = dc._page;
        page->GetDrawnObjects().clear();
        dc._page = &page->GetDrawnObjects();
        try {
            DrawPage(*page, dc);
        } catch (...) {
            dc._page = before;
            throw;
        }
        dc._page = before;
    }
    if (grid && AppSettings::_overlayGrid)
        DrawPageGrid(dc, doc._pageGrid, paper, origin);
    doc._viewFocus.Draw(dc, pageIndex, DebugSwitches::_focusrect);
    TheTextFontManager().DeleteGdiFonts();
    dc._shiftMarks = false;
}

void LayoutPagePainter::DrawRollView(const Piece& piece, XDC& dc) const
{
    piece.PrepareDraw(dc);
    piece.GetRollViewSystem()->Draw(dc, CPoint(0, 0), true, false);
}

void LayoutPagePainter::DrawSystem(XDC& dc, SystemLine& system, CPoint origin) const
{
    system.Draw(dc, origin, false, false);
}

void LayoutPagePainter::DrawPieceFrame(const Piece& piece, XDC& dc, CPoint origin, int a) const
{
    if (piece._invisible)
        return;
    PageFrameRect frame;
    const PieceLayout* found = piece.FindLayout();
    if (found == nullptr || !piece.GetFrameRecord(a, frame))
        return;
    const PieceLayout& layout = *found;
    const int dx = origin.x, dy = origin.y;
    const CRect r(frame.x + dx, frame.y + dy, frame.x + dx + frame.width, frame.y + dy + frame.height);
    const Doc* doc = piece._pDoc;
    const bool shiftMode = doc != nullptr && doc->_shiftMode;
    if (!dc._printing) {
        if (piece._moving != 0)
            dc.FillSolidRectScaled(r, 0xF4F4F4);
        if (DebugSwitches::_pieceframe || shiftMode || piece._isActive) {
            if (piece._isActive)
                dc.DrawDottedFrameScaled(r, 0x78C878, 0);
            else
                dc.DrawDottedFrameScaled(r, 0xDC96FA, 20);
        }
        if (AppSettings::_showBrokenPieces && piece.NumPieceFrames() >= 2 && a == 0 && dc._showGuides)
            dc.DrawSolidFrame(CRect(dc.Scale(r.left), dc.Scale(r.top), dc.Scale(r.right), dc.Scale(r.bottom)),
                              0x32FA, 3);
    }
    const int firstSystem = std::max(frame.firstSystem, 0);
    const int lastSystem = std::min(frame.lastSystem, layout.NumSystems() - 1);
    const CPoint frameAt(frame.x + dx, frame.y + dy);
    int current = firstSystem;
    try {
        for (current = firstSystem; current <= lastSystem; ++current) {
            SystemLine& s = *layout.GetSystem(current);
            if (dc.BeginPart())
                DrawSystem(dc, s, frameAt);
            dc.EndPart();
            if (piece._systemSeparator > 0 && current != firstSystem) {
                const SystemLine& p = *layout.GetSystem(current - 1);
                if (piece._systemSeparator == 2 || p._x == s._x) {
                    const MasterStaff* ref = piece._refStaff >= 0 && piece._refStaff < piece.NumStaves()
                                                 ? piece.GetStaff(piece._refStaff)
                                                 : nullptr;
                    const int middle = (PaintedSystemBottom(p) + PaintedSystemTop(s)) / 2;
                    StaffFont::ForStaff(ref).Draw(dc, kSeparatorSymbol, dc.Scale(p._x + dx),
                                                  dc.Scale(frame.y + dy + middle));
                }
            }
        }
        PieceFrame* shape = a < piece.NumPieceFrames() ? piece.GetPieceFrame(a) : nullptr;
        if (shape)
            shape->_systemHandles.assign(static_cast<size_t>(std::max(lastSystem - firstSystem + 1, 0)), SystemHandles());
        if (shiftMode && shape) {
            int b = 1200;
            if (doc->_pTextStyles && doc->_pTextStyles->SlotCount() > kHandleStyleSlot)
                b = std::min(b, static_cast<int>(doc->_pTextStyles->GetSlot(kHandleStyleSlot)->_font.height));
            const bool systemHandles = b > 2000 || piece.NumBars() > 1;
            const bool frameHandles = b > 2000 || layout.NumSystems() > 1;
            if (systemHandles) {
                for (int i = firstSystem; i <= lastSystem; ++i) {
                    const SystemLine& s = *layout.GetSystem(i);
                    const int hx = r.right + b / 3;
                    int hy = PaintedSystemBottom(s);
                    if (i < lastSystem)
                        hy = (hy + PaintedSystemTop(*layout.GetSystem(i + 1))) / 2;
                    hy += frame.y + dy;
                    SystemHandles& h = shape->_systemHandles[static_cast<size_t>(i - firstSystem)];
                    const bool fixed = i < piece.NumFixedLines();
                    const std::string label = std::to_string(s.GetLastBar() - s.GetFirstBar() + 1);
                    dc.SetTextColor(fixed ? 0x1414E1 : 0x8C8C8C);
                    dc.SetBkColor(fixed ? 0xBEDCFF : 0xE6E6E6);
                    h.label = CRect(hx - b / 2, hy - b / 2, hx + b / 2, hy + b / 2);
                    h.upper = CRect(hx - b / 2, hy - b, hx + b / 2, hy);
                    h.lower = CRect(hx - b / 2, hy, hx + b / 2, hy + b);
                    h.upperVisible = h.lowerVisible = 1;
                    if (s.NumBars() > 1)
                        PaintHandle(dc, h.upper, fixed ? 2 : 0);
                    if (i < layout.NumSystems() - 1)
                        PaintHandle(dc, h.lower, 0);
                    CRect box(dc.Scale(h.label.left), dc.Scale(h.label.top), dc.Scale(h.label.right),
                              dc.Scale(h.label.bottom));
                    dc.DrawTextInRect(label, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                }
            }
            if (frameHandles) {
                const int mx = (r.left + r.right) / 2;
                const int top = r.bottom - b / 2;
                shape->_upperHandle.rect = CRect(mx - b, top, mx, top + b);
                shape->_lowerHandle.rect = CRect(mx, top, mx + b, top + b);
                // Only a frame among the fixed page frames can be fixed from its handles.
                unsigned char look = 0;
                if (a < piece._fixedPageFrames.NumFrames())
                    look = piece._fixedPageFrames.IsYFixed(a) ? 2 : 1;
                shape->_upperHandle.look = shape->_lowerHandle.look = look;
                shape->_upperHandle.visible = shape->_lowerHandle.visible = 1;
                PaintHandle(dc, shape->_upperHandle.rect, look);
                PaintHandle(dc, shape->_lowerHandle.rect, look);
            }
        } else if (shape) {
            for (SystemHandles& h : shape->_systemHandles)
                h = SystemHandles();
        }
        // The heading rows: the top, left and right rows above the first frame (whose
        // record begins below the room the page placing leaves for the heading), the
        // bottom row below the last frame's last system.
        if (a == 0)
            for (int row : {TitleLayout::kTop, TitleLayout::kLeft, TitleLayout::kRight})
                piece.DrawHeaderRow(dc, row, CPoint(frame.x + dx, frame.y + dy - piece._header.height));
        if (a == piece.NumPieceFrames() - 1 && lastSystem >= firstSystem) {
            bool bottomTexts = false;
            for (int slot : piece._titleLayout._items[TitleLayout::kBottom])
                bottomTexts = bottomTexts || piece.HasPieceText(slot);
            // Below what hangs under the last staff, not merely its bottom line.
            const SystemLine& last = *layout.GetSystem(lastSystem);
            if (bottomTexts)
                piece.DrawHeaderRow(dc, TitleLayout::kBottom,
                                    CPoint(frame.x + dx, frame.y + dy + PaintedContentBottom(last)));
        }
    } catch (const std::out_of_range&) {
        ErrorBoxInt(_7_("out-of-range when drawing staff %d", "out_of_range beim Zeichnen von System %d",
                        "out-of-range when drawing staff %d", "out-of-range when drawing staff %d",
                        "out-of-range when drawing staff %d", "", "out-of-range when drawing staff %d"),
                    current);
        throw;
    } catch (const std::exception&) {
        ErrorBoxInt(_7_("exception when drawing staff %d", "exception beim Zeichnen von System %d",
                        "exception when drawing staff %d", "exception when drawing staff %d",
                        "exception when drawing staff %d", "", "exception when drawing staff %d"),
                    current);
        throw;
    } catch (...) {
        int first = 0, last = 0;
        if (current >= 0 && current < layout.NumSystems()) {
            first = layout.GetSystem(current)->GetFirstBar();
            last = layout.GetSystem(current)->GetLastBar();
        }
        ShowMessageF(_7_("Crashed when drawing staff %d (bar %d to %d)",
                         "Absturz beim Zeichnen von System %d (Takt %d bis %d)",
                         "Crashed when drawing staff %d (bar %d to %d)", "Crashed when drawing staff %d (bar %d to %d)",
                         "Crashed when drawing staff %d (bar %d to %d)", "",
                         "Crashed when drawing staff %d (bar %d to %d)"),
                     current, first, last);
        throw;
    }
    DrawSystemDistances(piece, dc, frameAt, frame.firstSystem, frame.lastSystem);
}

// The measure of system distances while a system is dragged (after the frame's systems).
void LayoutPagePainter::DrawSystemDistances(const Piece& piece, XDC& dc, CPoint frameAt, int firstSystem,
                                            int lastSystem) const
{
    const int s = piece._distanceSystem;
    if (!piece._showSystemDistance || s < firstSystem || s > lastSystem)
        return;
    if (lastSystem == firstSystem && piece._distanceMode != 1)
        return;
    try {
        const PieceLayout& layout = *piece.FindLayout();
        auto top = [&](int i) { return PaintedSystemTop(*layout.GetSystem(i)); };
        auto bottom = [&](int i) { return PaintedSystemBottom(*layout.GetSystem(i)); };
        std::vector<std::pair<int, int>> spans;
        switch (piece._distanceMode) {
        case 0:
            if (s != firstSystem)
                spans.emplace_back(bottom(s - 1), top(s));
            if (s != lastSystem)
                spans.emplace_back(bottom(s), top(s + 1));
            break;
        case 1:
            spans.emplace_back(s == firstSystem ? 0 : bottom(s - 1), top(s));
            break;
        case 2:
            if (s != firstSystem)
                spans.emplace_back(bottom(firstSystem), top(s));
            break;
        default:
            break;
        }
        const Doc* doc = piece._pDoc;
        TextStyleManager* styles = doc && doc->_pTextStyles ? doc->_pTextStyles.get() : piece._pStyles;
        for (const auto& [y1, y2] : spans)
            DrawDistanceMeasure(dc, styles, frameAt.x + 2000, frameAt.y + y1, frameAt.y + y2, 255, 300);
    } catch (const std::out_of_range&) {
        ShowError("out_of_range beim Zeichnen der Systemdragger");
        throw;
    } catch (...) {
        ShowError("Absturz beim Zeichnen der Systemdragger");
        throw;
    }
}

const PagePainter& TheLayoutPagePainter()
{
    static const LayoutPagePainter painter;
    return painter;
}
