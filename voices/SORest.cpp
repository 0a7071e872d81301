// SORest.cpp: the rest: position rules, layout, joining, binary and Oxel forms.
#include "voices/SORest.h"

#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "voices/EventData.h"
#include "voices/GlyphMetrics.h"
#include "voices/OxelWriter.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdio>

// -- RestPosition

void RestPosition::Load(const EventData& data)
{
    yShift = static_cast<int8_t>(data.restShift);
    yUser = static_cast<int8_t>(data.restUserY);
    yMode = data.restUserSet;
}

void RestPosition::Store(EventData& data) const
{
    data.restShift = static_cast<uint8_t>(yShift);
    data.restUserY = static_cast<uint8_t>(yUser);
    data.restUserSet = yMode;
}

void RestPosition::Clamp()
{
    if (yShift + yUser > 20)
        yUser = static_cast<int8_t>(20 - yShift);
    else if (yShift + yUser < -20)
        yUser = static_cast<int8_t>(-20 - yShift);
}

bool RestPosition::SetShift(int v)
{
    if (v % 2)
        return false;
    yShift = static_cast<int8_t>(v);
    Clamp();
    return true;
}

bool RestPosition::AddShift(int dv)
{
    return dv % 2 == 0 && SetShift(yShift + dv);
}

bool RestPosition::SetUserAbsolute(int v)
{
    if (v % 2)
        return false;
    yMode = 1;
    yUser = static_cast<int8_t>(v - yShift);
    Clamp();
    return true;
}

bool RestPosition::SetUser(int v)
{
    if (v % 2)
        return false;
    yUser = static_cast<int8_t>(v);
    yMode = 1;
    Clamp();
    return true;
}

bool RestPosition::AddUser(int dv)
{
    return dv % 2 == 0 && SetUser(yUser + dv);
}

int RestPositionOfStaff(const MasterStaff* staff)
{
    return staff ? staff->_middleStep : 4;
}

int WholeRestPositionOfStaff(const MasterStaff* staff)
{
    const int r = RestPositionOfStaff(staff);
    return staff && staff->_topStep == r ? r : r + 2;
}

// -- SORest

SORest::SORest(Voice* voice) : NoteEvent(voice)
{
    SetStateBits(kFmtPitch);
}

SORest::SORest(Voice* voice, EventData& data) : NoteEvent(voice, data)
{
    _pos.Load(data);
    SetStateBits(kFmtPitch);
}

Event* SORest::Clone() const
{
    EventData data;
    GetData(data);
    return new SORest(_pVoice, data);
}

void SORest::GetData(EventData& data) const
{
    NoteEvent::GetData(data);
    data.kind = 1;
    _pos.Store(data);
}

void SORest::SetData(const EventData& data)
{
    NoteEvent::SetData(data);
    _pos.Load(data);
}

int SORest::GlyphOf(int nominal)
{
    static constexpr int kGlyphs[11] = {0, 29, 29, 30, 31, 32, 33, 34, 35, 36, 37};
    if (nominal < 1 || nominal > 10) {
        ReportProblem("Fehler bei Pausendarstellung");
        return 37;
    }
    return kGlyphs[nominal];
}

int SORest::GlyphPosition() const
{
    const MasterStaff* staff = GetMasterStaff();
    const int r = _noteValue._nominalValue == NVWhole ? WholeRestPositionOfStaff(staff) : RestPositionOfStaff(staff);
    return r + _pos.yShift + _pos.yUser;
}

void SORest::Reposition()
{
    const MasterStaff* staff = GetMasterStaff();
    const EventGlyphBox box = TheGlyphMetrics().GetBox(GlyphOf(_noteValue._nominalValue), _noteSize, staff);
    _yTop = static_cast<int16_t>(box.top - ToStaffUnits(GlyphPosition()));
    _yBot = static_cast<int16_t>(_yTop + box.Height());
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
    SetStateBits(kFmtPitch);
}

void SORest::SetYShift(int v)
{
    if (_pos.SetShift(v))
        Reposition();
}

void SORest::AddYShift(int dv)
{
    if (_pos.AddShift(dv))
        Reposition();
}

void SORest::SetYUserAbsolute(int v)
{
    if (_pos.SetUserAbsolute(v))
        Reposition();
}

void SORest::SetYUser(int v)
{
    if (_pos.SetUser(v))
        Reposition();
}

void SORest::AddYUser(int dv)
{
    if (_pos.AddUser(dv))
        Reposition();
}

int SORest::GetTopLine() const
{
    const MasterStaff* staff = GetMasterStaff();
    const int step = staff ? static_cast<int>(ToStaffUnits(1)) : 50;
    const double v = step ? static_cast<double>(_yTop) / step : 0.0;
    const int rounded = static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
    return -rounded - 4;
}

int SORest::GetBottomLine() const
{
    const MasterStaff* staff = GetMasterStaff();
    const int step = staff ? static_cast<int>(ToStaffUnits(1)) : 50;
    const double v = step ? static_cast<double>(_yBot) / step : 0.0;
    const int rounded = static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
    return 4 - rounded;
}

void SORest::Layout()
{
    // The rest's room follows its glyph: its value and its size change it as its place does.
    constexpr uint8_t kRestLayout = kFmtPitch | kFmtHorizontal | kFmtVertical | kFmtSize;
    if (!(_fmtflags & kRestLayout))
        return;
    _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
    if (_beamMember && _pVoice)
        _pVoice->InvalidateBeamOf(this);
    const int left = _xLeft, right = _xRight;
    const MasterStaff* staff = GetMasterStaff();
    const int glyph = GlyphOf(_noteValue._nominalValue);
    const EventGlyphBox box = TheGlyphMetrics().GetBox(glyph, _noteSize, staff);
    // Where the metrics the layout was given know no such glyph (as the program runs), the rest
    // is as wide as the staff's music font draws it: counted as nothing wide, a clef change at
    // the next note, or that note's accidentals, would stand on it.
    int w = box.Width();
    if (w <= 0)
        w = std::max(0, StaffFont::ForStaff(staff, _noteSize).GetBox(glyph).right);
    static constexpr float kDotFactor[4] = {1.0f, 1.3f, 1.8f, 2.3f};
    const int dots = _noteValue._augmentation < 4 ? _noteValue._augmentation : 3;
    _xRight = static_cast<int16_t>(static_cast<int>(static_cast<float>(w) * kDotFactor[dots]));
    _xLeft = 0;
    _yTop = static_cast<int16_t>(box.top - ToStaffUnits(GlyphPosition()));
    _yBot = static_cast<int16_t>(_yTop + box.Height());
    if (_display & kBarCentered) {
        _xLeft = static_cast<int16_t>(_xLeft - w / 2);
        _xRight = static_cast<int16_t>(_xRight - w / 2);
    }
    // A clef change at the rest stands before it, in room of its own; the rest's middle and
    // left edge stay its glyph's.
    _glyphLeft = _xLeft;
    PlaceClefChange();
    // A rest's additions keep the places they were given, but their boxes follow the staff's
    // size as the glyph's does: a box measured at a size the staff no longer has would give
    // the rest's bar the reach of a mark drawn smaller.
    MeasureAdditions();
    _fmtflags &= static_cast<uint8_t>(~(kRestLayout | kFmtAdditions));
    // Its syllables stand under its middle, which moves with its width.
    if (_pLyrics && (_xLeft != left || _xRight != right))
        CalcLyricsExtent();
}

bool SORest::CanJoinWithNext() const
{
    return NoteEvent::CanJoinWithNext() && _next->IsRest();
}

int SORest::JoinWithNext()
{
    if (!CanJoinWithNext() || !_pVoice)
        return 0;
    NoteValue v(NVWhole, 0, 1, 1);
    if (!CalcJoinedValue(v))
        return 0;
    SetNoteValue(v);
    _pVoice->DeleteEvent(_next, 16);
    return 1;
}

void SORest::SetNoteValue(const NoteValue& value)
{
    _noteValue = value;
    UpdateDuration();
    SetStateBits(kFmtHorizontal);
}

void SORest::SerializeFields(BinaryStream& s)
{
    NoteEvent::SerializeFields(s);
    s.Serialize(_pos.yShift);
    s.Serialize(_pos.yUser);
    s.Serialize(_pos.yMode);
}

void SORest::Write(BinaryStream& s)
{
    int32_t kind = kEventRest;
    s.Serialize(kind);
    SerializeFields(s);
}

void SORest::Read(BinaryStream& s)
{
    SerializeFields(s);
}

void SORest::WriteText(OxelWriter& w)
{
    WriteTextAttributes(w);
    if (_pos.yUser != 0)
        w << "Rest{" << "dy=" << static_cast<int>(_pos.yUser) << "}";
    else
        w << "p ";
    WriteTextBeam(w);
}

std::string SORest::Dump() const
{
    std::string out = Event::Dump();
    char buf[120];
    std::snprintf(buf, sizeof buf, "*** Pause\nDuration = %d\n", _duration);
    out += buf;
    out += NoteEvent::Dump().substr(Event::Dump().size());
    std::snprintf(buf, sizeof buf, "yShift = %d\nyUser = %d\nyMode = %d\n", _pos.yShift, _pos.yUser, _pos.yMode);
    out += buf;
    return out;
}
