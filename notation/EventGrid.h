// EventGrid.h: a fretboard grid attached to an event; grid symbols and the grid text "C:2".
#pragma once

#include "notation/EventAddition.h"
#include "notation/GridTable.h"
#include "notation/SymbolBase.h"

#include <string>

struct GridLookup
{
    int index = -1;      // entry of the grid table
    int variant = -1;
    int gripCount = -1;
    int error = 0;       // 1 the chord does not parse, 2 the table has no grip for it
    std::string typeText;
};

// "C", "C:2" (the second grip), "Am7:9" (beyond the grips: the first).
GridLookup GridFromChordText(const std::string& text);

class GridMetric;
class GridSymbol;
class TextObject;

// The grid text being edited in place and the grid it belongs to (neither
// owned): the grid draws the text above its diagram while it is edited, with
// the draw flags (TextDrawFlags) given.
struct GridEditDisplay
{
    const GridSymbol* grid = nullptr;
    TextObject* text = nullptr;
    int flags = 0;
};
GridEditDisplay& CurrentGridEdit();

class GridSymbol : public SymbolBase
{
public:
    explicit GridSymbol(int tableIndex = -1);
    GridSymbol(const GridSymbol&) = default;

    void SetGrid(int tableIndex);
    const ChordBase& GetChord() const { return _grid._chord; }
    const Fretboard& GetFretboard() const { return _grid._grip; }
    // Strings, frets, markers and barres with a grid style, at device point (x, y).
    void DrawGrid(XDC& dc, int x, int y, const GridMetric& style) const;
    int SetFromChord(const ChordBase& chord);   // 0 found, 1 no grip
    // The box relative to the position, unscaled, in the staff's grid style.
    CRect GetBox(const MasterStaff* staff) const;
    int GetGridVariant() const;
    void NextVariant();

    int GetKind() const override { return kGridSymbol; }
    std::unique_ptr<SymbolBase> Clone() const override { return std::make_unique<GridSymbol>(*this); }
    void Draw(XDC& dc, CPoint ref, const MasterStaff* staff) override;
    bool IsGlyphSymbol() const override { return false; }
    void SetPos(CPoint p) override { _pos = p; }
    void Serialize(BinaryStream& s) override;
    int GetSymbolInfo() const override { return 170; }

    GridChord _grid;
    uint8_t _gridFlags = 0;   // bit 0: a blank grid
};

// The grid's text: its chord name, with ":n" for the n-th grip after the first.
std::string GridVariantText(const GridSymbol& symbol);

class EventGrid : public EventAddition
{
public:
    explicit EventGrid(int tableIndex = -1);
    EventGrid(const EventGrid& other);

    void WriteText(std::string& out) const override;
    // The text with the offsets divided by `scale` (`WriteText` gives the staff's Oxel factor).
    void WriteTextScaled(std::string& out, double scale) const;
    int GetAdditionType() const override { return 5; }
    std::unique_ptr<EventAddition> Clone() const override { return std::make_unique<EventGrid>(*this); }
    int GetSymbolInfo() const override { return 170; }
    void Serialize(BinaryStream& s) override;

    void SetPos(CPoint p) override { _pSymbol->SetPosition(p); }
    void UpdateBounds() override {}
    // The grid's box in the grid style of the owner's piece.
    CRect GetBounds() const override;
    CRect GetHitBounds() const override { return GetBounds(); }
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    void Draw(XDC& dc, CPoint ref) override;

    GridSymbol& Symbol() const { return static_cast<GridSymbol&>(*_pSymbol); }
};
