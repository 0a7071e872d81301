// NoteEvent.cpp: tremolos, joining with the next event, value attributes and the shared binary fields.
#include "voices/NoteEvent.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "notation/EventAddition.h"
#include "voices/EventData.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"

#include <cmath>
#include <cstdio>

namespace {

// "44", "22", "1", "2", "4" ... "128" for nominal 1 to 10, "?" for 0, then a "." per dot.
std::string ValueText(const NoteValue& v)
{
    static const char* const kNames[11] = {"?", "44", "22", "1", "2", "4", "8", "16", "32", "64", "128"};
    std::string out = v._nominalValue <= 10 ? kNames[v._nominalValue] : "?";
    out.append(v._augmentation, '.');
    return out;
}

}  // namespace

std::string OxelValueText(const NoteValue& v)
{
    return ValueText(v);
}

NoteEvent::NoteEvent(Voice* voice) : Event(voice) {}

NoteEvent::NoteEvent(Voice* voice, EventData& data) : Event(voice, data)
{
    TakeTremoloFrom(data);
}

void NoteEvent::TakeTremoloFrom(const EventData& data)
{
    _tremoloValue = NoteValue(NVUndefined, 0, 1, 1);
    _tremoloKind = 0;
    _tremoloStrokes = 0;
    _tremoloDY = 0;
    if (data.repeatedTremolo) {
        _tremoloValue = data.tremoloValue;
        _tremoloKind = 1;
        CalcTremoloStrokes();
        _tremoloDY = data.tremoloDy;
    } else if (data.alternatingTremolo) {
        _tremoloValue = data.tremoloValue;
        _tremoloKind = 2;
        CalcTremoloStrokes();
        _tremoloDY = data.tremoloDy;
        UpdateDuration();
    }
}

void NoteEvent::GetData(EventData& data) const
{
    Event::GetData(data);
    if (_tremoloKind == 1) {
        data.repeatedTremolo = 1;
        data.tremoloValue = _tremoloValue;
        data.tremoloDy = _tremoloDY;
    } else if (_tremoloKind == 2) {
        data.alternatingTremolo = 1;
        data.tremoloValue = _tremoloValue;
        data.tremoloDy = _tremoloDY;
    }
}

void NoteEvent::SetData(const EventData& data)
{
    Event::SetData(data);
    _tremoloValue = NoteValue(NVUndefined, 0, 1, 1);
    _tremoloKind = 0;
    _tremoloStrokes = 0;
    _tremoloDY = 0;
    if (data.repeatedTremolo) {
        SetRepeatedTremolo(data.tremoloValue);
        _tremoloDY = data.tremoloDy;
    } else if (data.alternatingTremolo) {
        SetAlternatingTremolo(data.tremoloValue);
        // The record holds the strokes' offset of either kind; an undo gives it back.
        _tremoloDY = data.tremoloDy;
    }
}

void NoteEvent::UpdateDuration()
{
    _duration = _noteValue.GetTicks();
    if (_tremoloKind == 2)
        _duration /= 2;
}

int NoteEvent::GetStrokeCount() const
{
    const int v = _tremoloKind ? _tremoloValue._nominalValue : _noteValue._nominalValue;
    return v < 6 ? 0 : v - 5;
}

int NoteEvent::GetFlagCount() const
{
    const int n = _noteValue._nominalValue;
    return n < 5 ? 0 : n - 5;
}

void NoteEvent::CalcTremoloStrokes()
{
    const int t = _tremoloValue._nominalValue;
    const int s = t > 5 ? t - 5 : 0;
    const int n = _noteValue._nominalValue;
    _tremoloStrokes = static_cast<int8_t>(n > 5 ? s - (n - 5) : s);
}

void NoteEvent::TremoloTail()
{
    SetStateBits(kFmtSize);
    if (_pVoice) {
        _pVoice->CalcEventtimesForBar(_ibar);
        _pVoice->SetUpdateFlags(12);
    }
}

void NoteEvent::SetRepeatedTremolo(const NoteValue& value)
{
    _tremoloValue = value;
    _tremoloKind = 1;
    CalcTremoloStrokes();
    TremoloTail();
}

void NoteEvent::SetAlternatingTremolo(const NoteValue& value)
{
    _tremoloValue = value;
    _tremoloKind = 2;
    CalcTremoloStrokes();
    UpdateDuration();
    TremoloTail();
}

void NoteEvent::ClearTremolo()
{
    _tremoloValue = NoteValue(NVUndefined, 0, 1, 1);
    _tremoloStrokes = 0;
    _tremoloKind = 0;
    _tremoloDY = 0;
    SetStateBits(kFmtSize);
    SetStateBits(kFmtHorizontal);
    if (_pVoice) {
        _pVoice->CalcEventtimesForBar(_ibar);
        _pVoice->SetUpdateFlags(12);
    }
}

void NoteEvent::SetTremoloStrokes(int n)
{
    if (n > 0) {
        _tremoloValue = NoteValue(n + 5, 0, 1, 1);
        _tremoloKind = 1;
        CalcTremoloStrokes();
        TremoloTail();
        return;
    }
    if (_tremoloKind == 2) {
        // Each of the pair keeps its sounding length: one value shorter, no tremolo.
        auto unpair = [](NoteEvent* e) {
            e->_beamUser = 0;
            e->ClearTremolo();
            NoteValue v = e->_noteValue;
            v._nominalValue = static_cast<uint8_t>(v._nominalValue + 1);
            e->SetNoteValue(v, 1);
        };
        NoteEvent* partner = nullptr;
        if (_beamUser & 1)
            partner = dynamic_cast<NoteEvent*>(_next);
        else if (_beamUser & 2)
            partner = dynamic_cast<NoteEvent*>(_prev);
        if (partner && _pVoice)
            _pVoice->DeleteBeamOf(this);
        unpair(this);
        if (partner)
            unpair(partner);
    } else {
        ClearTremolo();
    }
    TremoloTail();
}

NoteEvent* NoteEvent::FindTremoloPartner()
{
    if (_tremoloKind != 2)
        return nullptr;
    NoteEvent* partner = nullptr;
    if (_beamUser & 1)
        partner = dynamic_cast<NoteEvent*>(_next);
    else if (_beamUser & 2)
        partner = dynamic_cast<NoteEvent*>(_prev);
    if (partner && partner->_tremoloKind == 2 && partner->_ibar == _ibar)
        return partner;
    _tremoloKind = 1;
    UpdateDuration();
    _beamUser = 0;
    return nullptr;
}

void NoteEvent::SetTremoloDY(int len)
{
    const MasterStaff* staff = GetMasterStaff();
    const double size = staff ? staff->_height100 * staff->_scale : 400.0;
    _tremoloDY = static_cast<int16_t>(std::lround(len * size / 400.0));
}

bool NoteEvent::CanJoinWithNext() const
{
    if (!_next || _next->_ibar != _ibar)
        return false;
    const NoteValue& v = _next->_noteValue;
    if (v._tupletNum != _noteValue._tupletNum || v._tupletDen != _noteValue._tupletDen)
        return false;
    for (const EventAddition* a : _next->_additions) {
        const int type = a->GetAdditionType();
        if (type == 4 || type == 5)
            return false;
    }
    return true;
}

bool NoteEvent::CalcJoinedValue(NoteValue& out) const
{
    if (!_next)
        return false;
    const NoteValue next = _next->_noteValue;
    if (next._tupletNum != _noteValue._tupletNum || next._tupletDen != _noteValue._tupletDen)
        return false;
    const int ticks = _noteValue.GetUntupledTicks() + next.GetUntupledTicks();
    NoteValue v;
    v.SetFromTicksNoThrow(ticks);
    if (v._nominalValue == 0)
        return false;
    v._tupletNum = _noteValue._tupletNum;
    v._tupletDen = _noteValue._tupletDen;
    out = v;
    return true;
}

void NoteEvent::WriteTextAttributes(OxelWriter& w)
{
    Event::WriteTextAttributes(w);
    if (_noteValue != w._noteValue) {
        w << ValueText(_noteValue);
        w._noteValue = _noteValue;
    }
    auto tupletPart = [&](const NoteValue& v) {
        if (v._tupletNum != 1 || v._tupletDen != 1)
            w << " t=" << static_cast<int>(v._tupletDen) << ":" << static_cast<int>(v._tupletNum);
    };
    const bool plain = _tremoloValue._tupletNum == 1 && _tremoloValue._tupletDen == 1;
    if (_tremoloKind == 2) {
        if (_beamEnd || (_beamUser & 2)) {
            if (_tremoloDY == 0 && plain) {
                w << "ATremolo " << ValueText(_tremoloValue) << " ";
            } else {
                w << "ATremolo{" << ValueText(_tremoloValue);
                tupletPart(_tremoloValue);
                w << "}";
            }
        }
    } else if (_tremoloKind == 1) {
        if (_tremoloDY == 0 && plain) {
            w << "RTremolo " << ValueText(_tremoloValue) << " ";
        } else {
            w << "RTremolo{" << ValueText(_tremoloValue);
            tupletPart(_tremoloValue);
            w << " dy=" << Unscale(-_tremoloDY) << "}";
        }
    }
}

void NoteEvent::SerializeFields(BinaryStream& s)
{
    if (s._writing)
        Event::Write(s);
    else
        Event::Read(s);
    if (s.Since(119)) {
        s.Serialize(_tremoloValue._nominalValue);
        s.Serialize(_tremoloValue._augmentation);
        s.Serialize(_tremoloValue._tupletNum);
        s.Serialize(_tremoloValue._tupletDen);
    } else {
        unsigned char nominal = 0;
        s.Serialize(nominal);
        _tremoloValue = NoteValue(nominal, 0, 1, 1);
    }
    s.Serialize(_tremoloStrokes);
    s.Serialize(_tremoloKind);
    s.Serialize(_tremoloDY);
    s.Serialize(_dotUserShiftX);
}

std::string NoteEvent::Dump() const
{
    std::string out = Event::Dump();
    out += "Notevalue = " + _noteValue.ToString() + " \n";
    char buf[80];
    if (_tremoloKind) {
        out += "Tremolo:\n";
        std::snprintf(buf, sizeof buf, "\ttype   = %d\n", _tremoloKind);
        out += buf;
        out += "\tval    = " + _tremoloValue.ToString() + "\n";
        std::snprintf(buf, sizeof buf, "\tflags  = %d\n\tdy     = %d\n", _tremoloStrokes, _tremoloDY);
        out += buf;
    }
    if (_dotUserShiftX != 0) {
        std::snprintf(buf, sizeof buf, "\tdotUserShiftX = %d\n", _dotUserShiftX);
        out += buf;
    }
    return out;
}
