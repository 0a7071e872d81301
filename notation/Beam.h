// Beam.h: a beam over consecutive events of one voice: heights, location, stems, beam parts.
#pragma once

#include "core/MusicTerms/Span.h"
#include "notation/IMoveable.h"
#include "voices/StaffObject.h"

#include <cstdint>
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
    void ClearStems() { _eventStems.clear(); }
    void MarkEnds();
    void ClearEnds();
    int GetBlockHeight(bool withoutLast) const;
    void FitStemsToBeam();
    int Check() const;
    void Dump() const;
    // Oxel: "[" at the first event, or " Beam{...}" when the beam is not automatic.
    void WriteText(std::string& out, OxelWriter& writer) const;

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
};
