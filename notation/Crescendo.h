// Crescendo.h: the hairpin wedge of a voice (crescendo or diminuendo) between two events or bars.
#pragma once

#include "notation/AutoPlacement.h"
#include "notation/SpannedObject.h"

#include <cstdint>

class Crescendo : public SpannedObject
{
public:
    enum PosMode : uint8_t { kAbsolute = 1, kFromBinary = 2, kFromOxel = 4 };
    enum Direction : uint8_t { kCrescendo = 0, kDiminuendo = 1 };
    enum Flags : uint8_t { kOpenTip = 1 };

    Crescendo(Voice* voice, Event* from, Event* to, int direction, bool above);
    Crescendo(Voice* voice, int direction);
    Crescendo(const Crescendo& other);
    ~Crescendo() override;

    bool IsWedge() const override { return true; }
    std::unique_ptr<SpannedObject> Clone() const override { return std::make_unique<Crescendo>(*this); }
    SpannedObject* TakeStart(SpannedObject* other) override;
    SpannedObject* TakeEnd(SpannedObject* other) override;
    void Draw(XDC& dc, int dx) override;
    void Layout(int xStartBar, int xEndBar) override;
    void WriteTextOpen(std::string& out, OxelWriter& writer) override;
    void WriteTextClose(std::string& out, OxelWriter& writer) override;
    void SerializeTyped(BinaryStream& s) override;
    void DeserializeTyped(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;
    void Scale(double factor) override;
    void ResetStartOffset() override { _start = _autoStart; }
    void ResetEndOffset() override { _end = _autoEnd; }
    void UpdateBounds() override;
    void OnKey(int key, MoverSettings& settings) override;
    CPoint GetPos() const override { return CPoint(_start.x, _start.y + Placed().shiftY); }
    // settings.mode is the handle: 0 the start, 1 the end, 2 the whole wedge.
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void Dump() const override;
    // The handle a left click at (x, y) picks: 0 the start, 1 the end, 2 the
    // whole wedge; -1 when missed. `r` and `r2` are the click's two tolerances.
    int HitHandle(int x, int y, int r, int r2) const;
    // Right button on a line: deleted at once or its context menu; else a handle's mover.
    SymbolToolRequest CreateTool(const ToolClick& click) override;

    void ResetPosition();
    int Flip();
    int DefaultOpening() const;
    void UpdateLineX(int xStartBar, int xEndBar);
    void CalcAutoPosition(int xStartBar, int xEndBar);
    // Half heights at the start and the end: for drawing, or for hit tests and bounds.
    int StartHalf(bool drawing) const;
    int EndHalf(bool drawing) const;

    uint32_t _color = 0;
    CPoint _autoStart;
    CPoint _autoEnd;
    CPoint _start;
    CPoint _end;
    int32_t _startLineX = 0;
    int32_t _endLineX = 0;
    uint8_t _posMode = 0;
    int16_t _opening = 0;
    uint8_t _direction = kCrescendo;
    bool _above = false;
    uint8_t _flags = 0;
    // Where the formatting placed the wedge (AutoPlacement.h): drawing, clicks and the bounds
    // take its move and trims. A drag takes the wedge from where it is drawn.
    WedgePlacement Placed() const;
};
