// EventGrid.cpp: grid symbols, grids on events, their Oxel text and the grid text with a variant.
#include "notation/EventGrid.h"

#include "text/TextObject.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/GridMetric.h"
#include "voices/Event.h"

#include <algorithm>

GridLookup GridFromChordText(const std::string& text)
{
    GridLookup result;
    std::string chordText = text;
    int variant = 0;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        variant = std::max(0, Val(text.substr(colon + 1)) - 1);
        chordText = text.substr(0, colon);
    }
    ChordBase chord;
    if (chord.ParseText(chordText) != ChordBase::kParseOk || chord.IsEmpty()) {
        result.error = 1;
        return result;
    }
    const std::vector<int16_t> grips = TheGridTable().FindGrids(chord);
    if (grips.empty()) {
        result.error = 2;
        return result;
    }
    const size_t pick = static_cast<size_t>(variant) < grips.size() ? static_cast<size_t>(variant) : 0;
    result.index = grips[pick];
    result.variant = variant;
    result.gripCount = static_cast<int>(grips.size());
    result.typeText = chord._suffix;
    return result;
}

GridSymbol::GridSymbol(int tableIndex)
{
    SetGrid(tableIndex);
}

void GridSymbol::SetGrid(int tableIndex)
{
    _grid = tableIndex < 0 ? GridChord() : TheGridTable().At(tableIndex);
}

int GridSymbol::SetFromChord(const ChordBase& chord)
{
    const std::vector<int16_t> grips = TheGridTable().FindGrids(chord);
    if (grips.empty())
        return 1;
    SetGrid(grips.front());
    return 0;
}

int GridSymbol::GetGridVariant() const
{
    int variant = -1;
    TheGridTable().FindVariant(_grid, variant);
    return variant;
}

void GridSymbol::NextVariant()
{
    int variant = -1;
    const std::vector<int16_t> grips = TheGridTable().FindVariant(_grid, variant);
    if (grips.empty())
        return;
    SetGrid(grips[static_cast<size_t>(variant + 1) % grips.size()]);
}

void GridSymbol::Draw(XDC& dc, CPoint ref, const MasterStaff* staff)
{
    // The grid style of the staff's piece; the default style without one.
    GridMetric style = staff && staff->_pPiece ? staff->_pPiece->_gridMetric : GridMetric();
    style.SetScale(dc.GetScale());
    const CPoint p = GetPos();
    DrawGrid(dc, dc.Scale(ref.x + p.x), dc.Scale(ref.y + p.y), style);
    const GridEditDisplay& edit = CurrentGridEdit();
    if (edit.grid == this && edit.text) {
        // The text being typed stands above the diagram.
        const GridMetric unscaled = staff && staff->_pPiece ? staff->_pPiece->_gridMetric : GridMetric();
        edit.text->DrawWithFlags(dc, CPoint(ref.x + p.x, ref.y + p.y - 2 * unscaled._stringDistance), edit.flags);
    }
}

GridEditDisplay& CurrentGridEdit()
{
    static GridEditDisplay display;
    return display;
}

std::string GridVariantText(const GridSymbol& symbol)
{
    std::string text = symbol.GetChord().GetText();
    const int variant = symbol.GetGridVariant();
    if (variant > 0 && !text.empty())
        text += ":" + std::to_string(variant + 1);
    return text;
}

void GridSymbol::DrawGrid(XDC& dc, int x, int y, const GridMetric& style) const
{
    const bool blank = (_gridFlags & 1) != 0;
    const Fretboard& grip = _grid._grip;
    const int n = blank ? style._defaultStrings : grip._stringCount;
    const int k = style._fretsShown;
    const int sd = style._stringDistanceScaled;
    const int fd = style._fretDistanceScaled;
    const int extra = style._extraSpace ? sd / 2 : 0;
    const int stringWidth = std::max(1, style._stringPen.scaledWidth);
    if (!blank && _grid._mismatch)
        dc.FillSolidRect(CRect(x, y, x + (n - 1) * sd, y + k * fd), RGB(255, 230, 120));
    const Pen strings(style._stringPen.color, stringWidth);
    dc.SelectPen(&strings);
    for (int i = 0; i < n; ++i)
        dc.DrawLine(x + i * sd, y, x + i * sd, y + k * fd + extra);
    dc.RestorePen();
    const Pen frets(style._fretPen.color, std::max(1, style._fretPen.scaledWidth));
    dc.SelectPen(&frets);
    for (int j = 0; j <= k; ++j)
        dc.DrawLine(x - stringWidth / 2, y + j * fd, x + (n - 1) * sd + stringWidth / 2, y + j * fd);
    dc.RestorePen();
    const int nut = grip._baseFret == 1 ? std::max(1, style._nutPen.scaledWidth) : 0;
    if (nut) {
        const Pen nutPen(style._nutPen.color, nut);
        dc.SelectPen(&nutPen);
        dc.DrawLine(x - stringWidth / 2, y - nut / 2, x + (n - 1) * sd + stringWidth / 2, y - nut / 2);
        dc.RestorePen();
    }
    if (blank && GetChord().IsEmpty())
        return;
    const int m = style._markerSizeScaled - stringWidth - 1;
    dc.SelectPen(&strings);
    for (int i = 0; i < n && i < Fretboard::kMaxStrings; ++i) {
        const int c = grip._frets[i];
        const int sx = x + i * sd;
        const int top = y - 3 * m / 4 - nut;
        if (c == 0)
            continue;
        if (c == Fretboard::kOpen) {
            dc.SelectBrush(StockBrush(NULL_BRUSH));
            dc.DrawEllipse(sx - m / 2, top - m / 2, sx - m / 2 + m, top - m / 2 + m);
            dc.RestoreBrush();
        } else if (c == Fretboard::kMuted) {
            dc.DrawLine(sx - m / 2, top - m / 2, sx + m / 2, top + m / 2);
            dc.DrawLine(sx - m / 2, top + m / 2, sx + m / 2, top - m / 2);
        } else {
            const int cy = y + c * fd - fd / 2;
            dc.SelectBrush(StockBrush(BLACK_BRUSH));
            dc.DrawEllipse(sx - m / 2, cy - m / 2, sx - m / 2 + m, cy - m / 2 + m);
            dc.RestoreBrush();
        }
    }
    dc.RestorePen();
    const Pen barrePen(RGB(0, 0, 0), 2 * stringWidth);
    dc.SelectPen(&barrePen);
    for (int b = 0; b < grip._barreCount && b < Fretboard::kMaxBarres; ++b) {
        const Fretboard::Barre& barre = grip._barres[b];
        const int xa = x + (n - barre.firstString - 1) * sd;
        const int xb = x + (n - barre.lastString - 1) * sd;
        const int by = y + (barre.fret - 1) * fd - fd / 3;
        const CPoint arc[4] = {{xa, by}, {xa + (xb - xa) / 3, by - sd / 2}, {xa + 2 * (xb - xa) / 3, by - sd / 2}, {xb, by}};
        dc.DrawPolyBezier(arc, 4);
    }
    dc.RestorePen();
}

void GridSymbol::Serialize(BinaryStream& s)
{
    _grid.Serialize(s);
    s.Serialize(_gridFlags);
    SymbolBase::Serialize(s);
    if (!s._writing)
        _gridFlags = 0;
}

EventGrid::EventGrid(int tableIndex)
{
    _pSymbol = std::make_unique<GridSymbol>(tableIndex);
}

EventGrid::EventGrid(const EventGrid& other) : EventAddition(other)
{
    _pSymbol = other._pSymbol->Clone();
}

void EventGrid::WriteText(std::string& out) const
{
    // Offsets are written for a staff 400 high, as the reader takes them back.
    WriteTextScaled(out, _pOwner ? _pOwner->GetOxelFactor() : 1.0);
}

void EventGrid::WriteTextScaled(std::string& out, double scale) const
{
    out += "F{" + Symbol().GetChord().GetText();
    const int variant = Symbol().GetGridVariant();
    if (variant > 0)
        out += ":" + std::to_string(variant + 1);
    out += " ";
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    if (p.x != a.x)
        out += " dx=" + std::to_string(Round((p.x - a.x) / scale));
    if (p.y != a.y)
        out += " dy=" + std::to_string(-Round((p.y - a.y) / scale));
    out += "} ";
}

void EventGrid::Serialize(BinaryStream& s)
{
    int32_t kind = SymbolBase::kGridSymbol;
    s.Serialize(kind);
    _pSymbol->Serialize(s);
    EventAddition::Serialize(s);
}

void EventGrid::Draw(XDC& dc, CPoint ref)
{
    // The event hands its device point; the grid places itself in logical units.
    const MasterStaff* staff = _pOwner ? _pOwner->GetMasterStaff() : nullptr;
    if (staff && staff->_pPiece && staff->_pPiece->_hideChords)
        return;
    dc.UnscalePoint(ref);
    _pSymbol->Draw(dc, ref, staff);
}
