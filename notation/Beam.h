// Beam.h: a beam over consecutive events of one voice: heights, location, stems, beam parts.
#pragma once

#include "notation/SymbolTools.h"
#include "core/MusicTerms/Span.h"
#include "notation/IMoveable.h"
#include "voices/StaffObject.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class BinaryStream;
class Event;
class OxelWriter;
class Voice;
class XDC;

struct BeamStem
{
    Event* event = nullptr;
    uint8_t above = 0;     // levels above the primary beam at this stem
    uint8_t below = 0;     // levels below it
    bool isRest = false;
    int8_t hook = 0;       // preferred side of a partial beam: 1 right, -1 left
};

// The music font's beam values at the staff's size: thickness, gap between
// levels, partial-beam length, centred-stroke width and the stem lengths of a
// beamed note with d beams (normal and shortened, d = 0 to 5).
struct BeamMetrics
{
    int thickness = 50;
    int gap = 25;
    int partial = 125;
    int stroke = 150;
    int normal[6] = {350, 350, 375, 425, 500, 575};
    int shortened[6] = {250, 250, 300, 375, 450, 525};
    int Distance() const { return thickness + gap; }
};

// The band test of a beam's hit test: y within [min(ya, ye) + low - t, max(ya, ye) + high + t].
bool BeamBandContains(int ye, int ya, int tolerance, int y, int lowOffset, int highOffset);

struct BeamPart
{
    enum Kind : int8_t { kFull = 0, kPartialRight = 1, kPartialLeft = -1, kStroke = 2, kCentredStroke = 3 };
    int8_t level = 0;
    uint8_t fromStem = 0;
    uint8_t toStem = 0;
    int8_t kind = kFull;

    friend bool operator==(const BeamPart&, const BeamPart&) = default;
};

class Beam : public IMoveable, public Span, public StaffObject
{
public:
    enum Location : uint8_t { TODO = 0, ABOVE = 1, BELOW = 2, BETWEEN = 3 };
    enum LocSetting : uint8_t { AUTO = 0, VOICE = 1, USER = 2 };
    enum Pending : uint8_t { kAbsoluteHeights = 1, kRecalc = 2, kReplace = 4 };
    enum UserFlags : uint8_t { kFanOpen = 1, kFanClose = 2, kUserSize = 4, kUserHeights = 8, kRelativeHeights = 16 };
    static const char* LocationName(int location);     // "TODO", "ABOVE", "BELOW", "BETWEEN "
    static const char* LocSettingName(int setting);    // "AUTO", "VOICE", "USER"

    explicit Beam(Voice* voice);
    Beam(Voice* voice, Event* first, Event* last);
    Beam(const Beam& other);
    ~Beam() override;

    virtual void Draw(XDC& dc, int dx);
    virtual void FixStems();
    virtual void Serialize(BinaryStream& s);

    Event* CollectEvents();
    void Update();
    void ResetToAuto();
    void SetLocation(int location);
    void TakeLocationFromVoice();
    void CopySettings(const Beam& other);
    bool IsAutomatic() const;
    int GetStemCount() const { return static_cast<int>(_eventStems.size()); }
    bool Covers(const Event* first, const Event* last) const;
    bool Contains(const Event* event) const;
    // The bars the beam starts and ends in: a piece split at a system line keeps its own by its
    // markers, any other beam lies in the bars of its first and last event (-1 without one).
    int StartBar() const;
    int EndBar() const;
    void ClearStems() { _eventStems.clear(); }
    void MarkEnds();
    void ClearEnds();
    int GetBlockHeight(bool withoutLast) const;
    void FitStemsToBeam();
    int Check() const;
    void Dump() const;
    void DumpParts() const;    // the table of parts, one line each
    void DumpEvents() const;   // each event's own dump
    void DumpSpan() const;     // the first and last event
    // Oxel: "[" at the first event, or " Beam{...}" when the beam is not automatic.
    void WriteText(std::string& out, OxelWriter& writer) const;

    // -- placement and slope
    BeamMetrics GetMetrics() const;
    void DecideLocation();
    int AnalyseStaves();
    int FindFreeLine();
    bool FreeLineSplitsStaves() const;
    void PointStemsToLine();
    // Throws when the beam has fewer than two events.
    void CalcAutoPosition();
    void CalcAutoSlope(std::vector<int>& inner, std::vector<int>& outer);
    void ApplyStemLengths(const std::vector<int>& inner);
    // Flips stems whose notes lie beyond the beam line; true when the first stem flipped.
    bool CheckStemDirections(bool relayout);
    // The upward y of a staff position of an event (cross-staff offset added).
    int LineToY(const Event* e, int position) const;
    // How far each stem's tremolo strokes are drawn from the levels they were written at.
    std::vector<int> CentredStrokeShifts(XDC& dc, int staffY, const std::vector<int>& left, int distance,
                                         int thickness, int direction) const;

    // -- beam parts
    void CalcParts();
    void CalcTremoloParts();

    // -- mouse and keys (settings.mode: 1 the start, 2 the end, 3 the whole beam)
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void OnKey(int key, MoverSettings& settings) override;
    // The drag mode a click picks (1, 2, 3), or 0 when the beam is missed.
    int HitMode(int x, int y, int tolerance) const;
    // The beam's pop-up (right button) or the mover of HitMode's mode, in the step "Move beam".
    SymbolToolRequest CreateTool(const ToolClick& click);
    void DumpCoordinates() const;

    int32_t _ya = 0;
    int32_t _ye = 0;
    int32_t _yaAuto = 0;
    int32_t _yeAuto = 0;
    std::vector<BeamStem> _eventStems;
    std::vector<BeamPart> _parts;
    uint8_t _pending = 0;
    uint8_t _userFlags = 0;
    uint8_t _analysis = 0;
    int8_t _freeLine = 0;
    uint8_t _location = TODO;
    uint8_t _locSetting = VOICE;
    int8_t _minLevel = 0;
    int8_t _maxLevel = 0;
    uint8_t _fullBeams = 0;

private:
    // The last metrics made and the size factor they were made for.
    mutable double _metricsFactor = std::numeric_limits<double>::quiet_NaN();
    mutable BeamMetrics _metrics;
};
