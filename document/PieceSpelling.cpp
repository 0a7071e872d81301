// PieceSpelling.cpp: the spellings the user chose for pitch classes.
#include "document/Piece.h"

#include "core/diag/Trace.h"

void Piece::SetPreferredSpelling(int pitchClass, const Pitch& pitch)
{
    _preferredSpellings.insert_or_assign(pitchClass % 12, Pitch(pitch.Step() % 7, pitch.Alteration()));
    for (const auto& [key, spelled] : _preferredSpellings)
        Trace("\n %d ->%s", key, spelled.GetDebugText().c_str());
}
