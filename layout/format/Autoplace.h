// Autoplace.h: the automatic placement of what hangs on the notes of a system (dynamics,
// wedges, words, tempo and repeat marks, fermatas, pedal marks, and the lyrics below them all)
// clear of the music and of each other.
#pragma once

class EventAddition;
class SystemLine;

namespace Autoplace {

// Whether the automatic placement moves the attachment: dynamics, texts, fermatas, pedal
// marks, the repeat signs (coda, segno, da capo, dal segno) and trills with their wave. Articulations, ornaments and
// fingerings stand at their notes and count as music.
bool IsPlacedAutomatically(const EventAddition& addition);

// Places the attachments, wedges and lyrics of every row of the system. The moves are layout
// results (EventAddition::_autoShift, Crescendo::_autoShiftY, EventLyrics::_autoYOffset, and
// for the texts of the staff bars and the system texts SystemLine::_barTextLifts),
// computed afresh each time; the bars' positions, the events' extents, the beams, the spans and
// the lyrics' x must be current. Attachments placed by hand keep their place.
void PlaceSystem(SystemLine& system);

}  // namespace Autoplace
