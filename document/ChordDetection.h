// ChordDetection.h: chord symbols recognised from sounding pitches (a bar's time nodes, or one chord event).
#pragma once

#include "core/MusicTerms/Pitch.h"
#include "notation/ChordBase.h"

#include <vector>

class Event;
class EventChord;
class SONote;

// The pitches of a chord's sounding heads (step and alteration), appended.
void CollectChordPitches(const SONote& chord, std::vector<Pitch>& out);
// The chord that the pitches form: its type from the chord table, the root,
// and, with at least `bassFrom` different steps, a bass that is not the root.
// False for fewer than `minimum` pitches or when the table knows no such chord.
bool RecognizeChordOfPitches(std::vector<Pitch> pitches, int minimum, ChordBase& chord, int bassFrom);
// Puts the chord into the event's chord symbol, attaching one when it has none.
EventChord* WriteChordSymbol(Event& event, const ChordBase& chord);
