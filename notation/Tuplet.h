// Tuplet.h: a group of events of one voice in an irregular ratio: number, bracket, placement, records.
#pragma once

#include "notation/SymbolTools.h"
#include "core/MusicTerms/Span.h"
#include "core/stream/CPoint.h"
#include "notation/Bounded.h"
#include "notation/IMoveable.h"
#include "voices/StaffObject.h"

#include <cstdint>
#include <string>

class Beam;
class BinaryStream;
class Event;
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

    // Grey where only the active voice is drawn in colour and this voice is another one.
    virtual void Draw(XDC& dc, int dx, bool activeVoiceOnly = false);
    // The developer switches "bbslur", "symbolanchor" and "beampoints".
    void DrawDebugOverlays(XDC& dc, int dx);
    virtual void Read(BinaryStream& s);
    virtual void Write(BinaryStream& s);
    virtual void SerializeBase(BinaryStream& s);
    void UpdateBounds() override;

    void CheckComplete();
    // The events' untupled ticks from the first to the last against the nominal
    // duration: 1 equal, 2 half of it, 0 otherwise.
    int MatchDuration() const;
    bool ContainsEvent(const Event* event) const;
    // The last event, found along the voice's chain from the first; null off the chain.
    Event* GetLastEvent() const;
    // Not moved, the plain number, a bracket, shown, the number outside.
    bool HasPlainLook() const;
    // The look and the points of another tuplet (not its ratio or its events' facts).
    void CopySettings(const Tuplet& other);
    // Whether first and last event begin and end one beam; that beam, or null.
    const Beam* UpdateBeamCoincidence();
    // The side from the voice's stems in the first bar, unless the user chose it.
    void UpdateAutoLocation();
    // An automatic bracket (3) becomes 0 where the beam stands in for it, else 2.
    void UpdateAutoBracket(const Beam* beam);
    void Dump() const;
    // The bracket ends the notes, the beam and the side give (_autoStart, _autoEnd).
    void CalcAutoPosition();
    // Lays the bracket out again; offsets the user dragged it by stay.
    void Layout();
    // The tuplet's ratio goes into (apply) or out of (remove) the note values of its note events.
    void ApplyRatioToEvents(bool apply);
    void WriteText(std::string& out, OxelWriter& writer) const;

    // The hook length in 1/100 mm: the third engraving pen of the tuplet's staff and size.
    int GetHookLength() const;

    // -- editing (TupletEdit.cpp)
    // Hook bits: a hook points up when the middle of its end event lies above the bracket there.
    void UpdateHookDirections();
    // What a click at p (1/100 mm) within the tolerance grabs: 1 the start hook, 2 the end
    // hook, 3 the number or the bracket line; 0 nothing (also for a hidden tuplet).
    int HitMode(CPoint p, int tolerance) const;
    SymbolToolRequest CreateToolForClick(const ToolClick& click);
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

// The largest power of two not above n (0 for 0, 1 for 1).
int PowerOfTwoFloor(int n);
// The ratio of the events from first to last, leading grace notes skipped: 0 and the
// ratio, 3 when the range holds no event, 1 when the count does not fit a ratio byte. Sums that cannot be counted in beats
// throw the beat counter's error.
int DeriveTupletRatio(const Event* first, const Event* last, TupletRatio& ratio);
