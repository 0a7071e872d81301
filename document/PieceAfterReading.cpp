// PieceAfterReading.cpp: what a piece needs once its Oxel text is read: written
// pitches for staves entered at sounding pitch, and the move into the key the
// text asked for.
#include "document/Piece.h"

#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Key.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

void Piece::ConvertSoundingInput()
{
    for (MasterStaff* staff : _staves) {
        const Interval& t = staff->_transposition;
        if (staff->_transpositionSuspended || (t.Steps() == 0 && t.GetChromaticStep() == 0))
            continue;
        // From the unison: the notes only move back by the staff's interval.
        staff->RetransposeVoices(Interval());
    }
}

void Piece::TransposeToKey(int k)
{
    if (NumBars() == 0)
        return;
    const int first = _barList.GetBar(0)->_key.Value();
    const int d = (k - first) % 12;   // the sign of the dividend: -11 .. 11 fifths
    for (int c = 0; c < NumBars(); ++c) {
        MasterBar* bar = _barList.GetBar(static_cast<unsigned>(c));
        int q = 0;
        bar->_key.Transpose(d, q);
        if (c > 0)
            bar->_previousKey = _barList.GetBar(static_cast<unsigned>(c - 1))->_key;
        const Interval interval = Key::TonicIntervalOf(q);
        for (Voice* v : _voices)
            v->TransposeBar(c, interval);
        for (MasterStaff* staff : _staves)
            if (c < static_cast<int>(staff->_bars.size()))
                staff->_bars[static_cast<size_t>(c)]->SetUpdateFlags(1);
    }
    _midiTracksValid = false;
    SetUpdateFlags(kAllFormatting);
    Rebuild();
}
