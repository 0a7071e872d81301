// PieceFrames.cpp: a piece's page frames: the frame shapes made from the page
// records, drawing one frame, and the operations on systems within a frame.
#include "document/Piece.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/diag/IndexCheck.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/pages/SystemMarks.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/StaffFont.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

SystemDrawFn s_systemDrawer = nullptr;

constexpr int kSeparatorSymbol = 130;   // "systemseparator" of the music font
constexpr int kHandleStyleSlot = 17;

int SystemTop(const SystemLine& s) { return s._y + s.GetFirstStaffTop(); }

// A shift-mode handle: look 0 a plain square, 1 a free handle that can be fixed, 2 a fixed one.
void DrawHandle(XDC& dc, const CRect& r, int look)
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
int FrameSystemBottom(const SystemLine& s) { return s._y + s.GetBottomOffset(); }

// The lowest reach of the system's last staff with what hangs below it (stems, notes, lyrics).
int SystemContentBottom(const SystemLine& s)
{
    if (s.NumRows() == 0)
        return FrameSystemBottom(s);
    const SystemRow& row = s.GetRow(s.NumRows() - 1);
    return std::max(FrameSystemBottom(s), s._y + row.offset + row.lowerContent);
}

}  // namespace

void SetSystemDrawer(SystemDrawFn draw)
{
    s_systemDrawer = draw;
}

SystemDrawFn GetSystemDrawer()
{
    return s_systemDrawer;
}

std::vector<PieceFrame*> Piece::BreakIntoPages()
{
    RebuildPieceFrames();
    std::vector<PieceFrame*> frames;
    for (const auto& f : _pieceFrames)
        frames.push_back(f.get());
    return frames;
}

IShapeBase* Piece::GetPlacedObject()
{
    return _pieceFrames.empty() ? nullptr : _pieceFrames.front().get();
}

void Piece::RebuildPieceFrames()
{
    _pieceFrames.clear();
    const PieceLayout* layout = FindLayout();
    if (layout == nullptr)
        return;
    for (int i = 0; i < static_cast<int>(layout->_pages.size()); ++i) {
        auto frame = std::make_shared<PieceFrame>(this, i);
        PageFrameRect r;
        GetFrameRecord(i, r);
        frame->SetRect(r);
        _pieceFrames.push_back(std::move(frame));
    }
}

PieceFrame* Piece::GetPieceFrame(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumPieceFrames(),
                        "page frame " + std::to_string(i) + " of " + std::to_string(NumPieceFrames()));
    return _pieceFrames[static_cast<size_t>(i)].get();
}

bool Piece::GetFrameRecord(int i, PageFrameRect& out) const
{
    const PieceLayout* layout = FindLayout();
    if (layout == nullptr || i < 0 || i >= static_cast<int>(layout->_pages.size()))
        return false;
    const PageRecord& p = layout->_pages[static_cast<size_t>(i)];
    out.firstSystem = p.firstSystem;
    out.lastSystem = p.lastSystem;
    out.x = p.x;
    out.y = p.top;
    out.width = p.width;
    out.height = std::max(p.bottom, 0);
    return true;
}

void Piece::SetRightEdge(int x)
{
    _w = _hsize = std::max(x - _pos.x, 0);
    SetUpdateFlags(kLineBreaks);
    _bounds = _hitBounds = CRect(0, 0, _w, _bounds.bottom - _bounds.top);
}

void Piece::SetFrameHeightToLastSystem(int i)
{
    PieceLayout& layout = GetLayout();
    if (i < 0 || i >= static_cast<int>(layout._pages.size()))
        return;
    PageRecord& p = layout._pages[static_cast<size_t>(i)];
    if (p.lastSystem < 0 || p.lastSystem >= layout.NumSystems())
        return;
    const SystemLine& last = *layout.GetSystem(p.lastSystem);
    p.bottom = last._y + last.GetHeight();
}

bool Piece::IsValidFrameIndex(int i) const
{
    return i < NumPieceFrames() - 1;
}

int Piece::GetSystemHeight(int i) const
{
    const PieceLayout* layout = FindLayout();
    if (layout == nullptr || i < 0 || i >= layout->NumSystems())
        throw std::out_of_range("system " + std::to_string(i));
    return layout->GetSystem(i)->GetHeight();
}

int Piece::FindSystem(const SystemLine* system) const
{
    const PieceLayout* layout = FindLayout();
    if (layout == nullptr)
        return -1;
    for (int i = 0; i < layout->NumSystems(); ++i)
        if (layout->GetSystem(i) == system)
            return i;
    return -1;
}

double Piece::GetSystemDistInMM(const std::string& unit) const
{
    if (unit != "mm")
        return _systemDist;
    double scale = 1.0;
    if (_refStaff >= 0 && _refStaff < NumStaves())
        scale = GetStaff(_refStaff)->_scale;
    return std::lround(_systemDist * scale) / 100.0;
}

void Piece::StoreFirstSystemPosition()
{
    const PieceLayout* layout = FindLayout();
    if (layout == nullptr || layout->NumSystems() == 0)
        return;
    const SystemLine& first = *layout->GetSystem(0);
    _yFirstSys = first.GetStaffY(0);
    _titleSkip = _yFirstSys - _header.height;
    _titleSpacing = 1;
}

int Piece::MoveSystem(int y, int system, int mode)
{
    PieceLayout& layout = GetLayout();
    if (system < 0 || system >= layout.NumSystems())
        return y;
    SystemLine& s = *layout.GetSystem(system);
    PageFrameRect frame;
    const int page = s._pageIndex;
    if (!GetFrameRecord(page, frame)) {
        frame.firstSystem = 0;
        frame.lastSystem = layout.NumSystems() - 1;
    }
    const int dy = y - s._y;
    const bool first = system == frame.firstSystem;
    const bool last = system == frame.lastSystem;
    const int above = first ? 0 : FrameSystemBottom(*layout.GetSystem(system - 1));
    switch (mode) {
    case 0: {
        if (SystemTop(s) + dy < above)
            return s._y + above - SystemTop(s);
        if (!last) {
            const int below = SystemTop(*layout.GetSystem(system + 1));
            if (FrameSystemBottom(s) + dy > below)
                return s._y + below - FrameSystemBottom(s);
        }
        s._y = y;
        return y;
    }
    case 1:
        if (SystemTop(s) + dy < above)
            return s._y + above - SystemTop(s);
        for (int j = system; j <= frame.lastSystem && j < layout.NumSystems(); ++j)
            layout.GetSystem(j)->_y += dy;
        return y;
    case 2: {
        const int base = layout.GetSystem(frame.firstSystem)->_y;
        const int range = std::max(s._y - base, 1);
        std::vector<int> moved;
        for (int j = frame.firstSystem; j <= frame.lastSystem && j < layout.NumSystems(); ++j) {
            const int yj = layout.GetSystem(j)->_y;
            moved.push_back(j < system ? yj + static_cast<int>(static_cast<long long>(yj - base) * dy / range)
                                       : yj + dy);
        }
        for (size_t k = 1; k < moved.size(); ++k) {
            const SystemLine& prev = *layout.GetSystem(frame.firstSystem + static_cast<int>(k) - 1);
            const SystemLine& cur = *layout.GetSystem(frame.firstSystem + static_cast<int>(k));
            if (moved[k] + cur.GetFirstStaffTop() < moved[k - 1] + prev.GetBottomOffset())
                return s._y;
        }
        for (size_t k = 0; k < moved.size(); ++k)
            layout.GetSystem(frame.firstSystem + static_cast<int>(k))->_y = moved[k];
        return y;
    }
    default:
        return s._y;
    }
}

void Piece::DrawFrame(XDC& dc, int dx, int dy, int a)
{
    if (_invisible)
        return;
    PageFrameRect frame;
    if (!GetFrameRecord(a, frame))
        return;
    PieceLayout& layout = GetLayout();
    const CRect r(frame.x + dx, frame.y + dy, frame.x + dx + frame.width, frame.y + dy + frame.height);
    const bool shiftMode = _pDoc != nullptr && _pDoc->_shiftMode;
    if (!dc._printing) {
        if (_moving != 0)
            dc.FillSolidRectScaled(r, 0xF4F4F4);
        if (DebugSwitches::_pieceframe || shiftMode || _isActive) {
            if (_isActive)
                dc.DrawDottedFrameScaled(r, 0x78C878, 0);
            else
                dc.DrawDottedFrameScaled(r, 0xDC96FA, 20);
        }
        if (AppSettings::_showBrokenPieces && NumPieceFrames() >= 2 && a == 0 && dc._showGuides)
            dc.DrawSolidFrame(CRect(dc.Scale(r.left), dc.Scale(r.top), dc.Scale(r.right), dc.Scale(r.bottom)),
                              0x32FA, 3);
    }
    const int firstSystem = std::max(frame.firstSystem, 0);
    const int lastSystem = std::min(frame.lastSystem, layout.NumSystems() - 1);
    int current = firstSystem;
    try {
        for (current = firstSystem; current <= lastSystem; ++current) {
            SystemLine& s = *layout.GetSystem(current);
            if (s_systemDrawer)
                s_systemDrawer(dc, s, frame.x + dx, frame.y + dy);
            if (_systemSeparator > 0 && current != firstSystem) {
                const SystemLine& p = *layout.GetSystem(current - 1);
                if (_systemSeparator == 2 || p._x == s._x) {
                    const MasterStaff* ref = _refStaff >= 0 && _refStaff < NumStaves() ? GetStaff(_refStaff) : nullptr;
                    const int middle = (FrameSystemBottom(p) + SystemTop(s)) / 2;
                    StaffFont::ForStaff(ref).Draw(dc, kSeparatorSymbol, dc.Scale(p._x + dx),
                                                  dc.Scale(frame.y + dy + middle));
                }
            }
        }
        PieceFrame* shape = a < NumPieceFrames() ? GetPieceFrame(a) : nullptr;
        if (shape)
            shape->_systemHandles.assign(static_cast<size_t>(std::max(lastSystem - firstSystem + 1, 0)), SystemHandles());
        if (shiftMode && shape) {
            int b = 1200;
            if (_pDoc->_pTextStyles && _pDoc->_pTextStyles->SlotCount() > kHandleStyleSlot)
                b = std::min(b, static_cast<int>(_pDoc->_pTextStyles->GetSlot(kHandleStyleSlot)->_font.height));
            const bool systemHandles = b > 2000 || NumBars() > 1;
            const bool frameHandles = b > 2000 || layout.NumSystems() > 1;
            if (systemHandles) {
                for (int i = firstSystem; i <= lastSystem; ++i) {
                    const SystemLine& s = *layout.GetSystem(i);
                    const int hx = r.right + b / 3;
                    int hy = FrameSystemBottom(s);
                    if (i < lastSystem)
                        hy = (hy + SystemTop(*layout.GetSystem(i + 1))) / 2;
                    hy += frame.y + dy;
                    SystemHandles& h = shape->_systemHandles[static_cast<size_t>(i - firstSystem)];
                    const bool fixed = i < static_cast<int>(_savedSystems.size());
                    const std::string label = std::to_string(s.GetLastBar() - s.GetFirstBar() + 1);
                    dc.SetTextColor(fixed ? 0x1414E1 : 0x8C8C8C);
                    dc.SetBkColor(fixed ? 0xBEDCFF : 0xE6E6E6);
                    h.label = CRect(hx - b / 2, hy - b / 2, hx + b / 2, hy + b / 2);
                    h.upper = CRect(hx - b / 2, hy - b, hx + b / 2, hy);
                    h.lower = CRect(hx - b / 2, hy, hx + b / 2, hy + b);
                    h.upperVisible = h.lowerVisible = 1;
                    if (s.NumBars() > 1)
                        DrawHandle(dc, h.upper, fixed ? 2 : 0);
                    if (i < layout.NumSystems() - 1)
                        DrawHandle(dc, h.lower, 0);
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
                if (a < _fixedPageFrames.NumFrames())
                    look = _fixedPageFrames.IsYFixed(a) ? 2 : 1;
                shape->_upperHandle.look = shape->_lowerHandle.look = look;
                shape->_upperHandle.visible = shape->_lowerHandle.visible = 1;
                DrawHandle(dc, shape->_upperHandle.rect, look);
                DrawHandle(dc, shape->_lowerHandle.rect, look);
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
                DrawHeaderRow(dc, row, CPoint(frame.x + dx, frame.y + dy - _header.height));
        if (a == NumPieceFrames() - 1 && lastSystem >= firstSystem) {
            bool bottomTexts = false;
            for (int slot : _titleLayout._items[TitleLayout::kBottom])
                bottomTexts = bottomTexts || HasPieceText(slot);
            // Below what hangs under the last staff, not merely its bottom line.
            const SystemLine& last = *layout.GetSystem(lastSystem);
            if (bottomTexts)
                DrawHeaderRow(dc, TitleLayout::kBottom,
                              CPoint(frame.x + dx, frame.y + dy + SystemContentBottom(last)));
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
    DrawSystemDistances(dc, dx, dy, frame);
}

void Piece::DrawSystemDistances(XDC& dc, int dx, int dy, const PageFrameRect& frame)
{
    const int s = _distanceSystem;
    if (!_showSystemDistance || s < frame.firstSystem || s > frame.lastSystem)
        return;
    if (frame.lastSystem == frame.firstSystem && _distanceMode != 1)
        return;
    try {
        PieceLayout& layout = GetLayout();
        auto top = [&](int i) { return SystemTop(*layout.GetSystem(i)); };
        auto bottom = [&](int i) { return FrameSystemBottom(*layout.GetSystem(i)); };
        std::vector<std::pair<int, int>> spans;
        switch (_distanceMode) {
        case 0:
            if (s != frame.firstSystem)
                spans.emplace_back(bottom(s - 1), top(s));
            if (s != frame.lastSystem)
                spans.emplace_back(bottom(s), top(s + 1));
            break;
        case 1:
            spans.emplace_back(s == frame.firstSystem ? 0 : bottom(s - 1), top(s));
            break;
        case 2:
            if (s != frame.firstSystem)
                spans.emplace_back(bottom(frame.firstSystem), top(s));
            break;
        default:
            break;
        }
        TextStyleManager* styles = _pDoc && _pDoc->_pTextStyles ? _pDoc->_pTextStyles.get() : _pStyles;
        for (const auto& [y1, y2] : spans)
            DrawDistanceMeasure(dc, styles, frame.x + dx + 2000, frame.y + dy + y1, frame.y + dy + y2, 255, 300);
    } catch (const std::out_of_range&) {
        ShowError("out_of_range beim Zeichnen der Systemdragger");
        throw;
    } catch (...) {
        ShowError("Absturz beim Zeichnen der Systemdragger");
        throw;
    }
}
