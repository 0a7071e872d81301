// TupletParts.cpp: a tuplet's events and duration, its automatic ratio, its
// beam, location and bracket decisions, its settings copy and its dump.
#include "notation/Tuplet.h"

#include "core/diag/Trace.h"
#include "core/MusicTerms/NoteValue.h"
#include "notation/Beam.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

bool Tuplet::ContainsEvent(const Event* event) const
{
    if (!event)
        return false;
    for (const Event* e = _from; e; e = e->_next) {
        if (e == event)
            return true;
        if (e == _to)
            break;
    }
    return false;
}

Event* Tuplet::GetLastEvent() const
{
    for (Event* e = _from; e; e = e->_next)
        if (e == _to)
            return e;
    return nullptr;
}

int Tuplet::MatchDuration() const
{
    int sum = 0;
    for (const Event* e = _from; e; e = e->_next) {
        const auto* note = dynamic_cast<const NoteEvent*>(e);
        if (!note)
            break;   // the count stops at the first event that is no note event
        if (!e->IsGrace()) {
            const int ticks = e->_noteValue.GetUntupledTicks();
            // One note of an alternating tremolo counts half.
            sum += note->_tremoloKind == 2 ? ticks / 2 : ticks;
        }
        if (e == _to)
            break;
    }
    const int nominal = _ratio.GetNominalTicks();
    if (sum == nominal)
        return 1;
    return 2 * sum == nominal ? 2 : 0;
}

bool Tuplet::HasPlainLook() const
{
    return !(_moveFlags & kMoved) && _figure == 1 && _bracket == 2 && !_hide && !(_tupletFlags & kFigureInside);
}

void Tuplet::CopySettings(const Tuplet& other)
{
    _start = other._start;
    _end = other._end;
    _autoStart = other._autoStart;
    _autoEnd = other._autoEnd;
    _hide = other._hide;
    _bracket = other._bracket;
    _figure = other._figure;
    _tupletFlags = other._tupletFlags;
    _location = other._location;
    _locSetting = other._locSetting;
    _moveFlags = other._moveFlags;
    _layoutState = other._layoutState;
    _reserved = other._reserved;
}

const Beam* Tuplet::UpdateBeamCoincidence()
{
    _beamCoinc = false;
    const Event* last = GetLastEvent();
    if (!_pVoice || !_from || !last)
        return nullptr;
    const Beam* first = _pVoice->FindBeam(_from);
    if (!first || first != _pVoice->FindBeam(last))
        return nullptr;
    _beamCoinc = first->_from == _from && first->_to == last;
    return _beamCoinc ? first : nullptr;
}

void Tuplet::UpdateAutoLocation()
{
    if (_locSetting == USER || !_pVoice || !_from || _from->_ibar < 0 || _from->_ibar >= _pVoice->GetBarCount())
        return;
    const int stems = _pVoice->GetBarRecord(_from->_ibar)._stemDirection;   // 0 up, 1 down, 2 automatic
    if (stems == 1) {
        _location = BELOW;
        return;
    }
    _location = ABOVE;
    const Event* last = GetLastEvent();
    if (stems == 2 && _beamCoinc && last && _from->_stemUp == last->_stemUp)
        _location = _from->_stemUp ? ABOVE : BELOW;
}

void Tuplet::UpdateAutoBracket(const Beam* beam)
{
    if (_bracket != 3)
        return;
    const Event* last = GetLastEvent();
    if (!_beamCoinc || !beam || !last) {
        _bracket = 2;
        return;
    }
    const bool up = _from->_stemUp && last->_stemUp;
    const bool down = !_from->_stemUp && !last->_stemUp;
    const int placement = beam->_location;   // 1 above, 2 below, 3 between
    // The beam stands in for the bracket where both lie on the same side.
    const bool byBeam = (_location == ABOVE && up) || (_location == BELOW && down) || placement == 3 ||
                        (placement == 2 && _location == BETWEENBELOW) || (placement == 1 && _location == BETWEENABOVE);
    _bracket = byBeam ? 0 : 2;
}

int PowerOfTwoFloor(int n)
{
    if (n <= 1)
        return n < 0 ? 0 : n;
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

int DeriveTupletRatio(const Event* first, const Event* last, TupletRatio& ratio)
{
    const Event* e = first;
    while (e && e->IsGrace() && e != last)
        e = e->_next;
    if (!e || e->IsGrace())
        return 3;
    int sum = 0;
    int n = 0;
    for (; e; e = e->_next) {
        if (!e->IsGrace()) {
            sum += e->_noteValue.GetUntupledTicks();
            ++n;
        }
        if (e == last)
            break;
    }
    int count = 0;
    int beat = 0;
    CountBeats(sum, count, beat);   // throws for sums it cannot divide
    if (n == 2 * count) {
        beat += 1;
    } else if (n == 4 * count) {
        beat += 2;
    } else {
        n = count;
    }
    int norm = 0;
    if (n % 2 == 1)
        norm = PowerOfTwoFloor(n);
    else if (n == 2 || n == 4)
        norm = 3;
    else if (n == 6)
        norm = 4;
    else
        norm = 2 * PowerOfTwoFloor(n / 2);
    if (n > 255 || norm > 255)
        return 1;   // more notes than a ratio byte holds
    ratio._irr = static_cast<uint8_t>(n);
    ratio._norm = static_cast<uint8_t>(norm);
    ratio._beat = static_cast<uint8_t>(beat);
    return 0;
}

void Tuplet::Dump() const
{
    static const char* const kLocations[] = {"TODO", "ABOVE", "BELOW", "BETWEEN "};
    static const char* const kSettings[] = {"AUTO", "VOICE", "USER"};
    Trace("Tuplet\n");
    Trace("  -norm/irr = %d/%d\n", _ratio._norm, _ratio._irr);
    Trace("  -beat     = %s\n", NoteValue(_ratio._beat, 0, 1, 1).GetLocalizedName().c_str());
    Trace("  location    = %s\n", kLocations[_location < 3 ? _location : 3]);
    Trace("  locSetting  = %s\n", kSettings[_locSetting < 3 ? _locSetting : 2]);
    Trace("  -beamCoinc. =%d\n", _beamCoinc ? 1 : 0);
    Trace("  -open       =%d\n", _open ? 1 : 0);
    Trace("  -singleNote =%d\n", _singleNote ? 1 : 0);
    Trace("  -autocreated=%d\n", (_moveFlags & kAutomatic) ? 1 : 0);
    Trace("  -bracket =%d\n", _bracket);
    if (_start.y == _autoStart.y && _end.y == _autoEnd.y) {
        Trace("Koordinaten ya=%d ye=%d\n", _start.y, _end.y);
    } else {
        Trace("Koordinaten: gesamt ya=%d ye=%d\n", _start.y, _end.y);
        Trace("              auto  ya=%d ye=%d\n", _autoStart.y, _autoEnd.y);
    }
}

void Tuplet::ApplyRatioToEvents(bool apply)
{
    for (Event* e = _from; e; e = e->_next) {
        if (dynamic_cast<NoteEvent*>(e)) {
            if (apply)
                e->ScaleTuplet(_ratio._norm, _ratio._irr);
            else
                e->DivideTuplet(_ratio._norm, _ratio._irr);
        }
        if (e == _to)
            break;
    }
}
