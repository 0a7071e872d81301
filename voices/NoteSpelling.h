// NoteSpelling.h: spelling a key in the accidental context of an event.
#pragma once

class AlterationTable;
class Event;

// The staff line of a pitch step at an event: its clef and octave shift.
int LineOfStep(const Event& event, int step);

// The alteration of every step in force at the event: its staff's context at its bar and
// time (the key, then the accidentals written earlier in the bar).
void GetAlterationsAt(const Event& event, AlterationTable& table);

struct SpelledKey
{
    int step = 0;
    int alteration = 0;
    bool showAccidental = false;   // the context does not already imply the alteration
};

// A key spelled in a context: a step whose alteration in force gives the key
// needs no sign; otherwise the key signature spells it (SpellInKeySignature:
// key 63 is E flat in C major, D sharp in D major) and a sign is shown.
SpelledKey FindNote(int key, const AlterationTable& table);
