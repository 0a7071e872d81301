// StaffTransposition.cpp: a transposing staff: its interval, the key difference, the display-pitch suspension and the rewriting of its notes.
#include "document/MasterStaff.h"

#include "core/MusicTerms/KeyIntervalTable.h"
#include "core/MusicTerms/Pitch.h"
#include "core/text/BoundedFormat.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

namespace {

const Interval kUnison(0, 0, 1);

bool IsNonZero(const Interval& i)
{
    return i.Steps() != 0 || i.Alteration() != 0;
}

// Moves every note head of the voice's bar by the interval: the spelling, the
// staff line by the steps moved, and the key number.
void TransposeNotesOfBar(Voice& voice, int bar, const Interval& interval)
{
    if (bar < 0 || bar >= voice.GetBarCount())
        return;
    const BarRecord& record = voice.GetBarRecord(bar);
    // Chord symbols and grids name the same pitch class whichever way the notes move.
    const Interval forChords = interval.IsUpward() ? interval : interval.GetComplement();
    Event* e = record._first;
    for (int n = 0; e && n < record._count; ++n, e = e->_next) {
        e->TransposeChordsAndGrids(forChords);
        auto* chord = dynamic_cast<SONote*>(e);
        if (!chord)
            continue;
        for (int i = 0; i < chord->GetNoteCount(); ++i) {
            Note& note = chord->GetNote(i);
            Pitch p(note._step, note._alter);
            const Pitch moved = p.Add(interval);
            const int steps = moved.Step() - p.Step();
            note._line = static_cast<int8_t>(note._line + steps);
            note._step = static_cast<uint8_t>(moved.Step());
            // The written sign follows the new spelling; a note without one stays without.
            const bool signed_ = note._acc != 0 || note._alter != 0 || moved.Alteration() != 0;
            note._alter = static_cast<int8_t>(moved.Alteration());
            if (signed_)
                note.SetAccidentalFromAlteration();
            note.CalcMidiKey();
        }
        chord->_fmtflags |= kFmtPitch | kFmtHorizontal;
    }
}

} // namespace

bool MasterStaff::SameTransposition(const Interval& a, const Interval& b)
{
    if (a.Steps() != b.Steps())
        return false;
    if (a.Alteration() == b.Alteration() && a.Direction() == b.Direction())
        return true;
    return a.Steps() == 0 && a.Alteration() == -b.Alteration() && a.Direction() == -b.Direction();
}

void MasterStaff::SetTransposition(const Interval& interval)
{
    if (_transpositionSuspended)
        _savedTransposition = interval;
    else
        ApplyTransposition(interval, false);
}

void MasterStaff::SetTranspositionKeepWritten(const Interval& interval)
{
    if (_transpositionSuspended)
        _savedTransposition = interval;
    else
        ApplyTransposition(interval, true);
}

void MasterStaff::ApplyTransposition(const Interval& interval, bool keepWritten)
{
    if (SameTransposition(interval, _transposition))
        return;
    const Interval old = _transposition;
    SetTranspositionRaw(interval);
    if (keepWritten) {
        MarkBarsForRedraw();
        SetUpdateFlags(kAlterations);
    } else {
        RetransposeVoices(old);
        MarkBarsForRedraw();
    }
    for (Voice* v : _voices)
        v->SetUpdateFlags(12);
}

void MasterStaff::RetransposeVoices(const Interval& old)
{
    const bool oldMoves = old.GetChromaticStep() != 0 || old.Steps() != 0;
    const Interval toWritten = _transposition.Reversed();
    for (Voice* v : _voices) {
        for (int b = 0; b < v->GetBarCount(); ++b) {
            if (oldMoves)
                TransposeNotesOfBar(*v, b, old);
            TransposeNotesOfBar(*v, b, toWritten);
        }
    }
}

void MasterStaff::SetTranspositionSuspended(bool on)
{
    if (on == _transpositionSuspended)
        return;
    if (on) {
        _transpositionSuspended = true;
        if (IsNonZero(_transposition)) {
            _savedTransposition = _transposition;
            ApplyTransposition(kUnison, false);
        }
    } else {
        if (IsNonZero(_savedTransposition)) {
            // Applied while still suspended would only be stored again.
            _transpositionSuspended = false;
            ApplyTransposition(_savedTransposition, false);
            _savedTransposition = kUnison;
        }
        _transpositionSuspended = false;
    }
}

void MasterStaff::TransposeVoices(const Interval& interval)
{
    for (Voice* v : _voices) {
        for (int b = 0; b < v->GetBarCount(); ++b)
            TransposeNotesOfBar(*v, b, interval);
        v->SetUpdateFlags(64);
        v->SetUpdateFlags(4);
    }
    SetUpdateFlags(kAccidentals);
    if (_pPiece)
        _pPiece->_midiTracksValid = false;
}

void MasterStaff::TransposeUpSemitone()
{
    TransposeVoices(Interval(1, -1, 1));
}

void MasterStaff::TransposeDownSemitone()
{
    TransposeVoices(Interval(1, -1, -1));
}

void MasterStaff::AdjustIntervalForKey(int bar, Interval& interval) const
{
    if (!_pBarList)
        return;
    const Key key = _pBarList->GetBar(static_cast<unsigned>(bar))->_key;
    const int count = (-_keyDiff.Value()) % 12;
    Key transposed = key;
    int rest = 0;
    transposed.Transpose(count, rest);
    if (transposed == key)
        return;
    Interval table = TheKeyIntervalTable().Nearest(transposed.Value());
    if (table.Direction() != interval.Direction())
        table = table.GetComplement();
    if (table.GetChromaticStep() != interval.GetChromaticStep())
        table.SetChromatic(table.Steps() * interval.Direction() + 7);
    interval = table;
}

std::string MasterStaff::DumpTranspositionText() const
{
    std::string text = "Transposition:\n";
    text += "  Intervall       = " + _transposition.GetName(false);
    text += FormatBounded(64, "\n  Tonartdifferenz = %d\n", _keyDiff.Value());
    return text;
}
