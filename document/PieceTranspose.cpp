// PieceTranspose.cpp: transposing a whole piece: the key of every bar and the pitches of every voice.
#include "document/Piece.h"

#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/KeyIntervalTable.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/Voice.h"

namespace {

// Percussion clefs: the staff shows neither key nor pitch.
constexpr int kPercussionClef = 13;
constexpr int kPercussionClef2 = 14;
// Key::SetFromCode's answer for an interval no key shift stands for.
constexpr int kNoKeyShift = 12;

} // namespace

bool MasterStaff::HasKeyClef() const
{
    if (_type == 1 || _type == 2)
        return false;
    const int clef = _startClef.Kind();
    return clef != kPercussionClef && clef != kPercussionClef2;
}

void Piece::Transpose(Interval interval)
{
    const int direction = interval.Direction() < 0 ? -1 : 1;
    const int octaves = static_cast<signed char>(interval.Steps() / 7) * direction;
    const bool pureOctaves = interval.Steps() % 7 == 0 && interval.GetChromaticStep() % 12 == 0;
    const int bars = NumBars();
    // Pitches still waiting for their context (a piece just read) get it before they move.
    for (MasterStaff* staff : _staves)
        staff->ProcessUpdates();

    if (pureOctaves) {
        if (octaves == 0)
            return;
        for (int b = 0; b < bars; ++b)
            for (Voice* v : _voices)
                v->ShiftOctaveInBar(b, octaves);
    } else {
        const int shift = Key::SetFromCode(interval);
        const KeyIntervalTable& table = TheKeyIntervalTable();
        for (int b = 0; b < bars; ++b) {
            MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b));
            Interval forNotes;
            if (shift == kNoKeyShift) {
                // No key moves by this interval (a doubly altered one): the keys stay and the
                // notes move by the interval itself, so that they still sound transposed.
                forNotes = interval.GetSimple();
            } else {
                int out = 0;
                bar->_key.Transpose(shift, out);
                forNotes = direction == 1 ? table.Upward(out) : table.Downward(out);
            }
            if (b > 0)
                bar->_previousKey = _barList.GetBar(static_cast<unsigned>(b - 1))->_key;
            for (Voice* v : _voices) {
                if (octaves != 0)
                    v->ShiftOctaveInBar(b, octaves);
                v->TransposeBar(b, forNotes);
            }
        }
    }
    _midiTracksValid = false;
    // The written accidentals follow the new pitches in each bar's key.
    for (MasterStaff* staff : _staves) {
        staff->MarkBarsForRedraw();
        staff->SetUpdateFlags(MasterStaff::kAccidentals);
        staff->ProcessUpdates();
    }
    Rebuild();
}
