// SONote.cpp: the chord event: construction, copying, heads, accidentals, arpeggio, stems, joining, records.
#include "voices/SONote.h"

#include "core/app/Output.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "notation/Beam.h"
#include "notation/EventAddition.h"
#include "notation/Syllable.h"
#include "voices/EventData.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

SONote::SONote(Voice* voice) : NoteEvent(voice)
{
    _arp = ArpeggioData();
    SetStateBits(kFmtPitch | kFmtAutoStem);
}

SONote::SONote(Voice* voice, EventData& data, bool sort) : NoteEvent(voice, data)
{
    _notes = data.notes;
    _noteCount = static_cast<uint8_t>(_notes.size());
    _flag = data.chordFlags;
    _arp = data.arpeggio;
    if (sort)
        SortHeads();
    SetStateBits(kFmtPitch | kFmtAutoStem);
}

Event* SONote::Clone() const
{
    EventData data;
    GetData(data);
    auto* copy = new SONote(_pVoice, data, false);
    copy->_noteCount = _noteCount;
    copy->ClearTieMarks();
    return copy;
}

void SONote::GetData(EventData& data) const
{
    NoteEvent::GetData(data);
    data.kind = 0;
    data.notes = _notes;
    data.noteCount = _noteCount;
    data.chordFlags = _flag;
    data.arpeggio = _arp;
    data.arpeggio.arpPos = static_cast<int16_t>(_arp.arpPos - _arp.arpPos0);
    data.arpeggio.arpPos0 = 0;
}

void SONote::SetData(const EventData& data)
{
    NoteEvent::SetData(data);
    _notes = data.notes;
    _noteCount = data.noteCount;
    _flag = data.chordFlags;
    _arp = data.arpeggio;
    SortHeads();
    SetStateBits(kFmtPitch | kFmtAutoStem);
}

void SONote::ScaleTime(int num, int den)
{
    Event::ScaleTime(num, den);
    for (Note& n : _notes) {
        n.ScalePlayStart(static_cast<int16_t>(num), static_cast<int16_t>(den));
        n.ScalePlayEnd(static_cast<int16_t>(num), static_cast<int16_t>(den));
    }
}

void SONote::SetPlayStart(int ticks)
{
    _flg1 |= 1;
    for (Note& n : _notes)
        n._dta = static_cast<int16_t>(_duration - ticks);
}

void SONote::SetPlayEnd(int ticks)
{
    _flg1 |= 1;
    for (Note& n : _notes)
        n._dte = static_cast<int16_t>(ticks - _duration);
}

int SONote::GetTopLine() const
{
    return _noteCount ? _notes[static_cast<size_t>(_noteCount - 1)]._line : 4;
}

int SONote::GetBottomLine() const
{
    return _notes.empty() ? 4 : _notes[0]._line;
}

int SONote::GetMiddleLine() const
{
    if (_noteCount <= 1)
        return GetBottomLine();
    return (GetTopLine() + GetBottomLine()) / 2;
}

int SONote::GetLine(int i) const
{
    return GetNote(i)._line;
}

int SONote::StemLeft() const
{
    // A beam may turn the stem after the heads were measured: the stem then stands on the
    // other side of the heads, as the drawing puts it.
    const int thickness = _headRight - _stemOffset;
    const bool measuredUp = _stemOffset > 0;
    if (measuredUp != (_stemUp != 0) && !OnTabStaff())
        return _stemUp ? std::max(0, _headWidth - thickness - 1) : 0;
    return _stemOffset;
}

int SONote::GetX() const
{
    // The middle of the stem.
    const int thickness = _headRight - _stemOffset;
    return _xLine + _xShift + _dxUser + StemLeft() + thickness / 2;
}

void SONote::SetNoteValue(const NoteValue& value)
{
    _noteValue = value;
    UpdateDuration();
    SetStateBits(kFmtPitch);
    if (_pVoice)
        _pVoice->SetUpdateFlags(2);
}

// -- heads

Note& SONote::GetNote(int i)
{
    if (i < 0 || i >= static_cast<int>(_notes.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return _notes[static_cast<size_t>(i)];
}

const Note& SONote::GetNote(int i) const
{
    if (i < 0 || i >= static_cast<int>(_notes.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return _notes[static_cast<size_t>(i)];
}

bool SONote::OnPercussionStaff() const
{
    return _pVoice && _pVoice->IsOnAnyPercussionStaff();
}

bool SONote::OnTabStaff() const
{
    return _pVoice && _pVoice->IsOnTabStaff();
}

Note* SONote::FindHead(int value, int hint)
{
    if (_noteCount == 0)
        return nullptr;
    const bool tab = OnTabStaff();
    auto matches = [&](const Note& n) { return tab ? n._string == value : n._line == value; };
    hint = std::clamp(hint, 0, _noteCount - 1);
    if (matches(_notes[static_cast<size_t>(hint)]))
        return &_notes[static_cast<size_t>(hint)];
    for (int i = 0; i < _noteCount; ++i)
        if (matches(_notes[static_cast<size_t>(i)]))
            return &_notes[static_cast<size_t>(i)];
    return nullptr;
}

bool SONote::HasString(int s) const
{
    for (int i = 0; i < _noteCount; ++i)
        if (_notes[static_cast<size_t>(i)]._string == s)
            return true;
    return false;
}

int SONote::GetHeadGlyph(int i) const
{
    return GetNote(i).GetHeadGlyph(_noteValue._nominalValue);
}

bool SONote::SamePitches(const SONote& other) const
{
    if (_noteCount != other._noteCount)
        return false;
    for (int i = 0; i < _noteCount; ++i)
        if (_notes[static_cast<size_t>(i)]._midiKey != other._notes[static_cast<size_t>(i)]._midiKey)
            return false;
    return true;
}

int SONote::TakeMarkedHead()
{
    for (size_t i = 0; i < _notes.size(); ++i)
        if (_notes[i]._flags & Note::kMarked) {
            _notes[i]._flags &= static_cast<uint8_t>(~Note::kMarked);
            return static_cast<int>(i);
        }
    return -1;
}

void SONote::SortHeads()
{
    // In single-line mode element 0 is the display head and stays in front.
    const auto begin = _notes.begin() + (IsSingleLine() && !_notes.empty() ? 1 : 0);
    // Nearly every chord laid out again is in order already: a stable sort of an ordered
    // range changes nothing, and looking first spares its buffer.
    const auto byString = [](const Note& a, const Note& b) { return a._string < b._string; };
    const auto byLine = [](const Note& a, const Note& b) { return a._line < b._line; };
    if (OnTabStaff()) {
        _outsideStaff = 0;
        if (!std::is_sorted(begin, _notes.end(), byString))
            std::stable_sort(begin, _notes.end(), byString);
        return;
    }
    if (!std::is_sorted(begin, _notes.end(), byLine))
        std::stable_sort(begin, _notes.end(), byLine);
    // Heads below the bottom line's ledger or above the top one's need ledger lines.
    if (begin != _notes.end())
        _outsideStaff = begin->_line < -1 || _notes.back()._line > 9;
}

void SONote::AddHead(const Note& note)
{
    // The head lands after the heads of its line (or string): additions bound to the heads
    // above it move up by one.
    const bool tab = OnTabStaff();
    const size_t from = IsSingleLine() && !_notes.empty() ? 1 : 0;
    size_t at = from;
    for (size_t k = from; k < _notes.size(); ++k)
        if (tab ? _notes[k]._string <= note._string : _notes[k]._line <= note._line)
            at = k + 1;
    ShiftHeadAdditions(static_cast<int>(at));
    _notes.push_back(note);
    ++_noteCount;
    SortHeads();
    SetStateBits(kFmtPitch | kFmtAutoStem);
}

void SONote::ClearTieMarks()
{
    for (Note& n : _notes)
        n._flags &= static_cast<uint8_t>(~(Note::kTieStart | Note::kTieEnd));
}

void SONote::ToggleSmallHead(int i)
{
    GetNote(i)._flags ^= Note::kSmall;
    SetStateBits(kFmtHorizontal);
}

void SONote::SetHeadsParenthesis(bool on)
{
    for (Note& n : _notes)
        n._flags = static_cast<uint8_t>(on ? (n._flags | Note::kParenthesis) : (n._flags & ~Note::kParenthesis));
}

void SONote::SetHead(int head, int i)
{
    if (i < 0) {
        for (Note& n : _notes)
            n._head = static_cast<uint16_t>(head);
    } else {
        GetNote(i)._head = static_cast<uint16_t>(head);
    }
    KeysFromDrumMap(i);
    SetStateBits(kFmtPitch);
}

void SONote::CycleHeadFamily(int i)
{
    if (_notes.empty())
        return;
    if (i < 0) {
        const int family = ((_notes[0]._head & 0xff) + 1) % 11;
        for (Note& n : _notes)
            n._head = static_cast<uint16_t>(family);
    } else {
        Note& n = GetNote(i);
        n._head = static_cast<uint16_t>(((n._head & 0xff) + 1) % 11);
    }
    KeysFromDrumMap(i);
    SetStateBits(kFmtPitch);
}

void SONote::CycleDrumHead(int i)
{
    const MasterStaff* staff = GetMasterStaff();
    const Drummap* map = staff && staff->_type == 2 ? staff->_pDrummap.get() : nullptr;
    if (!map || _notes.empty())
        return;
    const Note& probe = GetNote(i < 0 ? 0 : i);
    const std::vector<int> shapes = map->HeadKindsAtStep(probe._line);
    if (shapes.empty())
        return;   // the map allows no shape on this line: nothing to step to
    const auto at = std::find(shapes.begin(), shapes.end(), probe._head & 0xff);
    const size_t next = at == shapes.end() ? 1 % shapes.size() : (static_cast<size_t>(at - shapes.begin()) + 1) % shapes.size();
    const uint16_t head = static_cast<uint16_t>(shapes[next]);
    if (i < 0) {
        for (Note& n : _notes)
            n._head = head;
    } else {
        GetNote(i)._head = head;
    }
    KeysFromDrumMap(i);
    SetStateBits(kFmtPitch);
}

void SONote::KeysFromDrumMap(int i)
{
    const MasterStaff* staff = GetMasterStaff();
    const Drummap* map = staff && staff->_type == 2 ? staff->_pDrummap.get() : nullptr;
    if (!map)
        return;
    for (int k = 0; k < static_cast<int>(_notes.size()); ++k) {
        if (i >= 0 && k != i)
            continue;
        Note& n = _notes[static_cast<size_t>(k)];
        const int key = map->GetSoundForNote(n._line, n._head & 0xff);
        if (key >= 0)
            n._midiKey = static_cast<uint8_t>(key);
    }
}

int SONote::DeleteHead(int i, int staffFlags)
{
    try {
        GetNote(i);
        RemoveHeadAdditions(i);
        _notes.erase(_notes.begin() + i);
        if (_noteCount > 0)
            --_noteCount;
        if (_noteCount > 0)
            SetStateBits(kFmtPitch | kFmtPitchDone);
        if (MasterStaff* staff = GetMasterStaff())
            staff->SetUpdateFlags(static_cast<unsigned char>(staffFlags));
        return 1;
    } catch (const std::exception&) {
        PassOnOwnBug();
        ErrorBox("Exception bei DeleteNotehead");
        return 0;
    }
}

void SONote::DeleteHeadByRank(int k)
{
    if (_noteCount < 2)
        return;
    const int top = _noteCount - 1;
    const int index = k == 1 ? 0 : k == 2 ? 1 : k == -1 ? top : k == -2 ? top - 1 : -1;
    if (index >= 0)
        DeleteHead(index, 32);
}

void SONote::KeepHeadByRank(int k)
{
    while (_noteCount > 1) {
        if (k == 1 || (k == 2 && _noteCount > 2))
            DeleteHead(_noteCount - 1, 32);
        else if (k == 2)
            DeleteHead(0, 32);
        else if (k == -1 || (k == -2 && _noteCount > 2))
            DeleteHead(0, 32);
        else if (k == -2)
            DeleteHead(_noteCount - 1, 32);
        else
            break;
    }
}

void SONote::ClearHeads()
{
    if (IsSingleLine() && _notes.size() >= 2) {
        _notes.erase(_notes.begin() + 1, _notes.end());
    } else {
        _notes.clear();
        _noteCount = 0;
    }
}

void SONote::CountKeys(int hist[128]) const
{
    const size_t first = static_cast<size_t>(FirstSoundingHead());
    for (size_t i = first; i < _notes.size(); ++i)
        if (_notes[i]._midiKey < 128)
            ++hist[_notes[i]._midiKey];
}

void SONote::RemoveUnusedKeys(const int hist[128])
{
    const size_t first = static_cast<size_t>(FirstSoundingHead());
    for (size_t i = _notes.size(); i-- > first;) {
        const int key = _notes[i]._midiKey;
        if (key < 128 && hist[key] == 0) {
            _notes.erase(_notes.begin() + static_cast<long>(i));
            if (!IsSingleLine() && _noteCount > 0)
                --_noteCount;
        }
    }
}

void SONote::SetPlayStartOffsets(int v)
{
    for (Note& n : _notes)
        n._dta = static_cast<int16_t>(v);
}

void SONote::SetPlayEndOffsets(int v)
{
    for (Note& n : _notes)
        n._dte = static_cast<int16_t>(v);
}

// -- accidentals

void SONote::RaiseAccidentalChange()
{
    if (MasterStaff* staff = GetMasterStaff())
        staff->SetUpdateFlags(MasterStaff::kAlterations);
    SetStateBits(kFmtVertical);
}

void SONote::SetAccidentalAll(int kind)
{
    if (OnPercussionStaff())
        return;
    for (Note& n : _notes)
        n._acc = static_cast<uint8_t>(kind);
    RaiseAccidentalChange();
}

void SONote::SetAccidental(int i, int kind)
{
    GetNote(i)._acc = static_cast<uint8_t>(kind);
    RaiseAccidentalChange();
}

void SONote::ToggleAccidental(int i, int kind)
{
    if (OnPercussionStaff())
        return;
    Note& n = GetNote(i);
    n._acc = static_cast<uint8_t>(n._acc == kind ? 0 : kind);
    RaiseAccidentalChange();
}

void SONote::CycleAccidental(int i)
{
    if (OnPercussionStaff())
        return;
    Note& n = GetNote(i);
    switch (n._acc) {
    case 2: n._acc = 4; break;   // sharp -> flat
    case 4: n._acc = 1; break;   // flat -> natural
    case 1: n._acc = 0; break;   // natural -> none
    case 0: n._acc = 2; break;   // none -> sharp
    default: n._acc = 4; break;
    }
    RaiseAccidentalChange();
}

void SONote::StepAccidental(int i)
{
    Note& n = GetNote(i);
    switch (n._acc) {
    case 2: n._acc = 4; break;
    case 4: n._acc = 1; break;
    case 1: n._acc = 3; break;
    case 3: n._acc = 5; break;
    case 5: n._acc = 2; break;
    default: break;
    }
    RaiseAccidentalChange();
}

void SONote::FlipAccidentals(bool reverse)
{
    if (OnPercussionStaff() || _notes.empty())
        return;
    static constexpr int kOrder[6] = {0, 2, 4, 1, 3, 5};
    int pos = -1;
    for (int k = 0; k < 6; ++k)
        if (kOrder[k] == _notes[0]._acc)
            pos = k;
    // A variant kind (6 to 9) has no place in the cycle: it starts from none.
    if (pos < 0)
        pos = 0;
    const int kind = kOrder[(pos + (reverse ? 5 : 1)) % 6];
    for (Note& n : _notes)
        n._acc = static_cast<uint8_t>(kind);
    RaiseAccidentalChange();
}

void SONote::CycleAccidentalVariant(int i)
{
    Note& n = GetNote(i);
    switch (n._acc) {
    case 2: n._acc = 6; break;
    case 6: n._acc = 7; break;
    case 7: n._acc = 2; break;
    case 4: n._acc = 8; break;
    case 8: n._acc = 9; break;
    case 9: n._acc = 4; break;
    default: break;
    }
}

void SONote::ClearAccidental(int i)
{
    Note& n = GetNote(i);
    n._acc = 0;
    n._accFlags = 0;
    SetStateBits(kFmtVertical);
}

void SONote::ClearAccidentals()
{
    for (Note& n : _notes) {
        n._acc = 0;
        n._accFlags = 0;
    }
    SetStateBits(kFmtVertical);
}

void SONote::ToggleAccidentalParenthesis(int i)
{
    GetNote(i)._accFlags ^= Note::kAccParenthesis;
    SetStateBits(kFmtVertical);
}

void SONote::SetAccidentalsParenthesis(bool on)
{
    for (Note& n : _notes)
        n._accFlags = static_cast<uint8_t>(on ? (n._accFlags | Note::kAccParenthesis)
                                               : (n._accFlags & ~Note::kAccParenthesis));
}

void SONote::SetAccidentalsSmall(bool on)
{
    for (Note& n : _notes)
        n._accFlags = static_cast<uint8_t>(on ? (n._accFlags | Note::kAccSmall) : (n._accFlags & ~Note::kAccSmall));
    SetStateBits(kFmtVertical);
}

void SONote::ToggleSmallAccidental(int i)
{
    if (i < 0) {
        for (Note& n : _notes)
            n._accFlags ^= Note::kAccSmall;
    } else {
        GetNote(i)._accFlags ^= Note::kAccSmall;
    }
    SetStateBits(kFmtVertical);
}

void SONote::SetAccidentalShift(int i, int v)
{
    GetNote(i)._accShift = static_cast<int16_t>(v);
}

void SONote::ClearAccidentalShifts()
{
    for (Note& n : _notes)
        n._accShift = 0;
}

void SONote::AlignAccidentals()
{
    int largest = INT16_MIN;
    bool any = false;
    for (const Note& n : _notes) {
        if (n._acc == 0)
            continue;
        if (n._acc != 3)
            return;
        any = true;
        largest = std::max<int>(largest, n._accX);
    }
    if (!any)
        return;
    for (Note& n : _notes)
        if (n._acc == 3)
            n._accShift = static_cast<int16_t>(largest - n._accX);
}

// -- arpeggio

void SONote::SetArpeggio(int arrow)
{
    _arp.arpflag |= 1;
    _arp.arrow = static_cast<int8_t>(arrow);
    SetStateBits(kFmtPitch);
}

void SONote::RemoveArpeggio()
{
    if (!_arp.HasArpeggio())
        return;
    const uint8_t waves = _arp.arpNWaves;
    _arp = ArpeggioData();
    _arp.arpNWaves = waves;
    SetStateBits(kFmtPitch);
}

void SONote::SetArpeggioX(int x)
{
    _arp.arpPos = static_cast<int16_t>(x);
    SetStateBits(kFmtPitch);
}

void SONote::ResetArpeggioX()
{
    _arp.arpPos = _arp.arpPos0;
    SetStateBits(kFmtPitch);
}

void SONote::MoveArpeggioLeft()
{
    _arp.arpPos = static_cast<int16_t>(_arp.arpPos - Scale(50));
    SetStateBits(kFmtPitch);
}

void SONote::MoveArpeggioRight()
{
    _arp.arpPos = static_cast<int16_t>(_arp.arpPos + Scale(50));
    SetStateBits(kFmtPitch);
}

void SONote::CycleArrow()
{
    _arp.arrow = static_cast<int8_t>(_arp.arrow == 0 ? 1 : _arp.arrow == 1 ? -1 : 0);
    SetStateBits(kFmtPitch);
}

// -- stems

void SONote::UpdateAutoStemDirection()
{
    _fmtflags &= static_cast<uint8_t>(~kFmtAutoStem);
    const MasterStaff* staff = _pVoice ? _pVoice->GetMasterStaff() : nullptr;
    if (OnTabStaff() || (staff && staff->_lines == 1) || _noteCount == 0) {
        _stemUpAuto = 1;
        return;
    }
    const int m = staff ? staff->_middleStep : 4;
    if (_noteCount == 1) {
        _stemUpAuto = GetBottomLine() < m;
        return;
    }
    const int s = GetBottomLine() + GetTopLine();
    if (s < 2 * m) {
        _stemUpAuto = 1;
    } else if (s > 2 * m || _noteCount == 2) {
        _stemUpAuto = 0;
    } else {
        int sum = 0;
        for (int i = 0; i < _noteCount; ++i)
            sum += _notes[static_cast<size_t>(i)]._line;
        _stemUpAuto = sum < 4 * _noteCount;
    }
}

void SONote::ApplyStemRule(int rule)
{
    const uint8_t up = rule == 0 ? 1 : rule == 1 ? 0 : rule == 2 ? _stemUpAuto : !_stemUp;
    if (up != _stemUp) {
        _stemUp = up;
        SetStateBits(kFmtHorizontal);
    }
}

void SONote::UpdateStemDirection()
{
    if (_stemForce == 1 || _stemForce == 2 || !_pVoice)
        return;
    const StemOptions& options = _pVoice->_stemOptions;
    // The position value of a voice: 1 for the first voice of its staff, 2 for the others.
    const int position = _pVoice->GetVoiceIndex() == 0 ? 1 : 2;
    switch (options.mode) {
    case 0: ApplyStemRule(2); break;
    case 1: ApplyStemRule(IsBarStemsUp() ? 0 : IsBarStemsDown() ? 1 : 2); break;
    case 2: ApplyStemRule(position == 1 ? 0 : 1); break;
    case 3: ApplyStemRule(options.direction == 1 ? 0 : options.direction == 2 ? 1 : 2); break;
    default: break;
    }
}

void SONote::SetStemByBeam(int rule)
{
    if (_stemForce == 2)
        return;
    if (_stemForce == 0)
        _stemForce = 1;
    ApplyStemRule(rule);
}

void SONote::ForceStemByBeam()
{
    if (_stemForce == 0)
        _stemForce = 1;
}

void SONote::ReleaseStemFromBeam()
{
    if (_stemForce == 1) {
        _stemForce = 0;
        UpdateStemDirection();
    }
}

void SONote::ResetStemDirection()
{
    bool inBeam;
    if (_stemForce == 1) {
        inBeam = _beamStart;
    } else {
        _stemForce = 0;
        UpdateStemDirection();
        inBeam = _beamMember;
    }
    if (inBeam && _pVoice)
        if (Beam* beam = _pVoice->FindBeam(this)) {
            beam->_userFlags &= static_cast<uint8_t>(~1);
            beam->_pending |= Beam::kRecalc;
            beam->_locSetting = Beam::VOICE;
        }
}

// -- joining

bool SONote::CanJoinWithNext() const
{
    if (!NoteEvent::CanJoinWithNext())
        return false;
    if (_next->IsRest())
        return true;
    const auto* next = dynamic_cast<const SONote*>(_next);
    return next && SamePitches(*next) && _tieStarts > 0;
}

int SONote::JoinWithNext()
{
    NoteValue v;
    if (!CanJoinWithNext() || !CalcJoinedValue(v) || !_pVoice)
        return 0;
    auto* next = dynamic_cast<SONote*>(_next);
    const bool retie = next && next->_tieStarts > 0;
    SetNoteValue(v);
    if (v._nominalValue < 6)
        _beamUser = 0;
    _pVoice->DeleteTiesFrom(this);
    // No marked range of the piece may keep the event that goes.
    _pVoice->ForgetEventInPiece(_next);
    _pVoice->DeleteEvent(_next, 16);
    if (retie && _next)
        _pVoice->TieChords(this, _next);
    return 1;
}

// -- binary record

void SONote::Write(BinaryStream& s)
{
    int32_t kind = kEventChord;
    s.Serialize(kind);
    NoteEvent::SerializeFields(s);
    s.Serialize(_noteCount);
    unsigned char n = static_cast<unsigned char>(_notes.size());
    s.Serialize(n);
    for (Note& note : _notes)
        note.Serialize(s);
    SerializeFields(s);
}

void SONote::Read(BinaryStream& s)
{
    NoteEvent::SerializeFields(s);
    s.Serialize(_noteCount);
    unsigned char n = 0;
    s.Serialize(n);
    _notes.assign(n, Note());
    for (Note& note : _notes)
        note.Serialize(s);
    // Records before version 102 carry no keys: on a drum-map staff the heads take theirs from
    // the map, and their steps from their lines under the clef in force.
    if (!s.Since(102))
        TakeOldDrumHeads();
    SerializeFields(s);
    SetStateBits(kFmtPitch);
}

void SONote::TakeOldDrumHeads()
{
    const MasterStaff* staff = GetMasterStaff();
    const Drummap* map = staff && staff->_type == 2 ? staff->_pDrummap.get() : nullptr;
    if (!map)
        return;
    int clef = GetClef();
    if (_ibar >= 0 && _ibar < staff->NumBars() && _time >= 0)
        clef = staff->GetClefAt(BarTime{_ibar, _time}).Kind();
    const int bottom = Clef(clef == 255 ? 1 : clef).BottomStep();
    for (Note& n : _notes) {
        const int key = map->GetSound(n._line, n._head & 0xff);
        n._midiKey = static_cast<uint8_t>(key < 0 ? 255 : key);
        n._step = static_cast<uint8_t>(n._line + bottom);
    }
}

void SONote::SerializeFields(BinaryStream& s)
{
    s.Serialize(_tieEnds);
    s.Serialize(_tieStarts);
    _arp.Serialize(s);
    s.Serialize(_flag);
}

std::string SONote::Dump() const
{
    std::string out = "\n***** Event->Note *****\n" + NoteEvent::Dump();
    char buf[120];
    auto line = [&](const char* fmt, int v) {
        std::snprintf(buf, sizeof buf, fmt, v);
        out += buf;
    };
    out += "Breite:\n";
    line("  - xLeft  = %d\n", _xLeft);
    line("  - wRight = %d\n", _xRight);
    line("  - wLyrL  = %d\n", _wLyrL);
    line("  - wLyrR  = %d\n", _wLyrR);
    line("  - _stemOffset_   = %d\n", _stemOffset_);
    line("  - _stemOffset    = %d\n", _stemOffset);
    line("  - _stemOffsetR_  = %d\n", _stemOffsetR_);
    out += "Tie:\n";
    line("  - start = %d\n", _tieStarts);
    line("  - end   = %d\n", _tieEnds);
    out += "Flag:\n";
    line("  - _flag = %d\n", _flag);
    out += "Drums:\n";
    line("  - _singleLine = %d\n", _drumFlags & 1);
    if (_arp.HasArpeggio()) {
        out += "Arpeggio:\n";
        line("  - arpflag    = %d\n", _arp.arpflag);
        line("  - arpPos     = %d\n", _arp.arpPos);
        line("  - arpUserpos = %d\n", _arp.arpPos - _arp.arpPos0);
        line("  - arpYTop     = %d\n", _arp.arpYTop);
        line("  - arpYBot     = %d\n", _arp.arpYBot);
        line("  - arpNWaves   = %d\n", _arp.arpNWaves);
    }
    out += "Lyrics:\n";
    if (const Syllable* first = GetSyllable(0))
        out += "  " + first->ToText() + "\n";
    else
        out += "keine Lyrics\n";
    if (IsSingleLine())
        out += " SingleLine-Note\n";
    out += DumpHeads();
    out += "\n";
    return out;
}

std::string SONote::DumpHeads() const
{
    const MasterStaff* staff = GetMasterStaff();
    const int type = staff ? staff->_type : 0;
    if (type == 0) {
        std::string out = Note::DumpHeader();
        for (const Note& n : _notes)
            out += n.Dump();
        return out;
    }
    static const char* const kHeaders[] = {"", "Nr.  Pitch DStep Step Vel. Soundname\n",
                                           "Nr.  Pitch DStep/Alt Step Vel. Soundname\n", "Nr.  String  Fret   Pitch\n"};
    std::string out = type >= 1 && type <= 3 ? kHeaders[type] : "";
    const Drummap* map = staff->_pDrummap.get();
    char buf[160];
    int number = 0;
    for (size_t i = static_cast<size_t>(FirstSoundingHead()); i < _notes.size(); ++i) {
        const Note& n = _notes[i];
        ++number;
        const int key = n._midiKey == 255 ? -1 : n._midiKey;
        if (type == 1) {
            std::snprintf(buf, sizeof buf, " %d : %3d %3d %3d %3d %s\n", number, key, n._step, n._line, n._vel,
                          DrumSoundName(key).c_str());
        } else if (type == 2) {
            const int sound = map ? map->GetSound(n._line, n._head & 0xff) : -1;
            std::snprintf(buf, sizeof buf, " %d : c=%2d d=%2d a=%d s=%2d v=%3d   %s\n", number, sound, n._step,
                          n._alter, n._line, n._vel, DrumSoundName(sound).c_str());
        } else if (type == 3) {
            std::snprintf(buf, sizeof buf, " %d : %2d   %2d  %3d \n", number, n._string, n._fret, key);
        } else {
            continue;
        }
        out += buf;
    }
    return out;
}

// Dot rows, with lines counted upwards (odd lines are spaces):
// - tablature: one row per head beside its string, above it with the stem up;
// - stem down in a voice after the first: from the lowest head up, each head's
//   space (the line itself when odd, else the space below), a taken row moving up by 2;
// - otherwise from the highest head down, each head's space (the line itself or
//   the space above), a taken row moving down by 2 unless that leaves the head,
//   when the head shares the row above.
// A chord has as many rows as it needs; nothing limits their number.
void SONote::PlaceDots()
{
    _dotLines.clear();
    if (_noteValue._augmentation == 0 || _noteCount == 0) {
        _dotCount = 0;
        return;
    }
    const Voice* voice = GetVoice();
    const auto push = [&](int row) { _dotLines.push_back(static_cast<int8_t>(row)); };
    if (voice && voice->IsOnTabStaff()) {
        for (int i = 0; i < _noteCount; ++i) {
            const int string = _notes[static_cast<size_t>(i)]._string;
            push(_stemUp ? 2 * string + 1 : 2 * string - 1);
        }
    } else if (!_stemUp && voice && voice->GetVoiceIndex() > 0) {
        for (int i = 0; i < _noteCount; ++i) {
            const int line = _notes[static_cast<size_t>(i)]._line;
            int row = (line & 1) ? line : line - 1;
            if (!_dotLines.empty() && row <= _dotLines.back())
                row = _dotLines.back() + 2;
            push(row);
        }
    } else {
        for (int i = _noteCount - 1; i >= 0; --i) {
            const int line = _notes[static_cast<size_t>(i)]._line;
            int row = (line & 1) ? line : line + 1;
            if (!_dotLines.empty() && row >= _dotLines.back()) {
                row = _dotLines.back() - 2;
                if (row < line - 1)
                    continue;   // shares the row above
            }
            push(row);
        }
    }
    _dotCount = static_cast<uint8_t>(std::min<size_t>(_dotLines.size(), 255));
}
