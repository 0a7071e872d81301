// VoiceRecording.cpp: recorded and step-entered MIDI keys become events of the voice.
//
// A recorded group keeps its exact played timing as per-head offsets from the nominal
// start and end; step entry appends the held keys at the end of the voice and splits a
// value that crosses the barline into tied parts when the next bar is still empty.
#include "voices/Voice.h"

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/AlterationTable.h"
#include "document/Clef.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/AccidentalChoices.h"
#include "voices/BarRest.h"
#include "voices/EventData.h"
#include "voices/NoteSpelling.h"
#include "voices/RecordedGroup.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"

#include <algorithm>

namespace {

bool IsPercussionType(int type)
{
    return type == 1 || type == 2;
}

}  // namespace

namespace {

// Gives `e` the staff's clef and octave shift at its position.
void TakeClefAndOttava(Voice& voice, Event* e)
{
    const MasterStaff* staff = voice.GetMasterStaff();
    if (!staff)
        return;
    e->SetClef(staff->GetClefAt(BarTime{e->_ibar, e->_time}).Kind());
    e->SetOttava(voice.GetOttavaShiftAt(e->_ibar, e->_time));
}

// A rest filling its bar, centred; with `length` above 0 its value shows the
// beats of that many ticks.
Event* NewBarRest(Voice& voice, EventData& data, int length)
{
    int beats = 1, nominal = NVWhole;
    if (length > 0 && CountBeatsNoThrow(length, beats, nominal)) {
        data.noteValue = NoteValue(nominal, 0, 1, 1);
        data.numBeats = static_cast<int16_t>(beats);
    }
    data.display |= kBarCentered;
    return new BarRest(&voice, data);
}

void MarkStaffBar(Voice& voice, int bar)
{
    if (MasterStaff* staff = voice.GetMasterStaff())
        if (bar < staff->NumBars())
            if (StaffBar* sb = staff->GetStaffBar(bar))
                sb->SetUpdateFlags(32);
}

}  // namespace

SONote* Voice::MakeChordFromKeys(const std::vector<int>& keys, int bar, int time, const Note* templ)
{
    MasterStaff* staff = GetMasterStaff();
    const int type = GetStaffType();
    // The alterations in force where the chord goes: the key, then the accidentals written
    // before it in the bar by every voice of the staff.
    AlterationTable table;
    if (staff && bar >= 0 && bar < staff->NumBars())
        table = staff->GetAlterationsAt(bar, time).table;
    else if (const MasterBar* mb = GetMasterBar(bar))
        table.ResetToKey(mb->_key);
    const int clef = staff ? staff->GetClefAt(BarTime{bar, time}).Kind() : 1;
    const int ottava = GetOttavaShiftAt(bar, time);
    auto* chord = new SONote(this);
    for (int key : keys) {
        Note n;
        if (IsPercussionType(type)) {
            n.SetMidiKey(key);
            n._line = 4;
            if (type == 2 && staff && staff->_pDrummap) {
                const DrumPlacement p = staff->_pDrummap->GetPlacement(key);
                if (p.slot != 255)
                    n._line = p.step;
            }
        } else {
            n.SetFromMidiKey(key);
            const SpelledKey spelled = FindNote(key, table);
            n._step = static_cast<uint8_t>(spelled.step);
            n._alter = static_cast<int8_t>(spelled.alteration);
            n._line = static_cast<int8_t>(n._step - Clef(clef).BottomStep() - 7 * ottava);
            if (spelled.showAccidental)
                n._acc = static_cast<uint8_t>(AccidentalFromAlteration(n._alter));
            if (templ)
                n._head = templ->_head;
        }
        chord->AddHead(n);
    }
    return chord;
}

void Voice::InsertRecordedEvent(const RecordedGroup& group, Event* next)
{
    const int bar = group.bar;
    if (bar < 0 || bar >= GetBarCount())
        return;
    MasterStaff* staff = GetMasterStaff();
    const int type = GetStaffType();
    const int filled = GetBarRecord(bar)._totalTicks;
    int transposition = 0;
    if (staff && !staff->_transpositionSuspended)
        transposition = staff->_transposition.GetChromaticStep();

    std::vector<RecordedNote> notes = group.notes;
    if (type == 2 && staff && staff->_pDrummap)
        notes.erase(std::remove_if(notes.begin(), notes.end(),
                                   [&](const RecordedNote& n) {
                                       return staff->_pDrummap->GetPlacement(n.key).slot == 255;
                                   }),
                    notes.end());

    Event* e = nullptr;
    if (!notes.empty()) {
        std::vector<int> keys;
        for (const RecordedNote& n : notes)
            keys.push_back(n.key - transposition);
        SONote* chord = MakeChordFromKeys(keys, bar, filled, nullptr);
        for (const RecordedNote& n : notes) {
            Note* h = nullptr;
            for (Note& candidate : chord->_notes)
                if (candidate.GetMidiKey() == n.key - transposition)
                    h = &candidate;
            if (!h)
                continue;
            h->_vel = n.velocity;
            h->_dta = static_cast<int16_t>(n.start - group.start);
            h->_dte = static_cast<int16_t>((n.start + n.length) - (group.start + group.length));
            if (group.tied) {
                h->_flags |= Note::kTieEnd;
                h->_acc = 0;
            }
        }
        chord->SetNoteValue(group.value, 1);
        size_t lines = group.lyricLines.size();
        while (lines > 0 && group.lyricLines[lines - 1].empty())
            --lines;
        for (size_t i = 0; i < lines; ++i)
            chord->SetLyricText(PathText(group.lyricLines[i]), static_cast<int>(i));
        e = chord;
    } else {
        const int barLength = GetBarLength(bar);
        EventData data;
        data.noteValue = group.value;
        if (group.wholeBarRest || (filled == 0 && group.value.GetTicks() == barLength)) {
            e = NewBarRest(*this, data, group.wholeBarRest ? group.length : barLength);
        } else {
            e = new SORest(this, data);
        }
    }
    e->_time = filled;
    InsertEvent(bar, e, next);
    if (group.tied && e->_prev)
        TieChords(e->_prev, e);
    CalcEventtimesForBar(bar);
    SetUpdateFlagsForBar(2, bar);
    if (!IsPercussionType(type)) {
        MarkStaffBar(*this, bar);
        TakeClefAndOttava(*this, e);
    }
    SetUpdateFlags(12);
}

StepEntryResult Voice::AppendStepEntry(const std::vector<int>& keysIn, const NoteValue& value, int& bar, Event*& out,
                                       const Event* templ, bool tie)
{
    out = nullptr;
    if (bar < 0)
        return {};
    int freeTicks = 0;
    for (; bar < GetBarCount(); ++bar) {
        freeTicks = GetBarLength(bar) - GetBarRecord(bar)._totalTicks;
        if (freeTicks > 0)
            break;
    }
    if (bar >= GetBarCount())
        return {};
    const bool firstEmpty = GetBarRecord(bar)._first == nullptr;
    const int length = value.GetTicks();

    std::vector<NoteValue> parts;
    bool split = false;
    // A whole rest in an empty bar stands for the bar, whatever its length.
    const bool barRest = keysIn.empty() && firstEmpty && value._nominalValue == NVWhole && value._augmentation == 0;
    if (freeTicks >= length || barRest) {
        parts.push_back(value);
    } else if (bar == GetBarCount() - 1) {
        return {};
    } else if (GetBarRecord(bar + 1)._first) {
        parts.push_back(value);   // it overfills the bar
    } else {
        parts = Ticks2NoteValue(freeTicks);
        const std::vector<NoteValue> rest = Ticks2NoteValue(length - freeTicks);
        parts.insert(parts.end(), rest.begin(), rest.end());
        split = parts.size() > 1;
        if (parts.empty())
            return {};
    }

    const MasterStaff* staff = GetMasterStaff();
    const int type = GetStaffType();
    int transposition = 0;
    if (staff && !staff->_transpositionSuspended)
        transposition = staff->_transposition.GetChromaticStep();
    std::vector<int> keys = keysIn;
    for (int& k : keys)
        k -= transposition;
    const Note* shape = nullptr;
    if (const auto* t = dynamic_cast<const SONote*>(templ); t && t->GetNoteCount() > 0)
        shape = &t->GetNote(0);

    Event* previous = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        const int filled = GetBarRecord(bar)._totalTicks;
        Event* e = nullptr;
        if (!keys.empty()) {
            SONote* chord = MakeChordFromKeys(keys, bar, filled, shape);
            chord->SetNoteValue(parts[i], 1);
            e = chord;
        } else {
            EventData data;
            data.noteValue = parts[i];
            const int barLength = GetBarLength(bar);
            if (!split && !GetBarRecord(bar)._first
                && (parts[i].GetTicks() == barLength || (parts[i]._nominalValue == NVWhole && parts[i]._augmentation == 0))) {
                e = NewBarRest(*this, data, parts[i].GetTicks() != barLength ? barLength : 0);
            } else {
                e = new SORest(this, data);
            }
        }
        if (templ)
            e->SetNoteSize(templ->_noteSize);
        InsertEvent(bar, e, nullptr);
        if (i == 0) {
            if (tie && e->_prev)
                TieChords(e->_prev, e);
        } else if (previous) {
            TieChords(previous, e);
        }
        if (!IsPercussionType(type))
            TakeClefAndOttava(*this, e);
        previous = e;
        out = e;
        if (split && GetBarRecord(bar)._totalTicks >= GetBarLength(bar)) {
            CalcEventtimesForBar(bar);
            SetUpdateFlagsForBar(2, bar);
            if (i + 1 < parts.size() && bar + 1 < GetBarCount())
                ++bar;
        }
    }
    CalcEventtimesForBar(bar);
    SetUpdateFlagsForBar(2, bar);
    if (!IsPercussionType(type))
        MarkStaffBar(*this, bar);
    SetUpdateFlags(12);
    return {1, static_cast<uint8_t>(firstEmpty ? 1 : 0)};
}
