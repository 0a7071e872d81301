// TrillWave.h: an ornament sign on an event followed by a wavy line of wave glyphs to a draggable end.
#pragma once

#include "notation/EventSymbol.h"

#include <cstdint>

class TrillWave : public EventSymbol
{
public:
    static constexpr int kWaveGlyph = 206;

    explicit TrillWave(int symbolId);
    TrillWave(const TrillWave& other);

    void WriteText(std::string& out) const override;
    void SetX2(int length) override { _x2 = static_cast<int16_t>(length); }
    int GetX2() const override { return _x2; }
    int GetAdditionType() const override { return 2; }
    std::unique_ptr<EventAddition> Clone() const override { return std::make_unique<TrillWave>(*this); }
    void Serialize(BinaryStream& s) override;
    void CalcPosition() override;
    void Draw(XDC& dc, CPoint ref) override;
    CRect GetBounds() const override { return CalcRect(); }
    CRect GetHitBounds() const override { return CalcRect(); }
    // Drag mode 1 moves the wave's end; other modes move the symbol.
    void MoveTo(int x, int y, MoverSettings& settings) override;

    // The music-font glyph of the sign; the wave glyph itself means no sign.
    int GetStartGlyph() const;
    // The length a whole number of waves (2 to 255) takes nearest to `length`; sets the count.
    int FitWave(int length);
    // The sign's box with its right edge at the end of the wave.
    CRect CalcRect() const;
    // The drag mode a click picks: 1 at the wave's right end, 0 elsewhere, -1 outside.
    int HitMode(int x, int y) const;
    SymbolToolRequest CreateTool(const ToolClick& click) override;

    int16_t _x2 = 0;
    uint8_t _waveCount = 0;
};
