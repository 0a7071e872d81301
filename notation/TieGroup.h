// TieGroup.h: the ties between two events of a voice: which heads are tied, directions, shapes, records.
#pragma once

#include "notation/SymbolTools.h"
#include "core/stream/CPoint.h"
#include "notation/IMoveable.h"
#include "voices/StaffObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BinaryStream;
class Event;
class Voice;
class XDC;

// One tie as the Oxel reader specifies it.
struct TieReading
{
    int16_t dxa = 0;
    int16_t dxe = 0;
    int16_t y = 0;
    int16_t dy = 0;
    uint8_t dotted = 0;
    uint8_t direction = 0;   // 0 automatic, 1 up, other values down
    int32_t note = -1;       // counted from the top note; -1 any note
};

class Tie : public IMoveable
{
public:
    enum Flags : uint8_t { kDotted = 4, kUp = 8, kForced = 32, kUserShaped = 64, kStoredRelative = 128 };

    Tie() = default;
    Tie(int fromNote, int toNote, bool up);
    Tie(const Tie&) = default;
    Tie& operator=(const Tie&) = default;

    void SetAnchors(CPoint start, CPoint end, bool fresh);
    void CalcShape(double staffRatio);
    void Relayout(double staffRatio);
    void InitialLayout(double staffRatio);
    void ApplyReading(const TieReading& reading);
    void ResetToAuto();
    void EnsureMinLength();
    void Serialize(BinaryStream& s);
    // Oxel attributes after the note: " Tie"/"~", " RightTie", " LeftTie".
    void WriteTie(std::string& out, bool longForms, double xFactor, double yFactor) const;
    void WriteRightTie(std::string& out, bool longForms, double xFactor, double yFactor) const;
    void WriteLeftTie(std::string& out, bool longForms, double xFactor, double yFactor) const;

    bool IsUp() const { return (_tieFlags & kUp) != 0; }
    bool IsPlain() const { return (_tieFlags & (kDotted | kForced | kUserShaped)) == 0; }
    // The four Bezier points of the curve.
    void GetCurve(CPoint out[4]) const;

    // -- drawing and editing. Hit parts (the mover modes): 0 none, 1 the whole
    // tie, 2 its start, 3 its end, 4 its height.
    enum Part : int16_t { kNoHit = 0, kWholeTie = 1, kTieStart = 2, kTieEnd = 3, kHeight = 4 };
    // Solid with a thickness that grows with the height up to `maxThickness`, or dotted.
    void Draw(XDC& dc, int dx, int dy, int maxThickness, uint32_t color, int penWidth) const;
    int HitTest(int x, int y, int r, CPoint& grabbed) const;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void OnKey(int key, MoverSettings& settings) override;
    void Flip();

    int16_t _dxa = 0, _dxe = 0, _y = 0, _inset = 0, _dy = 0;
    int16_t _dxaAuto = 0, _dxeAuto = 0, _yAuto = 0, _insetAuto = 0, _dyAuto = 0;
    uint8_t _fromNote = 0;
    uint8_t _toNote = 0;
    uint8_t _tieFlags = 0;
    int32_t _xStart = 0;
    int32_t _xEnd = 0;

private:
    void WriteAttributes(std::string& out, const char* word, bool longForms, double xFactor,
                         double yFactor) const;
};

class TieGroup : public IMoveable, public StaffObject
{
public:
    enum GroupFlags : uint8_t {
        kIncomplete = 1, kLoaded = 2, kFirstPart = 4, kSecondPart = 8,
        kOpenEnd = 16, kOpenStart = 32, kNeedsInitialLayout = 64, kRebuild = 128
    };

    TieGroup(Voice* voice, Event* from, Event* to);
    explicit TieGroup(Voice* voice);
    TieGroup(const TieGroup& other);
    ~TieGroup() override;

    bool Update();
    bool NeedsRebuild() const;
    void CalcAnchors();
    void Layout(int lastBar = -1);
    void Serialize(BinaryStream& s, const std::vector<TieGroup*>& groups);
    std::unique_ptr<TieGroup> Split();
    TieGroup* Join();
    void RemapAfterLoad(const std::unordered_map<uint32_t, Event*>& events,
                        const std::vector<TieGroup*>& groups);
    void SetPendingReadings(const std::vector<TieReading>& readings);
    // Every tie back to its automatic shape.
    void ResetToAuto();
    const Tie* FindTieFrom(int fromNote) const;   // null when the group has none

    // -- drawing and editing. Colour modes: 0 normal, 1 inactive voice, 2 hidden events.
    void Draw(XDC& dc, int dx, int colourMode);
    // The first tie hit (its index in `tie`) and the part hit, 0 when none.
    int HitTest(int x, int y, int r, int& tie, CPoint& grabbed) const;
    // Right button: the tie's pop-up, or deleted at once (the group with one tie,
    // else the tie alone through RemoveTie); Shift and left button: the mover.
    SymbolToolRequest CreateTool(const ToolClick& click);
    // Takes one tie out of the group and out of the other part of a split group:
    // its notes lose their tie bits and the group asks to be rebuilt.
    void RemoveTie(int index);
    // settings.index names the tie.
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void OnKey(int key, MoverSettings& settings) override;
    void Dump() const;

    std::vector<Tie> _ties;
    uint8_t _groupFlags = 0;
    Event* _fromEvent = nullptr;      // null for an open start and for a second part
    Event* _toEvent = nullptr;        // null for an open end and for a first part
    TieGroup* _otherPart = nullptr;   // the second part of a first part, and back
    std::unique_ptr<std::vector<TieReading>> _pending;
    int32_t _dumpSwitch = 0;

private:
    // The tie bits of the tied notes (with `setBits`) and the pitch the
    // continuing notes take from the notes they continue.
    void LinkNotes(bool setBits);

    uint32_t _fromKey = 0;   // read from a stream, until RemapAfterLoad
    uint32_t _toKey = 0;
};
