// Event.cpp: the event base: construction from records, timing, grace notes, layout requests, Oxel framing.
#include "voices/Event.h"

#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/TraceCapture.h"
#include "notation/Beam.h"
#include "notation/EventAddition.h"
#include "notation/Tuplet.h"
#include "voices/EventAddress.h"
#include "voices/EventAdditionFactory.h"
#include "voices/EventData.h"
#include "voices/LyricsOwnership.h"
#include "voices/OxelWriter.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

Event::Event(Voice* voice)
{
    _pVoice = voice;
    _fmtflags = kFmtAdditions;
    if (_pVoice)
        _pVoice->SetUpdateFlags(4);
}

Event::Event(Voice* voice, EventData& data) : Event(voice)
{
    LoadValueAndStaffData(data);
    if (IsGrace()) {
        _stemUp = 1;
        _stemForce = 2;
    } else {
        _grace &= static_cast<uint8_t>(~8);
    }
    _display = data.display;
    _lenCorr = data.lenCorr;
    _midi = data.midi;
    _color = data.color;
    _drumFlags = data.drumFlags;
    if (data.lyrics) {
        // Measured now: the chord layout places the syllables by their widths.
        SetLyrics(data.lyrics);
        data.lyrics = nullptr;
    }
    for (EventAddition* a : data.additions) {
        a->SetOwner(this);
        // A symbol placed beside a note head needs a head; the first one serves.
        if (a->GetAdditionType() == 0 && a->_headIndex == EventAddition::kNoHead && IsBesideHeadPlacement(*a))
            a->_headIndex = 0;
        _additions.push_back(a);
    }
    data.additions.clear();
    if (data.dxUser != 0)
        _dxUser = static_cast<int16_t>(data.dxUser);
    _beamUser = data.beamUser;
    _beamDiv = data.beamDiv;
}

Event::~Event()
{
    DestroyLyrics(_pLyrics);
    _pLyrics = nullptr;
    DeleteAdditions();
}

void Event::DeleteAdditions()
{
    for (EventAddition* a : _additions)
        delete a;
    _additions.clear();
}

void Event::AddAddition(EventAddition* addition)
{
    addition->SetOwner(this);
    _additions.push_back(addition);
    SetStateBits(kFmtAdditions);
}

void Event::TakeLyrics(EventLyrics* lyrics)
{
    if (_pLyrics != lyrics)
        DestroyLyrics(_pLyrics);
    _pLyrics = lyrics;
}

void Event::GetData(EventData& data) const
{
    data.noteValue = _noteValue;
    data.numBeats = _numBeats;
    data.clef = _clef;
    data.envflags = _envflags;
    data.noteSize = _noteSize;
    data.extern_ = static_cast<uint8_t>(_extern);
    data.grace = _grace;
    data.color = _color;
    data.drumFlags = _drumFlags;
    data.lenCorr = _lenCorr;
    data.display = _display;
    data.midi = _midi;
    data.beamUser = _beamUser;
    data.beamDiv = _beamDiv;
    data.stemForce = _stemForce;
    data.stemUp = _stemUp;
    data.stemUpAuto = _stemUpAuto;
    data.DeleteAdditions();
    for (const EventAddition* a : _additions)
        data.additions.push_back(a->Clone().release());
    data.DeleteLyrics();
    data.lyrics = CopyLyrics(_pLyrics);
    if (_pAction)
        data.action = _pAction->_text;
    data.dxUser = _dxUser;
}

void Event::SetData(const EventData& data)
{
    LoadValueAndStaffData(data);
    _display = data.display;
    _lenCorr = data.lenCorr;
    _midi = data.midi;
    _color = data.color;
    _beamUser = data.beamUser;
    _beamDiv = data.beamDiv;
    _drumFlags = data.drumFlags;
    TakeLyrics(CopyLyrics(data.lyrics));
    // The voice keeps room for as many lines as its events hold; a layout links the syllables
    // of a voice that counts none without counting them again.
    if (_pLyrics && _pVoice)
        _pVoice->RaiseLyricLineCount(LyricLineCount(_pLyrics));
    DeleteAdditions();
    for (const EventAddition* a : data.additions) {
        EventAddition* copy = a->Clone().release();
        copy->SetOwner(this);
        _additions.push_back(copy);
    }
    if (data.dxUser != 0)
        _dxUser = static_cast<int16_t>(data.dxUser);
    if (!data.action.empty())
        CreateAction(data.action);
}

void Event::LoadValueAndStaffData(const EventData& data)
{
    _noteValue = data.noteValue;
    _numBeats = data.numBeats;
    UpdateDuration();
    _clef = static_cast<uint8_t>(data.clef);
    _envflags = data.envflags;
    _noteSize = data.noteSize;
    _extern = static_cast<int8_t>(data.extern_);
    if (_extern != 0 && _pVoice)
        _pVoice->ExtendStaffRange(_extern);
    _grace = data.grace;
}

void Event::SetStateBits(uint8_t bits)
{
    _fmtflags = static_cast<uint8_t>((_fmtflags | bits) & ~kFmtArranged);
    if (_pVoice)
        _pVoice->SetUpdateFlags(4);
}

void Event::SetNoteSize(int size)
{
    if (_noteSize == size)
        return;
    _noteSize = static_cast<uint8_t>(size);
    if (_pVoice) {
        if (_beamStart)
            if (Beam* beam = _pVoice->FindBeam(this)) {
                beam->_noteSize = static_cast<uint8_t>(size);
                beam->Update();
            }
        if (Tuplet* t = _pVoice->FindTupletStartingAt(this))
            t->_noteSize = static_cast<uint8_t>(size);
    }
    if (!_beamMember) {
        SetStateBits(kFmtSize);
        SetStateBits(kFmtHorizontal);
    }
    Layout();
}

void Event::UpdateDuration()
{
    _duration = _noteValue.GetTicks() * _numBeats;
}

void Event::ScaleTime(int num, int den)
{
    if (den == 0)
        return;
    _time = num * _time / den;
    _duration = num * _duration / den;
}

int Event::GetYRange(int& top, int& bottom) const
{
    top = _yTop;
    bottom = _yBot;
    for (const EventAddition* a : _additions)
        a->ExtendYRange(top, bottom);
    return 0;
}

void Event::SetNoteValue(const NoteValue& value, int numBeats)
{
    _noteValue = value;
    _numBeats = static_cast<int16_t>(numBeats);
    UpdateDuration();
}

void Event::ScaleTuplet(int num, int den)
{
    _noteValue._tupletNum = static_cast<uint8_t>(_noteValue._tupletNum * num);
    _noteValue._tupletDen = static_cast<uint8_t>(_noteValue._tupletDen * den);
    UpdateDuration();
    if (_pVoice)
        _pVoice->SetUpdateFlagsForBar(2, _ibar);
}

void Event::DivideTuplet(int num, int den)
{
    if (num > 0 && den > 0 && _noteValue._tupletNum % num == 0 && _noteValue._tupletDen % den == 0) {
        _noteValue._tupletNum = static_cast<uint8_t>(_noteValue._tupletNum / num);
        _noteValue._tupletDen = static_cast<uint8_t>(_noteValue._tupletDen / den);
    } else {
        ReportProblem("Fehler aufgetreten beim Aufheben der Triolen.");
        _noteValue._tupletNum = 1;
        _noteValue._tupletDen = 1;
    }
    ScaleTuplet(1, 1);
}

void Event::ClearTuplet()
{
    _noteValue._tupletNum = 1;
    _noteValue._tupletDen = 1;
    ScaleTuplet(1, 1);
}

void Event::SetGrace(int kind, bool slashed)
{
    if (_beamMember && _beamStart && _pVoice)
        if (Beam* beam = _pVoice->FindBeam(this)) {
            beam->_noteSize = 1;
            beam->_pending |= Beam::kRecalc;
        }
    SetStateBits(kFmtSize);
    _noteSize = 1;
    _stemUp = 1;
    _stemForce = 2;
    _grace = static_cast<uint8_t>((_grace & ~0x0B) | (kind & 3) | (slashed ? 8 : 0));
    if (_pVoice)
        _pVoice->CalcEventtimesForBar(_ibar);
}

void Event::ClearGrace()
{
    SetStateBits(kFmtHorizontal);
    _grace = 0;
    _noteSize = 0;
    _stemForce = 0;
    SetStateBits(kFmtSize);
    if (_pVoice)
        _pVoice->CalcEventtimesForBar(_ibar);
}

void Event::SetStemLengthCorrection(int v)
{
    _lenCorr = static_cast<int16_t>(v);
    SetStateBits(kFmtSize);
}

bool Event::IsBefore(const Event* a, const Event* b)
{
    return a->_ibar < b->_ibar || (a->_ibar == b->_ibar && a->_time < b->_time);
}

bool Event::IsAfter(const Event* a, const Event* b)
{
    return a->_ibar > b->_ibar || (a->_ibar == b->_ibar && a->_time > b->_time);
}

void Event::CopyGraceAndValueFrom(const Event& other)
{
    if (_numBeats != 1)
        return;
    if ((other._grace & 0x0B) != (_grace & 0x0B)) {
        if (other.IsGrace())
            SetGrace(other.GetGraceKind(), other.IsGraceSlashed());
        else
            ClearGrace();
    }
    SetNoteValue(other._noteValue, 1);
    if (_pVoice) {
        _pVoice->CalcEventtimesForBar(_ibar);
        _pVoice->SetUpdateFlags(12);
    }
}

void Event::CopyNoteMarks(const Event& from, Event& to)
{
    const auto* a = dynamic_cast<const SONote*>(&from);
    auto* b = dynamic_cast<SONote*>(&to);
    if (!a || !b || a->_notes.empty())
        return;
    int i = static_cast<int>(a->_notes.size()) - 1;
    for (int j = static_cast<int>(b->_notes.size()) - 1; j >= 0; --j) {
        b->_notes[static_cast<size_t>(j)]._flags = a->_notes[static_cast<size_t>(std::max(i, 0))]._flags;
        --i;
    }
}

EventAddress Event::GetEventAddress() const
{
    return _pVoice ? _pVoice->GetEventAddress(this) : EventAddress();
}

int Event::ToStaffUnits(int n) const
{
    return ToStaffUnits(n, GetMasterStaff());
}

int Event::ToStaffUnits(int n, const MasterStaff* staff)
{
    const double height = staff ? staff->_size * staff->_scale : 400.0;
    const double x = n * height / 8.0;
    // Rounded half away from zero as std::lround does, without the library call: the layout
    // asks this nearly two million times for a large score. The fraction x - trunc(x) is exact.
    if (!(std::abs(x) < 0x1p52))
        return static_cast<int>(std::lround(x));
    const auto whole = static_cast<long>(x);
    const double fraction = x - static_cast<double>(whole);
    return static_cast<int>(fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole);
}

void Event::WriteColor(std::string& out, uint32_t color)
{
    out += "(" + std::to_string(color & 0xff) + "," + std::to_string((color >> 8) & 0xff) + "," +
           std::to_string((color >> 16) & 0xff) + ") ";
}

// -- binary record

namespace {

// A one-byte flag stored as a bool: any non-zero value reads back as 1.
inline void SerializeAsBool(BinaryStream& s, uint8_t& flag)
{
    bool b = flag != 0;
    s.Serialize(b);
    flag = b;
}

} // namespace

void Event::SerializeEventRecord(BinaryStream& s)
{
    unsigned char reserved = 0;
    s.Serialize(reserved);
    {
        SizedBlock extension(s);
        extension.End();
    }
    s.Serialize(_noteSize);
    s.Serialize(_extern);
    s.Serialize(_ibar);
    s.Serialize(_xShift);
    s.Serialize(_dxUser);
    s.Serialize(_color);
    _dist.Serialize(s);
    s.Serialize(_duration);
    s.Serialize(_time);
    s.Serialize(_noteValue._nominalValue);
    s.Serialize(_noteValue._augmentation);
    s.Serialize(_noteValue._tupletNum);
    s.Serialize(_noteValue._tupletDen);
    s.Serialize(_numBeats);
    s.Serialize(_grace);
    s.Serialize(_stemForce);
    SerializeAsBool(s, _stemUp);
    SerializeAsBool(s, _stemUpAuto);
    s.Serialize(_lenCorr);
    s.Serialize(_display);
    s.Serialize(_clef);
    s.Serialize(_envflags);
    SerializeAsBool(s, _beamMember);
    SerializeAsBool(s, _beamStart);
    SerializeAsBool(s, _beamEnd);
    s.Serialize(_beamDiv);
    s.Serialize(_beamUser);
    s.Serialize(_slurStarts);
    s.Serialize(_slurEnds);
    s.Serialize(_drumFlags);
    s.Serialize(_midi.volume);
    s.Serialize(_midi.program);
    s.Serialize(_midi.bank);
    s.Serialize(_midi.transpose);
    SerializeAction(s);
}

void Event::SerializeFields(BinaryStream& s)
{
    SerializeEventRecord(s);
}

void Event::Write(BinaryStream& s)
{
    SerializeEventRecord(s);
    WriteLyricsRecord(s, _pLyrics);
    int32_t count = static_cast<int32_t>(_additions.size());
    s.Serialize(count);
    for (EventAddition* a : _additions) {
        int32_t type = a->GetAdditionType();
        s.Serialize(type);
        a->Serialize(s);
    }
}

void Event::Read(BinaryStream& s)
{
    SerializeEventRecord(s);
    if (EventLyrics* lyrics = ReadLyricsRecord(s, *this)) {
        TakeLyrics(lyrics);   // the record holds the measured widths
        CalcLyricsExtent();
        if (_pVoice)
            _pVoice->RaiseLyricLineCount(LyricLineCount(lyrics));
    }
    int32_t count = 0;
    s.Serialize(count);
    const int64_t left = s.BytesLeft();
    if (count < 0 || (left >= 0 && count > left / 4))
        s.Damaged("addition count " + std::to_string(count) + " out of range");
    _additions.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = -1;
        s.Serialize(type);
        std::unique_ptr<EventAddition> a = CreateEventAddition(type, *this);
        a->SetOwner(this);
        a->Serialize(s);
        if (IsUnresolvedChord(*a))
            KeepUnresolvedChord(*this, *a);
        _additions.push_back(a.release());
    }
}

void Event::WriteTextAttributes(OxelWriter& w)
{
    for (EventAddition* a : _additions)
        if (a->IsMovable())
            a->WriteText(w._out);
    if (_pLyrics && !w._exportSeparateLyrics)
        WriteLyricsText(w, *_pLyrics);
    // 3. A clef change standing at the event.
    if (GetAuxFlag())
        if (const MasterStaff* staff = GetMasterStaff())
            if (const ClefChange* change = staff->GetClefChangeAt(BarTime{_ibar, _time})) {
                const int dx = change->userpos ? Unscale(change->userpos) : 0;
                if (dx != 0)
                    w << "Clef{" << change->clef.Name() << " dx=" << dx << "} ";
                else
                    w << "$" << change->clef.Name() << " ";
                w._clef = change->clef.Kind();
            }
    // 4. Grace group and note size.
    bool sizeCommand = false;
    if (IsGrace() && (!_prev || !_prev->IsGrace())) {
        if (IsGraceSlashed())
            w << " G/{";
        else if (GetGraceKind() == 1)
            w << " G{";
        else if (GetGraceKind() == 2)
            w << " Postgrace{";
        else
            w << " Fargrace{";
        if (_noteSize == 1)
            w._noteSize = 1;
        else
            sizeCommand = true;
    } else if (!IsGrace() && _noteSize != w._noteSize) {
        sizeCommand = true;
    }
    if (sizeCommand) {
        w << (_noteSize == 0 ? "Normalsize " : "Smallsize ");
        w._noteSize = _noteSize;
    }
    // 5. MIDI changes.
    if (_midi.IsSet()) {
        if (!(_midi.volume & 0x80))
            w << "Midivolume " << (_midi.volume & 0x7f) << " ";
        if (!(_midi.program & 0x80)) {
            w << "Midiprogram " << (_midi.program & 0x7f) << " ";
            if (!(_midi.bank & 0x80))
                w << "Midibank " << (_midi.bank & 0x7f) << " ";
        }
        if (_midi.transpose != 127)
            w << "Miditranspose " << static_cast<int>(_midi.transpose) << " ";
    }
    // 6. Colour.
    if (_color != w._color) {
        w << "Color ";
        WriteColor(w._out, _color);
        w._color = _color;
    }
    // 7. Beam start.
    if (_beamMember && _beamStart) {
        const Beam* beam = _pVoice ? _pVoice->FindBeam(this) : nullptr;
        if (beam && ((_beamUser & 1) || !beam->IsAutomatic())) {
            beam->WriteText(w._out, w);
            w._noteValue = NoteValue(NVEighth, 0, 1, 1);
        } else if (!beam && (_beamUser & 1)) {
            w << "[";
            w._noteValue = NoteValue(NVEighth, 0, 1, 1);
        }
    } else if (_beamUser & 1) {
        w << "[";
        w._noteValue = NoteValue(NVEighth, 0, 1, 1);
    }
    // 8. User move, 9. time move.
    if (_dxUser != 0)
        w << " Move " << Unscale(_dxUser) << " ";
    if (const int offset = GetTimeMoveOffset(); offset != 0)
        w << " MoveTime " << Unscale(offset) << " ";
    // 10. Hiding.
    if (_display & kHideStem)
        w << "HideStem ";
    if (_display & kHideAccidentals)
        w << "HideAccs ";
    if (_display & kHideHeads)
        w << "HideHeads ";
    if (_display & kHideLedgers)
        w << "HideLedgerlines ";
    if (_display & kInvisible)
        w << "Hide ";
    // 11. Head overlap, 12. stem correction.
    if (_display & kOverlapChoiceSet)
        w << ((_display & kOverlapHeads) ? "OverlapHead " : "DontOverlapHead ");
    if (_lenCorr != 0)
        w << "StemCorr " << Unscale(_lenCorr) << " ";
}

void Event::WriteTextBeam(OxelWriter& w)
{
    if (_beamMember && _beamEnd) {
        const Beam* beam = _pVoice ? _pVoice->FindBeam(this) : nullptr;
        if ((_beamUser & 2) || (beam && !beam->IsAutomatic())) {
            w << "] ";
            w.ResetNoteValue();
        }
    } else if (_beamMember) {
        if (_beamUser & 2) {
            w << "] ";
            w.ResetNoteValue();
        } else if (_beamDiv == 1) {
            w << "Beamdiv ";
        } else if (_beamDiv > 1) {
            w << "Beamdiv{" << static_cast<int>(_beamDiv) << "} ";
        }
    } else if (_beamUser & 2) {
        w << "] ";
        w.ResetNoteValue();
    }
    if (IsGrace()) {
        if (!_next || !_next->IsGrace())
            w << " }";
        w._noteSize = 0;
        w.ResetNoteValue();
    }
    for (EventAddition* a : _additions)
        if (!a->IsMovable())
            a->WriteText(w._out);
}

int Event::GetTimeMoveOffset() const
{
    const MasterBar* bar = _pVoice ? _pVoice->GetMasterBar(_ibar) : nullptr;
    if (!bar || _iSyncnode < 0)
        return 0;
    return bar->GetNodeShift(_iSyncnode);
}

std::string Event::Dump() const
{
    std::string out = "\n\n ******************** Event *******************\n";
    char buf[200];
    auto line = [&](const char* fmt, long v) {
        std::snprintf(buf, sizeof buf, fmt, v);
        out += buf;
    };
    out += "StaffObject:\n";
    line("  - note_size = %ld\n", _noteSize);
    line("  - extern    = %ld\n", _extern);
    line("  - ibar      = %ld\n", _ibar);
    line("  - xPos      = %ld\n", _xPos);
    line("  - xLine     = %ld\n", _xLine);
    line("  - xShift    = %ld\n", _xShift);
    line("  - dxUser    = %ld\n", _dxUser);
    line("  - yTop      = %ld\n", _yTop);
    line("  - yBot      = %ld\n", _yBot);
    line("  - color = 0x%06lx\n", static_cast<long>(_color));
    line("  - xLeft     = %ld\n", _xLeft);
    line("  - xRight    = %ld\n", _xRight);
    out += "Event:\n";
    line("  - time      = %ld\n", _time);
    line("  - duration  = %ld\n", _duration);
    out += "  - value     = " + _noteValue.ToString() + "\n";
    line("  - numBeats  = %ld\n", _numBeats);
    line("  - iSyncnode = %ld\n", _iSyncnode);
    std::snprintf(buf, sizeof buf, "  - dist      = %d %d %d %d\n", _dist._d, _dist._plus, _dist._minus, _dist._min);
    out += buf;
    if (_beamMember || _beamStart || _beamEnd || _beamDiv || _beamUser) {
        out += "Beam:\n";
        line("  - member = %ld\n", _beamMember);
        line("  - start  = %ld\n", _beamStart);
        line("  - end    = %ld\n", _beamEnd);
        line("  - divis. = %ld\n", _beamDiv);
        line("  - user   = %ld\n", _beamUser);
    } else {
        out += "Beam: - \n";
    }
    if (IsGrace()) {
        out += "Grace:\n";
        line("  - grace   = %ld\n", GetGraceKind());
        line("  - slashed = %ld\n", IsGraceSlashed() ? 1 : 0);
    } else {
        out += "Grace: - \n";
    }
    static const char* const kForce[3] = {"free", "Beam", "User"};
    out += "Stem:\n";
    out += std::string("  - force   = ") + (_stemForce < 3 ? kForce[_stemForce] : "?") + "\n";
    line("  - up      = %ld\n", _stemUp);
    line("  - upAuto  = %ld\n", _stemUpAuto);
    line("  - Y-end   = %ld\n", _stemEnd);
    line("  - LenCorr = %ld\n", _lenCorr);
    if (_slurStarts > 0 || _slurEnds > 0) {
        out += "Slur:\n";
        line("  - start = %ld\n", _slurStarts);
        line("  - end   = %ld\n", _slurEnds);
    } else {
        out += "Slur: - \n";
    }
    out += "Misc:\n";
    line("  - invisible       = %ld\n", (_display & kInvisible) ? 1 : 0);
    line("  - barCenterd      = %ld\n", (_display & kBarCentered) ? 1 : 0);
    line("  - fmtflags        = %2lx\n", _fmtflags);
    line("  - flg1            = %2lx\n", _flg1);
    line("  - hideStem        = %ld\n", (_display & kHideStem) ? 1 : 0);
    line("  - hideHeads       = %ld\n", (_display & kHideHeads) ? 1 : 0);
    line("  - hideAccidentals = %ld\n", (_display & kHideAccidentals) ? 1 : 0);
    line("  - hideLedgers     = %ld\n", (_display & kHideLedgers) ? 1 : 0);
    out += "Clef:\n";
    line("  - clef     = %ld\n", _clef);
    line("  - envflags = %ld\n", _envflags);
    if (GetOttava() != 0)
        line("  - ottava   = %ld\n", GetOttava());
    if (GetAuxFlag())
        out += "  - clefchange  = true\n";
    if ((_noteValue._tupletNum != 1 || _noteValue._tupletDen != 1) && _pVoice)
        out += CaptureTrace([this] { _pVoice->DumpTupletAt(this); });
    if (_midi.IsSet()) {
        line("  - volume    = %ld\n", _midi.volume);
        line("  - program   = %ld\n", _midi.program);
        line("  - bank      = %ld\n", _midi.bank);
        line("  - transpose = %ld\n", _midi.transpose);
    }
    if (!_additions.empty()) {
        out += "\n *** Additions ***\n";
        for (const EventAddition* a : _additions)
            out += CaptureTrace([a] { a->Dump(); });
    }
    return out;
}
