// MusicString.h: symbols drawn as a row of music-font glyphs: a free glyph string,
// and a guitar position in Roman numerals with an optional barre sign.
#pragma once

#include "notation/SymbolBase.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The glyphs of a fret position in Roman numerals (X, V, I), the capo sign first when
// asked; 0 and 60 and above end with the sign for "more".
std::vector<int16_t> RomanFretGlyphs(int fret, bool capo);

class MusicString : public SymbolBase
{
public:
    static constexpr int kRow = 168;

    MusicString();
    MusicString(const MusicString& other);

    // No glyphs, the box to be measured again.
    void Reset();
    const std::vector<int16_t>& GetGlyphs() const { return _glyphs; }
    void SetGlyphs(std::vector<int16_t> glyphs);

    int GetKind() const override { return kMusicString; }
    std::unique_ptr<SymbolBase> Clone() const override { return std::make_unique<MusicString>(*this); }
    // The glyphs one after another from the reference point, in the staff's music font.
    void Draw(XDC& dc, CPoint ref, const MasterStaff* staff) override;
    bool IsGlyphSymbol() const override { return true; }
    void SetPos(CPoint p) override { SetPosition(p); }
    // Glyph count (one byte), the glyphs (16 bits each), then the base data.
    void Serialize(BinaryStream& s) override;
    // Once until reset: from the first glyph's left edge to the last glyph's right
    // edge, from the highest top to the lowest bottom, the baseline always inside.
    void Measure(const MasterStaff* staff) override;
    const CRect& GetBoxRef() const override { return _box; }
    CRect GetBounds(const MasterStaff* staff) const override;
    const CRect* GetBoxPtr() const override { return &_box; }
    int GetSymbolInfo() const override { return kRow; }

protected:
    std::vector<int16_t> _glyphs;
    CRect _box;
    bool _measured = false;
};

class FretNumeral : public MusicString
{
public:
    static constexpr int kRow = 169;
    // Keys within this time of the previous one continue the number.
    static constexpr int kContinueMs = 300;

    explicit FretNumeral(int fret = 1, bool barre = false);
    FretNumeral(const FretNumeral& other) = default;

    int GetFret() const { return _fret; }
    bool HasBarre() const { return _barre; }
    void SetFret(int fret);
    void ToggleBarre();
    void UpdateGlyphs();

    int GetKind() const override { return kFretNumeral; }
    std::unique_ptr<SymbolBase> Clone() const override { return std::make_unique<FretNumeral>(*this); }
    // The string form, then the fret (one byte) and the barre flag.
    void Serialize(BinaryStream& s) override;
    int GetSymbolInfo() const override { return kRow; }
    // "C" with a barre, then the fret.
    void WriteText(std::string& out) const override;
    // Digits type the position (two quick digits make 10 to 29), "C" the barre sign, "S" the size.
    void OnKey(int key) override;
    // The same with the time of the key given (milliseconds of a steady clock).
    void OnKeyAt(int key, int64_t ms);
    // The fret-number pop-up for this numeral and the click point.
    SymbolToolRequest CreatePopupTool(CPoint click) const override;

private:
    uint8_t _fret = 1;
    bool _barre = false;
};
