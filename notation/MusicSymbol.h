// MusicSymbol.h: a symbol drawn as one glyph of the music font, chosen by its row in the symbol table.
#pragma once

#include "notation/SymbolBase.h"

#include <cstdint>
#include <memory>
#include <string>

class GlyphMetrics;

class MusicSymbol : public SymbolBase
{
public:
    explicit MusicSymbol(int id = 0, int code = 0);
    // The row whose name is exactly `name`; throws "unbekanntes Musiksymbol".
    explicit MusicSymbol(const std::string& name);
    MusicSymbol(const MusicSymbol&) = default;

    static int FindByName(const std::string& name);   // -1 when absent
    void SetByCharCode(int code);
    int GetGlyph() const;
    int GetId() const { return _symbolId; }
    int GetCode() const { return _code; }
    // The glyph variant of a symbol with a flipped form (1 drawn flipped, 0 upright).
    void SetCode(int code) { _code = static_cast<int16_t>(code); }

    int GetKind() const override { return kMusicSymbol; }
    std::unique_ptr<SymbolBase> Clone() const override { return std::make_unique<MusicSymbol>(*this); }
    void Draw(XDC& dc, CPoint ref, const MasterStaff* staff) override;
    bool IsGlyphSymbol() const override { return true; }
    void SetPos(CPoint) override {}
    void Serialize(BinaryStream& s) override;
    int GetSymbolInfo() const override { return _symbolId; }
    void OnKey(int key) override;
    // The symbol pop-up for this symbol and the click point.
    SymbolToolRequest CreatePopupTool(CPoint click) const override;
    // The box of `glyph` in a font's metrics (empty for a glyph the font has not).
    static CRect GetGlyphBox(const GlyphMetrics& font, int glyph);
    // The glyph's box in the staff's music font (the normal size without a staff),
    // relative to the symbol's position; empty for a symbol without a glyph.
    void Measure(const MasterStaff* staff) override;
    const CRect& GetBoxRef() const override { return _box; }
    CRect GetBounds(const MasterStaff*) const override { return _box; }
    const CRect* GetBoxPtr() const override { return &_box; }

private:
    CRect _box;
    int16_t _symbolId = 0;
    int16_t _code = 0;
};

// The symbol as a music symbol, or null. Only a music symbol is of that kind; the layout asks
// this of every mark of the bars it lays out, where a cast through the symbol's bases costs
// more than the question it answers.
inline const MusicSymbol* AsMusicSymbol(const SymbolBase* symbol)
{
    return symbol && symbol->GetKind() == SymbolBase::kMusicSymbol ? static_cast<const MusicSymbol*>(symbol) : nullptr;
}

// The glyph stored for digit d (1 to 9) in a symbol shortcut file ("SymbolShortcuts.lua":
// the table "Symbolkeys", entry d, its third number); -1 when the file, the table, the
// entry or a number is missing, or the script fails. The file runs at the restricted level.
int ReadSymbolShortcutGlyph(const std::string& file, int digit);

// The kind and the fields of a glyph symbol held by an addition (a music symbol,
// glyph string or fret numeral); on reading, any other kind of symbol is refused.
void SerializeHeldMusicSymbol(BinaryStream& s, std::unique_ptr<SymbolBase>& symbol);
