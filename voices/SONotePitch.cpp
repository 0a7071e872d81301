// SONotePitch.cpp: keeping a chord's written places and sounding keys consistent: chromatic
// transposition, diatonic step shifts, respelling, the single percussion line, drum maps and
// tablature strings and frets.
//
// Tablature: strings are numbered from the lowest (0); a head's key is the open string's key
// plus the fret, less the staff's transposition and playback shift. Choosing strings goes from
// the highest head down, each head taking the string with the smallest fret among those below
// the string of the head above it.
#include "voices/SONote.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "voices/AccidentalChoices.h"
#include "voices/NoteSpelling.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

void ReportWrongPitch()
{
    ReportProblem("%s", _7_("Wrong pitch", "Note zu tief oder zu hoch.", "Verkeerde toonhoogte",
                            "Forkert toneh\xf8jde", "Fel tonh\xf6jd", "", "Chybn\xe1 v\xfd\xb9ka"));
}

void MarkMidiOutdated(const SONote& chord)
{
    if (chord._pVoice)
        if (Piece* piece = chord._pVoice->GetPiece())
            piece->_midiTracksValid = false;
}

void SetStaffFlags(const SONote& chord, unsigned char bits)
{
    if (MasterStaff* staff = chord.GetMasterStaff())
        staff->SetUpdateFlags(bits);
}

// Semitones between written and played keys on a tablature staff.
int TabOffset(const MasterStaff& staff)
{
    return staff._transposition.GetChromaticStep() + static_cast<signed char>(staff._midi.shift);
}

// The event's clef taken from its staff when it has one.
void TakeStaffClef(SONote& chord)
{
    if (const MasterStaff* staff = chord.GetMasterStaff())
        if (chord._ibar >= 0 && chord._time >= 0)
            chord.SetClef(staff->GetClefAt(BarTime{chord._ibar, chord._time}).Kind());
}

void Spell(Note& n, const SONote& chord, const AlterationTable& table)
{
    const SpelledKey s = FindNote(n._midiKey, table);
    n._step = static_cast<uint8_t>(s.step);
    n._alter = static_cast<int8_t>(s.alteration);
    n._acc = static_cast<uint8_t>(s.showAccidental ? AccidentalFromAlteration(s.alteration) : 0);
    n._line = static_cast<int8_t>(LineOfStep(chord, s.step));
}

} // namespace

void SONote::Transpose(int n)
{
    const MasterStaff* staff = GetMasterStaff();
    if (OnPercussionStaff())
        return;
    if (OnTabStaff() && staff) {
        const auto& tuning = staff->_tuning;
        for (Note& head : _notes) {
            const int k = std::clamp(head._midiKey + n, 0, 127);
            if (head._fret + n >= 0) {
                head._fret = static_cast<int8_t>(head._fret + n);
                head._midiKey = static_cast<uint8_t>(k);
            } else if (head._string >= 1 && head._string - 1 < static_cast<int>(tuning.size())
                       && k - tuning[static_cast<size_t>(head._string - 1)] >= 0) {
                --head._string;
                head._fret = static_cast<int8_t>(k - tuning[static_cast<size_t>(head._string)]);
                head._midiKey = static_cast<uint8_t>(k);
            }
        }
        SetStateBits(kFmtPitch);
        MarkMidiOutdated(*this);
        return;
    }
    for (const Note& head : _notes)
        if (head._midiKey + n < 10 || head._midiKey + n > 115) {
            ReportWrongPitch();
            return;
        }
    AlterationTable table;
    GetAlterationsAt(*this, table);
    for (Note& head : _notes) {
        head._midiKey = static_cast<uint8_t>(head._midiKey + n);
        Spell(head, *this, table);
    }
    Event::Transpose(n);
    SetStateBits(kFmtPitch);
    SetStaffFlags(*this, MasterStaff::kAccidentals);
    MarkMidiOutdated(*this);
}

void SONote::ShiftSteps(int n)
{
    const MasterStaff* staff = GetMasterStaff();
    if (OnPercussionStaff())
        return;
    if (OnTabStaff() && staff) {
        const auto& tuning = staff->_tuning;
        for (Note& head : _notes) {
            const int s = head._string + n;
            if (s < 0 || s >= static_cast<int>(tuning.size()) || head._midiKey < tuning[static_cast<size_t>(s)])
                continue;
            head._string = static_cast<int8_t>(s);
            head._fret = static_cast<int8_t>(head._midiKey - tuning[static_cast<size_t>(s)]);
        }
        return;
    }
    for (const Note& head : _notes)
        if (head._step + n < 0 || head._step + n > 69) {
            ReportWrongPitch();
            return;
        }
    for (Note& head : _notes)
        head.MoveSteps(n);
    SetStateBits(kFmtPitch);
    SetStaffFlags(*this, MasterStaff::kAlterations);
    MarkMidiOutdated(*this);
}

void SONote::ChangeStaff(int fromStaff)
{
    const Voice* voice = _pVoice;
    const int staffCount = voice && voice->_masterStaves ? static_cast<int>(voice->_masterStaves->size()) : 0;
    const int target = voice ? voice->GetStaffIndex() + _extern : 0;
    if (target < 0 || target >= staffCount)
        _extern = 0;
    if (!voice || fromStaff < 0 || fromStaff >= staffCount)
        return;
    MasterStaff* to = GetMasterStaff();
    MasterStaff* from = (*voice->_masterStaves)[static_cast<size_t>(fromStaff)];
    if (!to || !from || MasterStaff::SameTransposition(to->_transposition, from->_transposition))
        return;
    // Both staves' key differences follow their intervals before the difference is taken.
    to->SetTranspositionRaw(to->_transposition);
    from->SetTranspositionRaw(from->_transposition);
    // Written = sounding less the staff's transposition: the chord keeps its sound.
    SetAlterations(Interval::Difference(from->_transposition, to->_transposition));
}

void SONote::UpdatePitches()
{
    if (IsSingleLine()) {
        _drumFlags &= static_cast<uint8_t>(~1);
        if (_notes.size() > 1)
            _notes.erase(_notes.begin());
    }
    _noteCount = static_cast<uint8_t>(_notes.size());
    SetStateBits(kFmtPitch);
    TakeStaffClef(*this);
    for (Note& head : _notes) {
        const int k = head._midiKey > 128 ? 36 : head._midiKey;
        head.SetFromMidiKey(k);
        head.CalcMidiKey();
        head._acc = static_cast<uint8_t>(head._alter == 0 ? 0 : AccidentalFromAlteration(head._alter));
        head._line = static_cast<int8_t>(LineOfStep(*this, head._step));
        head._string = -1;
        head._fret = -1;
    }
}

void SONote::SetSingleLine()
{
    if (IsSingleLine()) {
        _noteCount = 1;
    } else {
        Note display(0, 0);
        if (!_notes.empty()) {
            display._head = _notes.front()._head;
            display._dta = _notes.front()._dta;
            display._dte = _notes.front()._dte;
            display._midiKey = _notes.front()._midiKey;
        }
        _notes.insert(_notes.begin(), display);
        _noteCount = 1;
        SetStateBits(kFmtPitch);
        _drumFlags |= 1;
    }
    PlaceOnSingleLine();
}

void SONote::PlaceOnSingleLine()
{
    if (_notes.empty())
        return;
    const MasterStaff* staff = GetMasterStaff();
    const int voices = staff ? staff->NumVoices() : 1;
    const bool firstVoice = !_pVoice || !staff || staff->_voices.empty() || staff->_voices.front() == _pVoice;
    if (voices <= 1) {
        if (firstVoice)
            _notes.front()._line = 0;
    } else {
        _notes.front()._line = static_cast<int8_t>(firstVoice ? 1 : -1);
    }
}

void SONote::ApplyDrumMap()
{
    if (IsSingleLine()) {
        _drumFlags &= static_cast<uint8_t>(~1);
        if (_notes.size() >= 2)
            _notes.erase(_notes.begin());
    }
    _noteCount = static_cast<uint8_t>(_notes.size());
    const MasterStaff* staff = GetMasterStaff();
    const Drummap* map = staff ? staff->_pDrummap.get() : nullptr;
    for (Note& head : _notes) {
        const DrumPlacement p = map ? map->GetPlacement(head._midiKey) : DrumPlacement();
        head._acc = 0;
        if (p.slot == 255) {
            head._line = -5;
            head._alter = 0;
            head._head = 6;
            continue;
        }
        const int key = head._midiKey;
        head.SetFromMidiKey(key);
        head._line = p.step;
        const int kind = Drummap::HeadKindOfSlot(p.slot);
        head._head = static_cast<uint16_t>(kind < 0 ? 0 : kind);
    }
    SortHeads();
    SetStateBits(kFmtLayoutMask);
}

void SONote::RespellEnharmonic(int index, int pitchClass)
{
    if (IsSingleLine() || OnTabStaff() || (_pVoice && _pVoice->IsOnDrumMapStaff()))
        return;
    Key key(0);
    if (_pVoice && _ibar >= 0 && _ibar < _pVoice->GetBarCount())
        if (const StaffBar* sb = _pVoice->GetStaffBar(_ibar))
            key = sb->GetKey();
    static constexpr int kNatural[7] = {0, 2, 4, 5, 7, 9, 11};
    auto keyOf = [](int step) { return (step / 7) * 12 + kNatural[step % 7]; };
    for (int i = 0; i < static_cast<int>(_notes.size()); ++i) {
        if (index != -1 && i != index)
            continue;
        Note& head = _notes[static_cast<size_t>(i)];
        if (pitchClass >= 0 && head._midiKey % 12 != pitchClass)
            continue;
        const int k = head._midiKey;
        const int below = head._step - 1;
        const int above = head._step + 1;
        if (below < 0)
            continue;
        const int altBelow = k - keyOf(below);
        const int altAbove = k - keyOf(above);
        bool takeAbove;
        if (std::abs(altAbove) != std::abs(altBelow))
            takeAbove = std::abs(altAbove) < std::abs(altBelow);
        else
            takeAbove = (altAbove > 0 && key.Value() > 0) || (altAbove < 0 && key.Value() < 0);
        const int step = takeAbove ? above : below;
        const int alter = takeAbove ? altAbove : altBelow;
        if (alter < -2 || alter > 2)
            continue;
        head._line = static_cast<int8_t>(head._line + (step - head._step));
        head._step = static_cast<uint8_t>(step);
        head._alter = static_cast<int8_t>(alter);
        head.CalcMidiKey();
        if (head._acc != 0 || alter != 0)
            head._acc = static_cast<uint8_t>(AccidentalFromAlteration(alter));
        if (Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr)
            piece->SetPreferredSpelling(k % 12, Pitch(step, alter));
    }
    SetStateBits(kFmtPitch | kFmtHorizontal);
    // The signs of the whole bar follow the new spelling: a later head of the same step may
    // now need one, or lose it.
    if (MasterStaff* staff = GetMasterStaff()) {
        staff->SetUpdateFlags(MasterStaff::kStaffSteps);
        staff->SetUpdateFlags(MasterStaff::kAccidentals);
        if (_ibar >= 0 && _ibar < staff->NumBars())
            staff->SetAccidentalsByContext(_ibar);
        staff->ProcessUpdates();
    }
}

void SONote::RespellFromKeys()
{
    const MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return;
    if (staff->IsTablature()) {
        TakeStaffClef(*this);
        AlterationTable table;
        GetAlterationsAt(*this, table);
        for (Note& head : _notes) {
            Spell(head, *this, table);
            head._string = -1;
            head._fret = -1;
        }
        SetStateBits(kFmtPitch);
    } else if (staff->_pDrummap) {
        for (Note& head : _notes) {
            const int key = staff->_pDrummap->GetSoundForNote(head._line, head._head);
            if (key > 0)
                head.SetFromMidiKey(key);
            head._head = 0;
            head.CalcMidiKey();
        }
        SetStateBits(kFmtPitch);
    }
}

void SONote::KeysFromTab()
{
    const MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return;
    const int offset = TabOffset(*staff);
    for (auto it = _notes.rbegin(); it != _notes.rend(); ++it) {
        // A string beyond the tuning is damaged staff data: at() reports it.
        const int open = staff->_tuning.at(static_cast<size_t>(it->_string));
        it->_midiKey = static_cast<uint8_t>(std::clamp(open + it->_fret - offset, 0, 127));
    }
}

void SONote::ConvertToTablature()
{
    const MasterStaff* staff = GetMasterStaff();
    if (!staff || IsSingleLine())
        return;
    const auto& tuning = staff->_tuning;
    const int strings = static_cast<int>(tuning.size());
    const int offset = TabOffset(*staff);
    if (static_cast<int>(_notes.size()) > strings) {
        ReportProblem("%s", _7_("Too much simultanous notes, some will be omitted.",
                                "Zu viele gleichzeitige Noten. Einige werden weggelassen.", "", "", "", "", ""));
        while (static_cast<int>(_notes.size()) > strings && !_notes.empty())
            DeleteHead(0, MasterStaff::kAlterations);
    }
    // Highest head first, by sounding key.
    std::stable_sort(_notes.begin(), _notes.end(), [](const Note& a, const Note& b) { return a._line < b._line; });
    int top = strings - 1;
    for (auto it = _notes.rbegin(); it != _notes.rend(); ++it) {
        const int p = it->_midiKey + offset;
        int best = -1;
        for (int j = top; j >= 0; --j) {
            const int fret = p - tuning[static_cast<size_t>(j)];
            if (fret < 0)
                continue;
            if (best < 0 || fret < p - tuning[static_cast<size_t>(best)])
                best = j;
        }
        if (best < 0) {
            it->_string = 0;
            it->_fret = -1;
            ReportProblem("%s", _7_("Problems occurred while changing to tablature.",
                                    "Problem bei Erzeugung der Tabulatur.", "", "", "", "", ""));
            continue;
        }
        it->_string = static_cast<int8_t>(best);
        it->_fret = static_cast<int8_t>(p - tuning[static_cast<size_t>(best)]);
        top = best - 1;
    }
    _noteCount = static_cast<uint8_t>(_notes.size());
    SetStateBits(kFmtPitch);
}

int SONote::FindOrnamentSymbol() const
{
    for (const EventAddition* a : _additions) {
        // Music symbols, and trill waves: a trill with its wavy line plays as the trill does.
        if (!dynamic_cast<const EventSymbol*>(a))
            continue;
        const auto* m = dynamic_cast<const MusicSymbol*>(a->GetSymbol());
        if (m && m->GetId() >= 0 && m->GetId() < kMusicSymbolCount && GetMusicSymbolInfo(m->GetId()).category == 1)
            return m->GetId();
    }
    return -1;
}
