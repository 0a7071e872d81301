// Slur.h: a slur of one voice: automatic curve plus the user's offsets, chains of cubic segments.
#pragma once

#include "core/stream/CPoint.h"
#include "notation/SpannedObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Event;
class NameList;
struct SlurCurveInput;

// What the Oxel reader collects for one slur.
struct SlurReading
{
    std::vector<CPoint> points = std::vector<CPoint>(4);
    int8_t dir = 0;
    uint8_t style = 0;
    uint8_t user = 0;
    uint32_t variantColor = 0;   // variant in the low byte, then red, green, blue
    uint8_t theta = 45;
};

class Slur : public SpannedObject
{
public:
    enum Style : uint8_t { SOLID = 0, DOTTED = 1, DASHED = 2 };
    enum Flags : uint8_t { kUserShaped = 1, kStoredRelative = 2 };
    enum PosMode : uint8_t { kJustRead = 2 };
    static const NameList& StyleNames();   // SOLID, DOTTED, DASHED

    Slur(Voice* voice, Event* from, Event* to, int dir, int style);
    Slur(Voice* voice, const SlurReading& reading, Event* from, Event* to);
    Slur(Voice* voice, int dir, int style);   // for the binary reader: no ends yet
    Slur(const Slur& other);
    ~Slur() override;

    // MSpan slots: the slur counters of the end events.
    void AttachToEvents() override;
    void DetachFromEvents() override;
    void AddStartCount() override;
    void RemoveStartCount() override;
    void AddEndCount();
    void RemoveEndCount();
    void Dump() const override;

    // IMoveable
    CPoint GetPos() const override { return _points.empty() ? CPoint() : _points[0]; }
    void ToggleSelect() override { Selectable::ToggleSelect(); }

    std::unique_ptr<SpannedObject> Clone() const override;
    void Draw(XDC& dc, int dx) override;
    void Layout(int startX, int endX) override;
    void WriteTextOpen(std::string& out, OxelWriter& writer) override;
    void WriteTextClose(std::string& out, OxelWriter& writer) override;
    void SerializeTyped(BinaryStream& s) override;
    void DeserializeTyped(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;   // _count, _flags, _dir, _style
    virtual void UpdateDirection();
    void Scale(double factor) override;
    void UpdateBounds() override;

    int GetSegmentCount() const { return (_count - 1) / 3; }
    void ResetShape();
    void FlipDirection();
    void ResetForcedDirection();
    void CopyAutoToPoints();
    // Interior points of a chain remember their x as per mille between the ends.
    void CapturePerMille();
    // Editing of chains: a joint is three points (two controls and a curve point).
    void AddJoint(int segment);
    void RemoveJoint(int segment);

    // -- mouse and keys. Mover modes: 0 whole slur (index: the subdivided
    // segment hit), 1 start, 2 end, 3 middle leg, 4 one point (index), 5 a
    // joint, 6 the control before a joint, 7 the control after it; 8 after a
    // key that changed the shape.
    enum Mode : int16_t { kWhole = 0, kStart = 1, kEnd = 2, kMiddle = 3, kPoint = 4, kJoint = 5,
                          kBeforeJoint = 6, kAfterJoint = 7, kKeyDone = 8 };
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void OnKey(int key, MoverSettings& settings) override;
    // The mover mode a left click picks (-1 none) and its point or segment index.
    int HitMode(int x, int y, int r, int& index) const;
    // Right button: its context menu or deleted at once; left: the mover of HitMode.
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    // The "A" key: a joint on the curve at subdivided point i (8 steps a segment).
    void AddJointAtCurvePoint(int i);
    // The end `index` (0 or the last) moves by `delta`; the arms turn with the chord.
    void MoveEndKeepingArms(CPoint delta, int index);
    // Turns both arms by `alpha` radians, keeping the controls' distance across the chord.
    void RotateArms(double alpha);
    // Badly shaped: a short middle leg, or an angle at a control outside 90 to 160 degrees.
    bool IsBadlyShaped() const;

    void CalcAutoCurve(int startX, int endX);
    // The automatic first and last point of a chain; an end at a bar lies at the
    // x given for it.
    void CalcAutoEnds(int startX, int endX);

    bool IsFree() const { return _from != nullptr && _from == _to; }
    bool IsUserShaped() const { return (_flags & kUserShaped) != 0 || _count > 4; }

    std::vector<CPoint> _autoPoints;
    std::vector<CPoint> _points;
    int8_t _count = 4;
    int32_t _startX = 0;
    int32_t _endX = 0;
    uint8_t _posMode = 0;
    int8_t _dir = 0;
    uint8_t _style = SOLID;
    uint8_t _flags = 0;
    int8_t _variant = 0;
    uint8_t _color[3] = {0, 0, 0};
    uint8_t _theta = 45;
    CRect _controlBox;   // bounding box of the drawn control points
    // Set for a layout after the voices of other staves have their beams, and so the notes they
    // draw on this slur's staff their stems: only then do those notes tell the slur's side.
    bool _besideOtherStaves = false;

private:
    // Where voices share the staff: 1 when the slur's notes stand above the other voices' notes
    // and stems in its bars, -1 when below, 0 when level or alone, kBetweenStaves when notes
    // of the slur's own voice are drawn on another staff.
    static constexpr int kBetweenStaves = 2;
    int SideAwayFromOtherVoices(const Event& from) const;
    // The notes of the staff's other voices between `from` and `to` (this part's ends) join the
    // obstacles of the curve. Answers how far out beyond the line between the ends the furthest
    // note of another voice reaches that stands across that line (0 when none does), with
    // `otherStaves` the notes other staves' voices draw on this staff among them.
    int AddOtherVoicesBetween(SlurCurveInput& in, const Event& from, const Event& to, bool otherStaves) const;
    void LayoutSingle(int startX, int endX);
    void LayoutChain(int startX, int endX);
    void WritePoints(std::string& out, double ratio) const;
    void WriteConstruction(std::string& out) const;
};
