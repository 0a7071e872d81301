// Beam.cpp: beams: their events and stems, user heights, the BEAM record and the Oxel text.
#include "notation/Beam.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

const char* const kLocationNames[] = {"TODO", "ABOVE", "BELOW", "BETWEEN "};
const char* const kLocSettingNames[] = {"AUTO", "VOICE", "USER"};

// A beam's span keeps no bars of its own: its bars are those of its events.
void ClearBarMarkers(Span& span)
{
    span._fromMode = span._toMode = -1;
    span._fromBar = span._toBar = -1;
}

}  // namespace

const char* Beam::LocationName(int location)
{
    return location >= 0 && location < 4 ? kLocationNames[location] : "****";
}

const char* Beam::LocSettingName(int setting)
{
    return setting >= 0 && setting < 3 ? kLocSettingNames[setting] : "****";
}

Beam::Beam(Voice* voice)
{
    _pVoice = voice;
    ClearBarMarkers(*this);
}

Beam::Beam(Voice* voice, Event* first, Event* last) : Span(first, last)
{
    _pVoice = voice;
    ClearBarMarkers(*this);
    CollectEvents();
    if (first && first->_stemForce == 2) {
        bool anyUp = false;
        bool anyDown = false;
        for (const BeamStem& stem : _eventStems) {
            if (stem.isRest)
                continue;
            (stem.event->_stemUp ? anyUp : anyDown) = true;
        }
        _location = anyUp && !anyDown ? ABOVE : !anyUp ? BELOW : BETWEEN;
        _locSetting = USER;
    }
}

Beam::Beam(const Beam& other)
    : IMoveable(other), Span(other), StaffObject(other), _ya(other._ya), _ye(other._ye), _yaAuto(other._yaAuto),
      _yeAuto(other._yeAuto), _eventStems(other._eventStems), _parts(other._parts), _pending(other._pending),
      _userFlags(other._userFlags), _analysis(other._analysis), _freeLine(other._freeLine),
      _location(other._location), _locSetting(other._locSetting), _minLevel(other._minLevel),
      _maxLevel(other._maxLevel), _fullBeams(other._fullBeams)
{
}

Beam::~Beam()
{
    for (BeamStem& stem : _eventStems)
        if (stem.event)
            stem.event->ClearBeamFlags();
}

Event* Beam::CollectEvents()
{
    if (!(_userFlags & kUserSize) && _from)
        _noteSize = _from->_noteSize;
    _analysis &= static_cast<uint8_t>(~1);
    _eventStems.clear();
    if (!_from)
        return nullptr;
    const bool graces = _from->IsGrace();
    Event* last = nullptr;
    for (Event* e = _from; e; e = e->_next) {
        if (graces || !e->IsGrace() || e == _from) {
            _eventStems.push_back({e, 0, 0, e->AsRest() != nullptr, 0});
            e->_fmtflags |= kFmtHorizontal;
            e->_beamMember = 1;
            if (Voice* v = e->GetVoice())
                v->SetUpdateFlags(4);
            e->ForceStemByBeam();
            last = e;
        }
        if (e == _to)
            break;
    }
    _eventStems.front().event->_beamStart = 1;
    _eventStems.back().event->_beamEnd = 1;
    return last;
}

void Beam::ResetToAuto()
{
    _ya = _yaAuto;
    _ye = _yeAuto;
    FixStems();
    FitStemsToBeam();
    _userFlags &= static_cast<uint8_t>(~kUserHeights);
    _location = TODO;
    _locSetting = AUTO;
}

void Beam::SetLocation(int location)
{
    if (_location != location) {
        _analysis &= static_cast<uint8_t>(~1);
        _location = static_cast<uint8_t>(location);
    }
}

void Beam::TakeLocationFromVoice()
{
    if (_locSetting != VOICE || !_pVoice || !_from || _from->_ibar >= _pVoice->GetBarCount())
        return;
    const int stems = _pVoice->GetBarRecord(_from->_ibar)._stemDirection;
    if (stems == 2)
        _analysis &= static_cast<uint8_t>(~1);
    SetLocation(stems == 0 ? ABOVE : stems == 1 ? BELOW : TODO);
}

void Beam::CopySettings(const Beam& other)
{
    _ya = other._ya;
    _ye = other._ye;
    _yaAuto = other._yaAuto;
    _yeAuto = other._yeAuto;
    _userFlags = other._userFlags;
    _location = other._location;
    _locSetting = other._locSetting;
    _noteSize = other._noteSize;
}

bool Beam::IsAutomatic() const
{
    return _ya == _yaAuto && _ye == _yeAuto && _locSetting != USER && _userFlags == 0;
}

bool Beam::Covers(const Event* first, const Event* last) const
{
    if (_from != first || _to != last)
        return false;
    const bool graces = first && first->IsGrace();
    size_t k = 0;
    for (const Event* e = first; e; e = e->_next) {
        if (graces || !e->IsGrace() || e == first) {
            if (k >= _eventStems.size() || _eventStems[k].event != e)
                return false;
            ++k;
        }
        if (e == last)
            break;
    }
    return k == _eventStems.size();
}

bool Beam::Contains(const Event* event) const
{
    return std::any_of(_eventStems.begin(), _eventStems.end(), [&](const BeamStem& s) { return s.event == event; });
}

void Beam::MarkEnds()
{
    if (_from)
        _from->_beamUser |= 1;
    if (_to)
        _to->_beamUser |= 2;
}

void Beam::ClearEnds()
{
    if (_from)
        _from->_beamUser = 0;
    if (_to)
        _to->_beamUser = 0;
}

int Beam::GetBlockHeight(bool withoutLast) const
{
    const BeamMetrics m = GetMetrics();
    const int thickness = m.thickness;
    const int gap = m.gap;
    int h = (thickness + gap) * std::max(0, _fullBeams - 1) + (withoutLast ? 0 : thickness);
    if (_from && !_from->_stemUp)
        h = -h;
    return h;
}

void Beam::FitStemsToBeam()
{
    if (_eventStems.empty())
        return;
    const BeamMetrics m = GetMetrics();
    const int thickness = m.thickness;
    const int gap = m.gap;
    const int x0 = _eventStems.front().event->GetX();
    int x1 = _eventStems.back().event->GetX();
    const int span = x1 == x0 ? 1 : x1 - x0;
    const int inside = 9 * thickness / 10;
    const bool firstUp = _eventStems.front().event->_stemUp != 0;
    for (BeamStem& stem : _eventStems) {
        Event* e = stem.event;
        int y = (e->GetX() - x0) * (_ye - _ya) / span + _ya;
        if (e->_stemUp)
            y -= (thickness + gap) * stem.above;
        else
            y += (thickness + gap) * stem.below;
        // An event drawn on another staff ends where the beam lies in its own staff.
        if (e->_extern != 0)
            y += e->GetCrossStaffOffset(e->_ibar);
        if (firstUp && !e->_stemUp)
            y += inside;
        else if (!firstUp && e->_stemUp)
            y -= inside;
        // Additions at the stem end follow the new stem. A stem left where it ended, on an
        // event with nothing asked of its layout since its additions were arranged and none of
        // them moved, keeps them where they stand: arranged again they would come to the same
        // places.
        const bool kept = (e->_fmtflags & (kFmtArranged | kFmtLayoutMask | kFmtAutoStem)) == kFmtArranged
                          && e->GetStemEnd() == y && e->AdditionPlaces() == e->_arrangedPlaces;
        e->SetStemEnd(y);
        if (!kept) {
            e->ArrangeAdditions(false);
            e->_arrangedPlaces = e->AdditionPlaces();
        }
        e->_fmtflags = static_cast<uint8_t>((e->_fmtflags | kFmtArranged) & ~kFmtAdditions);
    }
}

int Beam::Check() const
{
    for (const Event* e = _from; e; e = e->_next)
        if (e == _to)
            break;
    return static_cast<int>(_parts.size());
}

void Beam::Serialize(BinaryStream& s)
{
    Span::Serialize(s);
    s.Serialize(_noteSize);
    s.Serialize(_extern);
    s.Serialize(_userFlags);
    s.Serialize(_locSetting);
    s.Serialize(_location);
    s.Skip(2);
    if (_userFlags & kUserHeights) {
        const bool relative = (_userFlags & kRelativeHeights) != 0;
        int32_t a = relative ? _ya - _yaAuto : _ya;
        int32_t e = relative ? _ye - _yeAuto : _ye;
        s.Serialize(a);
        s.Serialize(e);
        if (!s._writing) {
            _ya = a;
            _ye = e;
        }
    }
    if (!s._writing)
        _pending |= kRecalc;
}

void Beam::WriteText(std::string& out, OxelWriter&) const
{
    if (IsAutomatic()) {
        out += "[";
        return;
    }
    const int dya = _ya - _yaAuto;
    const int dye = _ye - _yeAuto;
    out += " Beam{";
    if (dya == 0) {
        if (dye != 0)
            out += " DYE=" + std::to_string(-Unscale(dye));
    } else if (dya == dye) {
        out += " DY=" + std::to_string(-Unscale(dya));
    } else {
        out += " DYA=" + std::to_string(-Unscale(dya));
        if (dye != 0)
            out += " DYE=" + std::to_string(-Unscale(dye));
    }
    if (_locSetting == USER) {
        static const char* const kLoc[] = {"TODO", "ABOVE", "BELOW", "BETWEEN"};
        out += " LOC=";
        out += _location < 4 ? kLoc[_location] : "TODO";
    }
    if (_userFlags & kFanOpen)
        out += " fan=open";
    else if (_userFlags & kFanClose)
        out += " fan=close";
    if (_userFlags & kUserSize) {
        static const char* const kSizes[] = {"normal", "grace", "small"};
        out += " size=";
        out += _noteSize < 3 ? kSizes[_noteSize] : "normal";
    }
    out += "}";
}

void Beam::Dump() const
{
    Trace("\nlocation   = %s\n", LocationName(_location));
    Trace("locSetting = %s\n", LocSettingName(_locSetting));
    std::string stems = "EventStems (force/up) = [";
    for (size_t i = 0; i < _eventStems.size(); ++i) {
        if (i > 0)
            stems += "-";
        stems += std::to_string(_eventStems[i].event->_stemForce) + "," + std::to_string(_eventStems[i].event->_stemUp);
    }
    Trace("%s]\n", stems.c_str());
    DumpCoordinates();
    DumpParts();
}

void Beam::DumpParts() const
{
    Trace("\nBalken mit %d Parts:\n", static_cast<int>(_parts.size()));
    for (const BeamPart& part : _parts)
        Trace("Level %d : von Hals %d bis %d\n", part.level, part.fromStem, part.toStem);
}

void Beam::DumpEvents() const
{
    for (const BeamStem& stem : _eventStems)
        if (stem.event)
            Trace("%s", stem.event->Dump().c_str());
}

void Beam::DumpSpan() const
{
    Span::DumpHeader();
    Span::Dump();
}

void Beam::DumpCoordinates() const
{
    if (_ya == _yaAuto && _ye == _yeAuto) {
        Trace("Koordinaten ya=%d ye=%d\n", _ya, _ye);
    } else {
        Trace("Koordinaten: gesamt ya=%d ye=%d\n", _ya, _ye);
        Trace("              auto  ya=%d ye=%d\n", _yaAuto, _yeAuto);
    }
    std::string stems = "EventStems (force/up,y) = [";
    for (size_t i = 0; i < _eventStems.size(); ++i) {
        const Event* e = _eventStems[i].event;
        if (i > 0)
            stems += " / ";
        stems += std::to_string(e->_stemForce) + "," + std::to_string(e->_stemUp) + "," + std::to_string(e->GetStemEnd());
    }
    Trace("%s]\n", stems.c_str());
}
