// EventChord.cpp: chord symbols on events and the chord symbol's record.
#include "notation/EventChord.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"
#include "notation/ChordTable.h"
#include "voices/Event.h"

void ChordSymbol::Draw(XDC&, CPoint, const MasterStaff*)
{
    // TODO(until the chord style's fonts are reachable here): lay out ExpandChordMarkup runs.
}

void ChordSymbol::Serialize(BinaryStream& s)
{
    _chord.Serialize(s);
    SymbolBase::Serialize(s);
}

void ChordSymbol::UpdateFormat()
{
    if (_chord._type >= 0 && _chord._type < TheChordTable().GetCount())
        _chord._format = TheChordTable().GetEntry(_chord._type).Template();
}

EventChord::EventChord()
{
    _pSymbol = std::make_unique<ChordSymbol>();
}

EventChord::EventChord(const ChordBase& chord)
{
    _pSymbol = std::make_unique<ChordSymbol>(chord);
}

EventChord::EventChord(const std::string& text)
{
    _pSymbol = std::make_unique<ChordSymbol>(text);
}

EventChord::EventChord(const EventChord& other) : EventAddition(other), _box(other._box)
{
    _pSymbol = other._pSymbol->Clone();
}

void EventChord::WriteText(std::string& out) const
{
    WriteTextScaled(out, _pOwner ? _pOwner->GetScaleFactor() : 1.0);
}

void EventChord::WriteTextScaled(std::string& out, double scale) const
{
    const ChordBase& chord = Symbol()._chord;
    out += "C{" + chord.GetText();
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    if (p.x != a.x)
        out += " dx=" + std::to_string(Round((p.x - a.x) / scale));
    if (p.y != a.y)
        out += " dy=" + std::to_string(-Round((p.y - a.y) / scale));
    if (chord._chordFlags & ChordBase::kHideRoot)
        out += " hideroot=1";
    out += "} ";
}

void EventChord::Serialize(BinaryStream& s)
{
    int32_t kind = SymbolBase::kChordSymbol;
    s.Serialize(kind);
    _pSymbol->Serialize(s);
    EventAddition::Serialize(s);
}

void EventChord::Draw(XDC&, CPoint)
{
    // TODO(until the chord style's fonts are reachable here): ChordSymbol::Draw at the reference point.
}

void EventChord::PlaceAt(int ychord, double scale, bool centered, int eventCenterX)
{
    int x = 0;
    if (centered)
        x = eventCenterX - _box.Width() / 2;
    PlaceAnchor(CPoint(x, Round(ychord * scale)));
}
