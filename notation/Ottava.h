// Ottava.h: octave lines (8va, 15ma, 8vb, 15mb): sign, dashed line, hook; parts across systems.
#pragma once

#include "notation/SpannedObject.h"

#include <cstdint>
#include <utility>
#include <vector>

// The dashes that fill a line of length P exactly: (offset, length) pairs for
// dash d, gap g and end margin q (a fraction of a gap at each end). A single
// dash with no margin starts at the line's start (nothing divides by zero).
std::vector<std::pair<int, int>> DashSegments(int length, int dash, int gap, double margin);

class Ottava : public SpannedObject
{
public:
    enum MoveFlags : uint8_t { kMoved = 1, kRelative = 2 };

    Ottava(Voice* voice, Event* first, Event* last, int kind);
    explicit Ottava(Voice* voice);
    Ottava(const Ottava& other);

    static int GetGlyph(int kind);
    std::unique_ptr<SpannedObject> Clone() const override { return std::make_unique<Ottava>(*this); }
    void Draw(XDC& dc, int dx) override;
    void Layout(int startX, int endX) override;
    void WriteTextOpen(std::string& out, OxelWriter& writer) override;
    void WriteTextClose(std::string& out, OxelWriter& writer) override;
    void SerializeTyped(BinaryStream& s) override;
    void DeserializeTyped(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;
    void Scale(double factor) override;
    void UpdateBounds() override;
    CPoint GetPos() const override { return _start; }

    // Drag modes: 0 the hook's length, 1 the start, 2 the end, 3 the whole line vertically.
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void OnKey(int key, MoverSettings& settings) override;
    // The drag mode a click at (x, y) with tolerance r picks; -1 when the line is missed.
    int HitMode(int x, int y, int r) const;
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    // The sign's ink box centred on the start, in document units (empty without the font).
    CRect SignRect() const;

    void CalcAutoPosition(int startX, int endX);
    void SetUserOffsets(int dxa, int dy, int dxe, int dye);

    uint32_t _color = 0;
    CPoint _start;
    CPoint _end;
    CPoint _autoStart;
    CPoint _autoEnd;
    int32_t _firstX = 0;
    int32_t _lastX = 0;
    int8_t _ottavaKind = 1;
    uint8_t _reserved = 0;
    uint8_t _dashStyle = 2;
    uint8_t _layoutState = 0;
    uint8_t _moveFlags = 0;
};
