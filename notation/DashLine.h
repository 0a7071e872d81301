// DashLine.h: a dashed horizontal line of a voice between two events (or an event and a bar), and the dash styles.
#pragma once

#include "core/MusicTerms/DashStyleTable.h"
#include "notation/SpannedObject.h"

#include <cstdint>
#include <vector>

// The program's dash styles (TheDashStyleTable); an index outside the table
// throws std::out_of_range.
const DashStyle& GetDashStyle(int index);
int DashStyleCount();

class DashLine : public SpannedObject
{
public:
    enum PosMode : uint8_t { kAbsolute = 1, kFromBinary = 2, kFromOxel = 4 };
    // Handles of a drag: the end, the start, the whole line vertically.
    enum Handle : int16_t { kEndHandle = 1, kStartHandle = 2, kVerticalHandle = 3 };

    DashLine(Voice* voice, Event* from, Event* to);
    explicit DashLine(Voice* voice);
    DashLine(const DashLine& other) = default;

    std::unique_ptr<SpannedObject> Clone() const override { return std::make_unique<DashLine>(*this); }
    void Draw(XDC& dc, int dx) override;
    void Layout(int xStartBar, int xEndBar) override;
    void WriteTextOpen(std::string& out, OxelWriter& writer) override;
    void WriteTextClose(std::string& out, OxelWriter& writer) override;
    void SerializeTyped(BinaryStream& s) override;
    void DeserializeTyped(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;
    void Scale(double factor) override;
    void UpdateBounds() override;
    void OnKey(int key, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    // settings.mode is the handle being dragged.
    void MoveTo(int x, int y, MoverSettings& settings) override;
    CPoint GetPos() const override { return _a; }

    void SetStyle(int style) { _style = static_cast<uint8_t>(style); }
    void ResetPosition();
    void UpdateLineX(int xStartBar, int xEndBar);
    void CalcAutoPosition(int xStartBar, int xEndBar);
    // The handle a click at (x, y) picks with tolerance r: 0 when the line is missed.
    int HitHandle(int x, int y, int r) const;
    // The ends' movers; on the line a right click deletes it or offers its pop-up.
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    // Both ends events, or cut into system parts: the ends carry no user data.
    bool IsPlain() const;
    // A style length in document units: staff units are scaled with the staff.
    int StyleLength(int length) const;

    uint32_t _color = 0;
    CPoint _a;
    CPoint _e;
    CPoint _a1;
    CPoint _e1;
    int32_t _startLineX = 0;
    int32_t _endLineX = 0;
    uint8_t _posMode = 0;
    uint8_t _style = 1;
    bool _above = false;
};
