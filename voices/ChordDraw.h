// ChordDraw.h: the drawing of a chord event into a system: ledger lines, heads or a
// cluster, accidentals, stem, flags, grace slash, tremolo, dots, the MIDI-change frame,
// the debug frame and the lyrics, with the colours of inactive, invisible, moved and
// out-of-range notes.
#pragma once

#include "layout/xdc/XdcTypes.h"
#include "voices/KeySignature.h"

class SONote;
class XDC;

// What drawing an event reads besides the event: the staff it is drawn in (the voice's
// staff plus the event's cross-staff offset) and the view.
struct EventDrawContext
{
    StaffDrawContext staff;
    bool activeVoiceOnly = false;   // the piece draws only its active voice in full colour
    bool markCrossStaff = false;    // chords drawn in another staff than their voice's are blue
};

namespace ChordColors {
constexpr COLORREF kInactive = RGB(180, 180, 150);
constexpr COLORREF kInvisible = RGB(255, 160, 120);
constexpr COLORREF kCrossStaff = RGB(0, 0, 190);
constexpr COLORREF kMark = RGB(255, 0, 0);
constexpr COLORREF kMidiFrame = RGB(255, 55, 0);
}  // namespace ChordColors

// dx is the x origin (document units) that the chord's _xPos is relative to. Geometry
// comes from the chord's layout, which runs before.
void DrawChord(XDC& dc, SONote& chord, int dx, const EventDrawContext& context);

// The flags and the grace slash of a chord whose device x is e and whose stem ends at device
// y stemEnd, shared with the tablature drawing; the slash is drawn in the pen colour given.
void DrawChordFlags(XDC& dc, const SONote& chord, int e, int stemEnd);
void DrawGraceSlash(XDC& dc, const SONote& chord, int e, int stemEnd, int staffY, COLORREF pen);
