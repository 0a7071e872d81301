// RestOffsets.h: rests of two voices that meet at one time position move apart (upper voice up, lower voice down).
#pragma once

class Event;

// Two ordinary rests (a whole-bar rest may be either): +4 and -4 staff steps,
// unless `merge` is set and their note values are equal.
void ShiftRestPair(Event& rest1, Event& rest2, bool merge);
// Two whole-bar rests: +2 and -2, unless both are multi-bar rests or `merge` is set.
void ShiftBarRestPair(Event& barRest1, Event& barRest2, bool merge);
// A rest of the upper voice against a note of the lower one: the rest is first
// reset, then raised when the note's upper edge comes closer than 30/100 of a
// staff space below the rest's lower edge. `staffSize` in 1/100 mm (400 per mm of space).
void ShiftRestAboveNote(Event& rest1, int noteTop, int restBottom, int staffSize);
// The mirror: a note of the upper voice against a rest of the lower one.
void ShiftRestBelowNote(Event& rest2, int restTop, int noteBottom, int staffSize);
void ResetRestShift(Event& rest);
void RaiseRest(Event& rest);
void LowerRest(Event& rest);

// Staff steps a rest moves for the distance `d` (page units) between the two
// edges: 0 when they are at least 30/100 of a staff space apart, else an even
// count (two per staff space).
int RestClearanceSteps(int d, int staffSize);

// Chooses the rule by the kinds of the two events (voice 1 upper, voice 2
// lower) and applies it; two notes are left alone.
void ShiftRestsOfPair(Event& upper, Event& lower, bool merge, int staffSize);
