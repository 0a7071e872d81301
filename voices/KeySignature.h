// KeySignature.h: the staff steps of a key signature under a clef and its drawing,
// with the naturals that cancel a previous key.
#pragma once

#include "core/MusicTerms/Key.h"
#include "document/Clef.h"

#include <array>

class MasterStaff;
class XDC;
struct StaffFont;

// The staff being drawn in a system: y of a staff step in device pixels.
struct StaffDrawContext
{
    const MasterStaff* staff = nullptr;
    int staffY = 0;   // device y of the bottom line

    int StepY(int step) const;
};

constexpr int kGlyphSharp = 38;
constexpr int kGlyphFlat = 39;
constexpr int kGlyphNatural = 40;

// The seven steps of the sharps (k > 0) or flats of the clef's row; all 0 for clefs
// without key signatures.
std::array<int, 7> KeySignatureSteps(const Key& key, Clef clef);

// Draws the key from device x, each next accidental dx (document units) further.
// keep >= 0: the first `keep` accidentals, then naturals for the rest of the key.
// keep < 0: naturals for accidentals -keep .. n-1, then the first -keep accidentals.
void DrawKeySignature(XDC& dc, int x, int dx, const StaffDrawContext& staff, const StaffFont& font,
                      const Key& key, Clef clef, int keep);
