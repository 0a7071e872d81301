// VoiceTranspose.cpp: moving the pitches of one bar of a voice: heads by an interval or by octaves,
// and the chord symbols and grids of its events with them.
#include "voices/Voice.h"

#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Pitch.h"
#include "document/MasterStaff.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/SONote.h"

namespace {

// Note records hold alterations of at most two semitones.
constexpr int kMaxAlteration = 2;
// Diatonic steps a head may stand on.
constexpr int kLowestStep = 0;
constexpr int kHighestStep = 69;

// The events of one bar of the voice, in chain order.
template <class F>
void ForEachEventOfBar(Voice& voice, int bar, F f)
{
    const BarRecord& record = voice.GetBarRecord(bar);
    Event* e = record._first;
    for (int n = 0; e && n < record._count; ++n) {
        Event* next = e->_next;
        f(*e);
        e = next;
    }
}

} // namespace

void SONote::SetAlterations(const Interval& interval)
{
    for (int i = 0; i < GetNoteCount(); ++i) {
        Note& note = GetNote(i);
        Pitch p(note._step, note._alter);
        p.Transpose(interval);
        if (p.Alteration() > kMaxAlteration || p.Alteration() < -kMaxAlteration)
            p.Simplify();
        const int moved = p.Step() - note._step;
        note._line = static_cast<int8_t>(note._line + moved);
        note._step = static_cast<uint8_t>(p.Step());
        note._alter = static_cast<int8_t>(p.Alteration());
        note._state |= 1;
        if (note._acc != 0)
            note.SetAccidentalFromAlteration();
        note.CalcMidiKey();
    }
    _fmtflags |= kFmtPitch | kFmtAutoStem;
}

void Event::TransposeChordsAndGrids(const Interval& interval)
{
    for (EventAddition* a : _additions) {
        if (auto* chord = dynamic_cast<EventChord*>(a)) {
            chord->Symbol()._chord.Transpose(interval);
            chord->Symbol().UpdateFormat();
        } else if (auto* grid = dynamic_cast<EventGrid*>(a)) {
            ChordBase moved = grid->Symbol().GetChord();
            moved.Transpose(interval);
            grid->Symbol().SetFromChord(moved);
        }
    }
}

void Voice::TransposeBar(int bar, const Interval& interval)
{
    if (bar < 0 || bar >= GetBarCount())
        return;
    MasterStaff* staff = GetMasterStaff();
    Interval forHeads = interval;
    if (staff)
        staff->AdjustIntervalForKey(bar, forHeads);
    if (!staff || staff->HasKeyClef()) {
        ForEachEventOfBar(*this, bar, [&](Event& e) {
            if (auto* chord = dynamic_cast<SONote*>(&e)) {
                chord->SetAlterations(forHeads);
                InvalidateBeamOf(chord);
            }
        });
    }
    // Chord names move to the same pitch class whatever the direction.
    const Interval forChords = interval.IsUpward() ? interval : interval.GetComplement();
    ForEachEventOfBar(*this, bar, [&](Event& e) { e.TransposeChordsAndGrids(forChords); });
    SetUpdateFlags(12);
}

void Voice::ShiftOctaveInBar(int bar, int octaves)
{
    if (bar < 0 || bar >= GetBarCount() || octaves == 0)
        return;
    const MasterStaff* staff = GetMasterStaff();
    if (staff && !staff->HasKeyClef())
        return;
    const int n = 7 * octaves;
    SetUpdateFlags(12);
    ForEachEventOfBar(*this, bar, [&](Event& e) {
        auto* chord = dynamic_cast<SONote*>(&e);
        if (!chord)
            return;
        // A chord that would leave the steps a head can stand on stays where it is.
        for (int i = 0; i < chord->GetNoteCount(); ++i) {
            const int step = chord->GetNote(i)._step + n;
            if (step < kLowestStep || step > kHighestStep)
                return;
        }
        for (int i = 0; i < chord->GetNoteCount(); ++i) {
            chord->GetNote(i).MoveSteps(n);
            chord->GetNote(i).CalcMidiKey();
        }
        chord->_fmtflags |= kFmtPitch | kFmtAutoStem;
        InvalidateBeamOf(chord);
    });
}
