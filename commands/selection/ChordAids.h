// ChordAids.h: what the selection commands attach to one chord: glissando lines,
// generated note-name, MIDI-pitch and counting texts, colour shapes and step
// colours, chord symbols named from the notes and notes made from a chord symbol.
#pragma once

class Event;
class EventAddition;
class MasterStaff;

// A glissando line from the chord to the next event; false when e is no chord.
bool AddGlissando(Event& e);
// Removes every glissando line held at e; the number removed.
int DeleteGlissandos(Event& e);

// The staff's note-name texts on e (the option is switched on when it is off).
bool CreateNoteNameText(Event& e);
// The MIDI keys and velocities of the heads as a text, at the event's height.
bool CreateMidiPitchText(Event& e);
// The counting syllable of e (the staff's counting aid is switched on when it is off).
bool CreateBeatNameText(Event& e);
// The chord's colour becomes the colour of the natural step of its first head.
bool CreateNoteColors(Event& e);
// The colour shape behind the chord, made or brought up to date.
bool CreateColorShape(Event& e);
// The staff's colour shape on one event, by the pitch class of its first head:
// a shape of the option's kind takes the colour and form; else a new rounded
// rectangle is attached. Chords that continue a tie are left alone.
EventAddition* ApplyColorShape(MasterStaff& staff, Event& e);
// A chord symbol named from the chord's notes; false when the notes name no chord.
bool ComputeChordSymbol(Event& e);
// The chord's heads replaced by the notes of its chord symbol, the root at or
// above the chord's lowest head; false without a symbol or on a percussion or
// tablature staff.
bool CreateNotesFromChordSymbol(Event& e);
