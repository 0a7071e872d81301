// AccidentalReach.h: where a chord's accidentals are printed. A natural or a sharp reaches
// half a staff space beyond its head, a flat further up: a chord's own extent (heads and stem)
// does not hold them, and what stands above or below the chord must keep clear of them.
#pragma once

#include "core/stream/CRect.h"

#include <vector>

class SONote;
class Voice;

// The boxes of the chord's printed accidentals in its staff's frame (y down from the bottom
// line), x from the chord's x.
void AccidentalBoxes(const SONote& chord, std::vector<CRect>& boxes);

// The voice's bar extents (BarRecord::_top, _bottom) of the bars first..last take in the
// accidentals of the chords drawn in the voice's own staff.
void ExtendBarExtentsByAccidentals(Voice& voice, int first, int last);
