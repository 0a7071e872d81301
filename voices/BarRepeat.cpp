// BarRepeat.cpp: repeat signs of beats and bars: types, positions of both halves, binary and Oxel forms.
#include "voices/BarRepeat.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "voices/EventData.h"
#include "voices/GlyphMetrics.h"
#include "voices/OxelWriter.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

#include <cstdio>

BarRepeat::BarRepeat(Voice* voice) : BarWideEvent(voice)
{
    SetStateBits(kFmtPitch);
}

BarRepeat::BarRepeat(Voice* voice, EventData& data, int type) : BarWideEvent(voice, data)
{
    _pos.Load(data);
    _type = static_cast<int8_t>(type);
    _n = 1;
    SetStateBits(kFmtPitch);
}

Event* BarRepeat::Clone() const
{
    EventData data;
    GetData(data);
    auto* copy = new BarRepeat(_pVoice, data, _type);
    copy->_n = _n;
    return copy;
}

void BarRepeat::GetData(EventData& data) const
{
    Event::GetData(data);
    data.kind = static_cast<uint8_t>(_type);
    _pos.Store(data);
    data.repeatFlag = _flagsBR;
    data.repeatDx = _numdx;
    data.repeatDy = _numdy;
    data.repeatCount = _n;
}

void BarRepeat::SetData(const EventData& data)
{
    Event::SetData(data);
    _type = static_cast<int8_t>(data.kind);
    _pos.Load(data);
    _flagsBR = data.repeatFlag;
    _numdx = data.repeatDx;
    _numdy = data.repeatDy;
    _n = static_cast<uint8_t>(data.repeatCount);
}

NoteValue BarRepeat::GetShownValue() const
{
    if (_type == BEAT || _type == GROUP)
        return NoteValue(NVQuarter, 0, 1, 1);
    return NoteValue(NVWhole, 0, 1, 1);
}

int BarRepeat::GetGlyph() const
{
    switch (_type) {
    case BEAT:
    case GROUP: return 188;
    case BAR: return 189;
    case DOUBLEBAR1:
    case DOUBLEBAR2: return 190;
    default: return 0;
    }
}

const char* BarRepeat::TypeName(int type)
{
    static const char* const kNames[5] = {"BEAT", "GROUP", "BAR", "DOUBLEBAR1", "DOUBLEBAR2"};
    return type >= 0 && type < 5 ? kNames[type] : "E_REPEAT_TYPE_???";
}

namespace {

// The sign's glyph box from the installed metrics; where they answer nothing,
// from the staff's music font that draws it, so that the sign is centred on
// its place and a click finds it.
EventGlyphBox RepeatGlyphBox(int glyph, int noteSize, const MasterStaff* staff)
{
    const EventGlyphBox box = TheGlyphMetrics().GetBox(glyph, noteSize, staff);
    if (box.Width() > 0 || box.Height() > 0)
        return box;
    const StaffGlyphBox own = StaffFont::ForStaff(staff, noteSize).GetBox(glyph);
    return {own.left, own.top, own.right, own.bottom};
}

} // namespace

void BarRepeat::Reposition()
{
    const MasterStaff* staff = GetMasterStaff();
    const int p = _pos.yShift + _pos.yUser + RestPositionOfStaff(staff) - 2;
    const EventGlyphBox box = RepeatGlyphBox(GetGlyph(), _noteSize, staff);
    _yTop = static_cast<int16_t>(box.top - ToStaffUnits(p));
    _yBot = static_cast<int16_t>(_yTop + box.Height());
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
    SetStateBits(kFmtPitch);
    Event* partner = _type == DOUBLEBAR1 ? _next : _type == DOUBLEBAR2 ? _prev : nullptr;
    if (auto* other = dynamic_cast<BarRepeat*>(partner)) {
        other->_pos = _pos;
        other->_yTop = _yTop;
        other->_yBot = _yBot;
    }
}

void BarRepeat::Layout()
{
    // As a bar rest: a new size changes the sign's box, and no request outlives the layout.
    if (_fmtflags & (kFmtPitch | kFmtHorizontal | kFmtSize)) {
        const MasterStaff* staff = GetMasterStaff();
        const EventGlyphBox box = RepeatGlyphBox(GetGlyph(), _noteSize, staff);
        const int w = box.Width();
        _xRight = static_cast<int16_t>(w - w / 2);
        _xLeft = static_cast<int16_t>(-(w / 2));
        const int p = _pos.yShift + _pos.yUser + RestPositionOfStaff(staff) - 2;
        _yTop = static_cast<int16_t>(box.top - ToStaffUnits(p));
        _yBot = static_cast<int16_t>(_yTop + box.Height());
    }
    _fmtflags &= static_cast<uint8_t>(~kFmtLayoutMask);
}

void BarRepeat::SerializeFields(BinaryStream& s)
{
    s.Serialize(_type);
    s.Serialize(_n);
    s.Serialize(_pos.yShift);
    s.Serialize(_flagsBR);
    s.Serialize(_pos.yUser);
    s.Serialize(_pos.yMode);
    s.Serialize(_numdx);
    s.Serialize(_numdy);
}

void BarRepeat::Write(BinaryStream& s)
{
    WriteRecord(s, kEventBarRepeat);
}

void BarRepeat::WriteText(OxelWriter& w)
{
    WriteTextAttributes(w);
    switch (_type) {
    case BAR: w << " Repeatbar"; break;
    case DOUBLEBAR1: w._skipNextBarline = true; break;
    case DOUBLEBAR2: w << " RepeatDoublebar"; break;
    case BEAT:
    case GROUP: w << " RepeatGroup"; break;
    default: break;
    }
    if (_type != DOUBLEBAR1) {
        if (_numdy != 0 || _numdx != 0 || (_flagsBR & 1) || _pos.yUser != 0 || _n != 1) {
            w << "{";
            if (_pos.yUser != 0)
                w << "dy=" << static_cast<int>(_pos.yUser);
            if (_numdx != 0)
                w << " numdx=" << _numdx;
            if (_numdy != 0)
                w << " numdy=" << _numdy;
            if (_flagsBR & 1)
                w << " hidenumber=1";
            if (_n != 1)
                w << " n=" << static_cast<int>(_n);
            w << "} ";
        } else {
            w << " ";
        }
    }
    w.ResetNoteValue();
    WriteTextBeam(w);
}

std::string BarRepeat::Dump() const
{
    std::string out = Event::Dump();
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "BarRepeat:\n  - n=%d\n  - yShift=%d\n  - yMode=%d\n  - yUser=%d\n  - type=%d (%s)\n"
                  "  - flagsBR=%d\n  - dxNum=%d\n  - dyNum=%d\n",
                  _n, _pos.yShift, _pos.yMode, _pos.yUser, _type, TypeName(_type), _flagsBR, _numdx, _numdy);
    return out + buf;
}
