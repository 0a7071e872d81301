// ChordSymbol.h: the drawable chord symbol: a symbol holding a chord (root, type, bass).
#pragma once

#include "notation/ChordBase.h"
#include "notation/SymbolBase.h"

class ChordSymbol : public SymbolBase
{
public:
    ChordSymbol() = default;
    explicit ChordSymbol(const ChordBase& chord) : _chord(chord) {}
    explicit ChordSymbol(const std::string& text) : _chord(text) {}
    ChordSymbol(const ChordSymbol&) = default;

    int GetKind() const override { return kChordSymbol; }
    std::unique_ptr<SymbolBase> Clone() const override { return std::make_unique<ChordSymbol>(*this); }
    void Draw(XDC& dc, CPoint ref, const MasterStaff* staff) override;
    bool IsGlyphSymbol() const override { return false; }
    void SetPos(CPoint p) override { _pos = p; }
    void Serialize(BinaryStream& s) override;   // the chord, then the base data
    int GetSymbolInfo() const override { return 171; }
    // Re-reads the display template from the chord table when the type is set.
    void UpdateFormat();

    ChordBase _chord;
};
