// FretLines.h: lines labelled at their start with one music-font glyph
// (SymbolLine) or a string of glyphs (MStringLine), and the fret line of guitar
// notation (BarreeLine): a Roman fret number, optionally after the capo sign,
// and a dashed line with a hook.
#pragma once

#include "layout/shapes/LineBase.h"
#include "notation/MusicString.h"

class MStringLine : public LineBase
{
public:
    // The handle that moves the label.
    static constexpr int kLabelHandle = 5;

    explicit MStringLine(MasterStaff* staff = nullptr) : LineBase(staff) {}
    MStringLine(const MStringLine&) = default;

    int GetType() const override { return kShapeMStringLine; }
    std::string GetTypeName() const override { return "Multisymbolline"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<MStringLine>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    void DragHandle(int x, int y, int handle) override;
    // The line's bounds; the label ends at the start point, centred on it vertically.
    void Normalize() override;
    void Serialize(BinaryStream& s) override;

    // The label's box around the start point, in the shape's units.
    CRect LabelBox() const;

    MusicString _label;   // its position is its offset from the start point
};

class BarreeLine : public MStringLine
{
public:
    explicit BarreeLine(MasterStaff* staff = nullptr, int fret = 1, bool capo = false);
    BarreeLine(const BarreeLine&) = default;

    int GetType() const override { return kShapeBarreeLine; }
    std::string GetTypeName() const override { return "FretLine"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<BarreeLine>(*this); }
    void OnKey(int key) override { OnKeyAt(key, NowMs()); }
    using MStringLine::OnKey;
    // "C" when the capo sign shows, then the fret number.
    void WriteExtra(std::ostream& out) const override;
    void Serialize(BinaryStream& s) override;

    // A key typed at `ms` (a monotonic clock in milliseconds): keys within 300 ms
    // of the previous one continue a fret number.
    void OnKeyAt(int key, int64_t ms);
    void SetFret(int fret);
    void SetCapo(bool capo);
    void ToggleCapo() { SetCapo(!_capo); }
    void UpdateLabel();
    static int64_t NowMs();

    uint8_t _fret = 1;
    bool _capo = false;

private:
    int64_t _lastKeyMs = -1000000;
};

// A line labelled at its start with one music-font glyph.
class SymbolLine : public LineBase
{
public:
    enum Align : uint8_t { kTop = 0, kMiddle = 1, kBottom = 2 };

    explicit SymbolLine(MasterStaff* staff = nullptr) : LineBase(staff) {}
    SymbolLine(const SymbolLine&) = default;

    int GetType() const override { return kShapeSymbolLine; }
    std::string GetTypeName() const override { return "Symbolline"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<SymbolLine>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    void DragHandle(int x, int y, int handle) override;
    void Serialize(BinaryStream& s) override;

    // Where the glyph is drawn (its origin on the baseline) and its box, in the
    // shape's units: it ends at the label point, aligned on it by _labelAlign.
    CPoint LabelOrigin() const;
    CRect LabelBox() const;

    CPoint _labelOffset;
    int16_t _glyph = 127;
    uint8_t _labelAlign = kBottom;
    uint8_t _labelFlag = 0;
};
