// BarRest.cpp: whole-bar and multi-bar rests: positions, layout, binary and Oxel forms.
#include "voices/BarRest.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "voices/EventData.h"
#include "voices/GlyphMetrics.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kWholeRestGlyph = 30;
constexpr int kBreveRestGlyph = 29;
}  // namespace

BarRest::BarRest(Voice* voice) : BarWideEvent(voice)
{
    SetStateBits(kFmtPitch);
}

BarRest::BarRest(Voice* voice, EventData& data) : BarWideEvent(voice, data)
{
    _pos.Load(data);
    SetStateBits(kFmtPitch);
}

Event* BarRest::Clone() const
{
    EventData data;
    GetData(data);
    return new BarRest(_pVoice, data);
}

void BarRest::GetData(EventData& data) const
{
    Event::GetData(data);
    data.kind = 1;
    _pos.Store(data);
}

void BarRest::SetData(const EventData& data)
{
    Event::SetData(data);
    _pos.Load(data);
}

int BarRest::GlyphForBarLength(int ticks)
{
    return ticks >= 7680 ? kBreveRestGlyph : kWholeRestGlyph;
}

void BarRest::Reposition()
{
    const MasterStaff* staff = GetMasterStaff();
    const EventGlyphBox box = TheGlyphMetrics().GetBox(kWholeRestGlyph, _noteSize, staff);
    _yTop = static_cast<int16_t>(box.top - ToStaffUnits(_pos.yShift + _pos.yUser + WholeRestPositionOfStaff(staff)));
    _yBot = static_cast<int16_t>(_yTop + box.Height());
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
    SetStateBits(kFmtPitch);
}

void BarRest::Layout()
{
    // A new size (cue or grace) changes the glyph's box as a new position does; once laid out, no
    // request is left that would make every later layout take the rest again.
    if (_fmtflags & (kFmtPitch | kFmtHorizontal | kFmtSize)) {
        if (_beamMember && _pVoice)
            _pVoice->InvalidateBeamOf(this);
        const MasterStaff* staff = GetMasterStaff();
        const int w = TheGlyphMetrics().GetBox(kWholeRestGlyph, _noteSize, staff).Width();
        _xLeft = static_cast<int16_t>(-(w / 2));
        _xRight = static_cast<int16_t>(w - w / 2);
        const EventGlyphBox box = TheGlyphMetrics().GetBox(kWholeRestGlyph, _noteSize, staff);
        _yTop = static_cast<int16_t>(box.top - ToStaffUnits(_pos.yShift + _pos.yUser + WholeRestPositionOfStaff(staff)));
        _yBot = static_cast<int16_t>(_yTop + box.Height());
        // Its additions' boxes follow the staff's size as the glyph's does (see SORest::Layout).
        MeasureAdditions();
    }
    _fmtflags &= static_cast<uint8_t>(~kFmtLayoutMask);
}

void BarRest::SetNoteValue(const NoteValue& value)
{
    _duration = value.GetTicks();
}

void BarRest::SerializeFields(BinaryStream& s)
{
    s.Serialize(_pos.yShift);
    s.Serialize(_pos.yUser);
    s.Serialize(_pos.yMode);
}

void BarRest::Write(BinaryStream& s)
{
    WriteRecord(s, kEventBarRest);
}

void BarRest::WriteText(OxelWriter& w)
{
    WriteTextAttributes(w);
    if (_pos.yUser != 0)
        w << " BarRest{" << "dy=" << static_cast<int>(_pos.yUser) << "} ";
    else
        w << " P ";
    w.ResetNoteValue();
    WriteTextBeam(w);
}

std::string BarRest::Dump() const
{
    char buf[120];
    std::snprintf(buf, sizeof buf, "Ganztaktpause\nBreite:\n  - xLeft  = %d\n  - wRight = %d\n", _xLeft, _xRight);
    return buf + Event::Dump();
}

// -- MultibarRest

MultibarRest::MultibarRest(Voice* voice) : BarRest(voice) {}

MultibarRest::MultibarRest(Voice* voice, EventData& data, int n, bool churchStyle) : BarRest(voice, data)
{
    _n = static_cast<int16_t>(n);
    _churchStyle = churchStyle;
    UpdateDuration();
}

Event* MultibarRest::Clone() const
{
    EventData data;
    GetData(data);
    return new MultibarRest(_pVoice, data, _n, _churchStyle);
}

void MultibarRest::GetData(EventData& data) const
{
    Event::GetData(data);
    data.kind = 1;
    data.restShift = static_cast<uint8_t>(_pos.yShift);
}

void MultibarRest::Layout()
{
    if (_fmtflags & kFmtPitch) {
        const MasterStaff* staff = GetMasterStaff();
        _yTop = static_cast<int16_t>(-ToStaffUnits(_pos.yShift + _pos.yUser + RestPositionOfStaff(staff) + 2));
        _yBot = static_cast<int16_t>(_yTop + ToStaffUnits(4));
        _xLeft = static_cast<int16_t>(-ToStaffUnits(4));
        _xRight = static_cast<int16_t>(ToStaffUnits(4));
    }
    _fmtflags &= static_cast<uint8_t>(~kFmtLayoutMask);
}

void MultibarRest::UpdateDuration()
{
    _duration = _noteValue.GetTicks() * _n * _numBeats;
}

int MultibarRest::GetLeftExtent() const
{
    int v = std::max<int>(ToStaffUnits(4), -_wLyrL);
    if (_xShift < 0)
        v = v - _dxUser - _xShift;
    return v;
}

int MultibarRest::GetRightExtent() const
{
    int v = std::max<int>(ToStaffUnits(4), _wLyrR);
    if (_xShift >= 1)
        v = v + _xShift + _dxUser;
    return v;
}

void MultibarRest::SetBarCount(int m)
{
    if (_n != 0)
        _duration = _duration / _n * m;
    _n = static_cast<int16_t>(m);
}

int MultibarRest::SetBarTicks(const NoteValue& value)
{
    _duration = value.GetTicks() * _n;
    return _duration;
}

void MultibarRest::SerializeFields(BinaryStream& s)
{
    s.Serialize(_n);
    s.Serialize(_churchStyle);
}

void MultibarRest::Write(BinaryStream& s)
{
    WriteRecord(s, kEventMultibarRest);
}

void MultibarRest::WriteText(OxelWriter& w)
{
    WriteTextAttributes(w);
    if (_pos.yShift != 0)
        w << " MultibarRest{" << static_cast<int>(_n) << " dy=" << static_cast<int>(_pos.yShift) << "} ";
    else
        w << " P{" << static_cast<int>(_n) << "}";
    WriteTextBeam(w);
}
