// Tuplet.h: a group of events of one voice in an irregular ratio: number, bracket, placement, records.
#pragma once

#include "core/MusicTerms/Span.h"
#include "core/stream/CPoint.h"
#include "notation/Bounded.h"
#include "notation/IMoveable.h"
#include "voices/StaffObject.h"

#include <cstdint>
#include <string>

class BinaryStream;
class NameList;
class OxelWriter;
class Voice;
class XDC;

struct TupletRatio
{
    uint8_t _norm = 1;   // beats the group lasts
    uint8_t _irr = 1;    // beats written
    uint8_t _beat = 0;   // note-value code of the beat: 3 whole, 4 half, 5 quarter, 6 eighth ...

    static int BeatTicks(int beat);   // 0 for code 0
    int GetNominalTicks() const { return _irr * BeatTicks(_beat); }
    bool IsOneToOne() const { return _norm == _irr; }
    friend bool operator==(const TupletRatio&, const TupletRatio&) = default;
};

class Tuplet : public IMoveable, public Bounded, public Span, public StaffObject
{
public:
    enum Location : uint8_t { TODO = 0, ABOVE = 1, BELOW = 2, BETWEENABOVE = 3, BETWEENBELOW = 4 };
    enum LocSetting : uint8_t { AUTO = 0, VOICE = 1, USER = 2 };
    enum Flags : uint8_t { kStartHookUp = 1, kEndHookUp = 2, kFigureInside = 4 };
    enum MoveFlags : uint8_t { kMoved = 1, kRelative = 2, kAutomatic = 4 };
    static const NameList& LocationNames();

    Tuplet(Voice* voice, Event* first, Event* last, const TupletRatio& ratio);
    explicit Tuplet(Voice* voice);
    ~Tuplet() override = default;

    virtual void Draw(XDC& dc, int dx);
    virtual void Read(BinaryStream& s);
    virtual void Write(BinaryStream& s);
    virtual void SerializeBase(BinaryStream& s);
    void UpdateBounds() override;

    void CheckComplete();
    void Layout();
    void WriteText(std::string& out, OxelWriter& writer) const;

    // -- editing (TupletEdit.cpp)
    // Hook bits: a hook points up when the middle of its end event lies above the bracket there.
    void UpdateHookDirections();
    // What a click at p (1/100 mm) within the tolerance grabs: 1 the start hook, 2 the end
    // hook, 3 the number or the bracket line; 0 nothing (also for a hidden tuplet).
    int HitMode(CPoint p, int tolerance) const;
    // Drag modes 1 and 2 move one end (never closer than 1 mm to the other), 3 both;
    // with Ctrl the moved end keeps the other end's height.
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    // Space flips the side, E the number's place, Q the bracket, W the number's form.
    void OnKey(int key, MoverSettings& settings) override;
    void FlipLocation();
    void PlaceAbove();
    void PlaceBelow();
    // The user's offsets are dropped: the bracket goes to its automatic place.
    void ResetPosition();

    TupletRatio _ratio;
    uint8_t _tupletFlags = 0;
    CPoint _start;
    CPoint _end;
    CPoint _autoStart;
    CPoint _autoEnd;
    int32_t _firstX = 0;
    int32_t _lastX = 0;
    uint8_t _layoutState = 0;
    uint8_t _bracket = 3;
    uint8_t _figure = 1;
    bool _hide = false;
    bool _beamCoinc = false;
    bool _open = false;
    bool _singleNote = false;
    uint8_t _location = TODO;
    uint8_t _locSetting = VOICE;
    uint8_t _moveFlags = 0;
    uint8_t _reserved = 0;
};
