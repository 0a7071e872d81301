// EventChord.cpp: chord symbols on events and the chord symbol's record.
#include "notation/EventChord.h"

#include "core/app/DebugSwitches.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/XDC.h"
#include "notation/ChordMetric.h"
#include "notation/ChordTable.h"
#include "text/MusicFontManager.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"

#include <algorithm>
#include <stdexcept>

ChordMetric ChordMetricFor(const MasterStaff* staff)
{
    if (!staff || !staff->_pPiece)
        return TheChordMetric();
    const Piece& piece = *staff->_pPiece;
    ChordMetric m = piece._chordMetric;
    // The piece's current style manager: the document may have replaced its styles since.
    m._pStyles = piece._pStyles;
    if (!m._pStyles || !m._pStyles->IsValidSlot(m._style)) {
        // A piece without a document's styles draws in the built-in ones.
        const ChordMetric builtIn = TheChordMetric();
        m._pStyles = builtIn._pStyles;
        m._style = builtIn._style;
    }
    if (!m._pMusicFonts)
        m._pMusicFonts = &TheMusicFontManager();
    // Font-IDs are taken again: the font list may have been emptied since.
    m.Update();
    m._germanNames = piece._germanNoteNames;
    return m;
}

void ChordSymbol::Draw(XDC& dc, CPoint ref, const MasterStaff* staff)
{
    const ChordMetric m = ChordMetricFor(staff);
    const CPoint origin(ref.x + _pos.x, ref.y + _pos.y);
    _chord.Draw(dc, origin, m);
    if (DebugSwitches::_symbolframe) {
        const CRect box = _chord.Measure(m);
        dc.DrawFrameScaled(CRect(box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y));
    }
    if (IsSelected() || DebugSwitches::_symbolanchor) {
        Pen pen(0xFFD2C8, 1);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(ref.x, ref.y, origin.x, origin.y);
        dc.RestorePen();
    }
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

EventChord::EventChord(const EventChord& other)
    : EventAddition(other), _box(other._box), _timeX(other._timeX), _stackRaise(other._stackRaise)
{
    _pSymbol = other._pSymbol->Clone();
    // A copy stands at the same time as the chord it copies.
    if (other.xmode == TIMED)
        xmode = TIMED;
}

void EventChord::SetTimeOffset(int ticks)
{
    if (ticks <= 0) {
        if (xmode == TIMED) {
            xmode = FIXED;
            x = 0;
        }
        return;
    }
    xmode = TIMED;
    x = static_cast<int16_t>(std::min(ticks, 32767));
}


void EventChord::WriteText(std::string& out) const
{
    // Offsets are written for a staff 400 high, as the reader takes them back.
    WriteTextScaled(out, _pOwner ? _pOwner->GetOxelFactor() : 1.0);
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
    if (GetTimeOffset() > 0)
        out += " dt=" + std::to_string(GetTimeOffset());
    out += "} ";
}

void EventChord::Serialize(BinaryStream& s)
{
    int32_t kind = SymbolBase::kChordSymbol;
    s.Serialize(kind);
    _pSymbol->Serialize(s);
    EventAddition::Serialize(s);
}

const MasterStaff* EventChord::Staff() const
{
    return _pOwner ? _pOwner->GetMasterStaff() : nullptr;
}

void EventChord::UpdateBounds()
{
    _box = Symbol()._chord.Measure(ChordMetricFor(Staff()));
}

void EventChord::Draw(XDC& dc, CPoint ref)
{
    const MasterStaff* staff = Staff();
    if (staff && staff->_pPiece && staff->_pPiece->_hideChords)
        return;
    const DrawingScope drawing(dc, DrawnKind::kChordSymbol, this);
    try {
        dc.UnscalePoint(ref);
        Symbol().Draw(dc, ref, staff);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        // One failing chord must not stop the page.
        Trace("EventChord::Draw(XDC& xDC, CPoint refPt): %s\n", e.what());
    }
}

void EventChord::AlignToEvent()
{
    const MasterStaff* staff = Staff();
    UpdateBounds();
    PlaceOnLine(ChordLineY(), ChordMetricFor(staff)._chordcentered != 0, _pOwner ? _pOwner->GetCenterX() : 0);
}

int EventChord::ChordLineY() const
{
    const MasterStaff* staff = Staff();
    const double scale = _pOwner ? _pOwner->GetScaleFactor() : 1.0;
    const int line = Round((staff ? staff->_yChord : -600) * scale);
    if (!_pOwner || !staff)
        return line;
    // The staff's chord line may lie so low that the chord reaches into the staff (the
    // usual line of -600 does on a staff 700 high): the chord's box keeps half a space
    // above the top line.
    const int top = -_pOwner->ToStaffUnits(staff->_topStep);
    const int space = _pOwner->ToStaffUnits(2);
    return std::min(line, top - space / 2 - std::max(0, _box.bottom));
}

void EventChord::ResetY()
{
    _pSymbol->SetY(ChordLineY() - _stackRaise);
}

void EventChord::PlaceAt(int ychord, double scale, bool centered, int eventCenterX)
{
    PlaceOnLine(Round(ychord * scale), centered, eventCenterX);
}

void EventChord::PlaceOnLine(int y, bool centered, int eventCenterX)
{
    // A chord later than its event's start is centred on its own time, not on the event.
    int x = _timeX;
    if (centered)
        x = (GetTimeOffset() > 0 ? _timeX : eventCenterX) - _box.Width() / 2;
    PlaceAnchor(CPoint(x, y - _stackRaise));
}
