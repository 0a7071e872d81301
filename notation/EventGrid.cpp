// EventGrid.cpp: grid symbols, grids on events, their Oxel text and the grid text with a variant.
#include "notation/EventGrid.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"
#include "core/text/StringUtils.h"
#include "voices/Event.h"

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

void GridSymbol::Draw(XDC&, CPoint, const MasterStaff*)
{
    // TODO(until the staff's grid style is reachable here): strings, frets, markers and barres.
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
    WriteTextScaled(out, _pOwner ? _pOwner->GetScaleFactor() : 1.0);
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

void EventGrid::Draw(XDC&, CPoint)
{
    // TODO(until the staff's grid style is reachable here): GridSymbol::Draw at the reference point.
}
