// KeyChangeCommand.cpp: a key change undone and redone by the bars it reaches.
#include "commands/undo/KeyChangeCommand.h"

#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The chords whose bar lies in first..last, voice by voice in the piece's order, each once.
template <class Fn>
void ForEachChordInBars(Piece& piece, int first, int last, Fn fn)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        const int end = std::min(last, voice->GetBarCount() - 1);
        for (int b = std::max(first, 0); b <= end; ++b) {
            const BarRecord& r = voice->GetBarRecord(b);
            Event* e = r._first;
            for (int i = 0; e && i < r._count; ++i, e = e->_next)
                if (e->_ibar == b)
                    if (SONote* chord = e->AsChord())
                        fn(*voice, *chord);
        }
    }
}

// What a key change spells: the staff position, the step and its alteration, the written
// accidental and the key.
bool SameSpelling(const Note& a, const Note& b)
{
    return a._line == b._line && a._step == b._step && a._alter == b._alter && a._acc == b._acc
           && a._accFlags == b._accFlags && a._midiKey == b._midiKey;
}

bool SameSpellings(const Note* a, const Note* aEnd, const Note* b, const Note* bEnd)
{
    return std::equal(a, aEnd, b, bEnd, SameSpelling);
}

// Every field of the heads alike, the places the layout gave them too.
bool SameHeads(const std::vector<Note>& a, const Note* b, const Note* bEnd)
{
    const auto same = [](const Note& x, const Note& y) {
        return SameSpelling(x, y) && x._flags == y._flags && x._head == y._head && x._accX == y._accX
               && x._accShift == y._accShift && x._headX == y._headX && x._dta == y._dta && x._dte == y._dte
               && x._vel == y._vel && x._string == y._string && x._fret == y._fret && x._state == y._state;
    };
    return std::equal(a.begin(), a.end(), b, bEnd, same);
}

// Whether the piece stands laid out with nothing waiting for the layout: only then are the bars
// of the step all there is to lay out again.
bool LaidOutAndSettled(const Doc& doc, const Piece& piece)
{
    if (ToldBarsTogether::Holds(doc, piece))
        return true;
    return piece.FindLayoutRecord() && piece.NumSystems() > 0 && !doc._reformatPending
           && !piece.TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify | Piece::kIndent
                                     | Piece::kBarWidths)
           && !piece._editedBarsKnown;
}

} // namespace

KeyChangeCommand::KeyChangeCommand(Piece* piece, int bar, const char* caption)
    : PieceBarsCommand(piece, caption)
{
    // The new key reaches up to the next bar with a key change of its own, which gets a new
    // previous key (or the end bar).
    if (!HoldBarsToNextChange(*piece, bar, bar, [](const MasterBar& b) { return b._keyChange; }))
        return;
    if (!AppSettings::_noUndo)
        _stateBefore = Take(*piece);
}

KeyChangeCommand::State KeyChangeCommand::Take(Piece& piece) const
{
    State state;
    // After the change the bars hold the chords and heads they held before it.
    state.keys.reserve(static_cast<size_t>(std::max(0, _last - _first + 1)));
    state.heads.reserve(_stateBefore.heads.size());
    state.ends.reserve(_stateBefore.ends.size());
    for (int b = _first; b <= _last; ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        state.keys.push_back({bar._key.Value(), bar._previousKey.Value(), bar._keyChange});
    }
    ForEachChordInBars(piece, _first, _last, [&](Voice&, SONote& chord) {
        state.heads.insert(state.heads.end(), chord._notes.begin(), chord._notes.end());
        state.ends.push_back(state.heads.size());
    });
    return state;
}

void KeyChangeCommand::TakeAfterSnapshot()
{
    Piece* piece = FindPiece();
    if (!AppSettings::_noUndo && piece && _first <= _last)
        _stateAfter = Take(*piece);
}

bool KeyChangeCommand::IsUnchanged() const
{
    if (_stateBefore.keys.size() != _stateAfter.keys.size() || _stateBefore.ends != _stateAfter.ends)
        return false;
    for (size_t i = 0; i < _stateBefore.keys.size(); ++i) {
        const BarKey &a = _stateBefore.keys[i], &b = _stateAfter.keys[i];
        if (a.key != b.key || a.previous != b.previous || a.change != b.change)
            return false;
    }
    const Note* before = _stateBefore.heads.data();
    const Note* after = _stateAfter.heads.data();
    return SameSpellings(before, before + _stateBefore.heads.size(), after, after + _stateAfter.heads.size());
}

int KeyChangeCommand::GetSize() const
{
    size_t size = (_stateBefore.keys.size() + _stateAfter.keys.size()) * sizeof(BarKey);
    for (const State* state : {&_stateBefore, &_stateAfter})
        size += state->heads.size() * sizeof(Note) + state->ends.size() * sizeof(std::size_t);
    return static_cast<int>(size);
}

bool KeyChangeCommand::Put(const State& state)
{
    if (AppSettings::_noUndo || _first > _last)
        return false;
    Piece* piece = FindPiece();
    // The piece must hold the chords the step found, head for head: the steps after it were
    // undone, so it stands as the change left it (or as it was before). The chords whose heads
    // differ from the step's are found on the same walk: a key change reaches many bars on
    // every staff, and a second walk over the chords would fetch each of them again.
    struct Respelled
    {
        SONote* chord;
        size_t index;
    };
    std::vector<Respelled> respelled;
    size_t found = 0;
    bool fits = piece && state.keys.size() == static_cast<size_t>(_last - _first + 1);
    if (fits)
        ForEachChordInBars(*piece, _first, _last, [&](Voice&, SONote& chord) {
            const size_t i = found++;
            if (!fits || i >= state.NumChords() || chord._notes.size() != state.Count(i)) {
                fits = false;
                return;
            }
            const Note* heads = state.heads.data() + state.Begin(i);
            // A chord whose heads are as the step holds them keeps its layout.
            if (!SameHeads(chord._notes, heads, heads + state.Count(i)))
                respelled.push_back({&chord, i});
        });
    fits = fits && found == state.NumChords();
    if (!fits) {
        ShowUndoStepImpossible();
        return false;
    }
    // Laid out as it stands, only the bars of the step need their layout again.
    const bool onlyTheseBars =
        _doc->GetActivePieceIndex() == _pieceIndex && !_doc->IsPieceView() && LaidOutAndSettled(*_doc, *piece);
    for (int b = _first; b <= _last; ++b) {
        MasterBar& bar = *piece->GetBarList().GetBar(static_cast<unsigned>(b));
        const BarKey& kept = state.keys[static_cast<size_t>(b - _first)];
        bar._key = Key(kept.key);
        bar._previousKey = Key(kept.previous);
        bar._keyChange = kept.change;
    }
    // As the change itself marks them: the staff bars measure their leads again, and the chords
    // of keyed staves whose spelling the step changes are laid out and spaced again.
    for (MasterStaff* staff : piece->_staves)
        for (int b = _first; b <= _last && b <= staff->NumBars(); ++b)
            staff->GetStaffBar(b)->SetUpdateFlags(1);
    for (const Respelled& r : respelled) {
        SONote& chord = *r.chord;
        const Note* heads = state.heads.data() + state.Begin(r.index);
        const Note* headsEnd = state.heads.data() + state.ends[r.index];
        // The heads whole, with the places the layout last gave them: an accidental the change
        // removes leaves no place of its own behind, and the layout after the step starts from
        // what it started from after the change.
        chord._notes.assign(heads, headsEnd);
        const int s = chord.GetMasterStaffIndex();
        const MasterStaff* staff = s >= 0 && s < piece->NumStaves() ? piece->GetStaff(s) : nullptr;
        if (staff && staff->_type != 1 && staff->_type != 2) {
            chord._fmtflags |= kFmtHorizontal;
            if (Voice* voice = chord.GetVoice())
                voice->SetUpdateFlags(4);
        }
    }
    piece->_midiTracksValid = false;
    // The bars of the step are laid out again, as after the change; the lines may move.
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (onlyTheseBars)
        LayOutToldBars(*_doc, *piece, _first, std::min(_last, _numBars - 1), true);
    return true;
}

bool KeyChangeCommand::Undo() { return Put(_stateBefore); }
bool KeyChangeCommand::Redo() { return Put(_stateAfter); }
