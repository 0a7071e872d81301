// KeySpelling.h: the written pitch of a note known only by its MIDI key: from the
// accidentals already in force in the bar, else from the key signature, recording
// the choice so that the next note of the bar is spelled the same way.
#pragma once

#include "core/MusicTerms/AlterationTable.h"

#include <map>

// Where the note is written: its staff position is base + shift + step.
struct NotePlacement
{
    int baseLine = 0;
    int shiftLine = 0;
    AlterationTable* accidentals = nullptr;   // in force; Mark(step) != 0: written explicitly
};

struct SpelledNote
{
    int key = 60;          // input
    int step = 0;          // 35 is middle C
    int alteration = 0;
    int line = 0;
    int accidental = 0;    // glyph code shown: 1 natural, 2 sharp, 3 double sharp, 4 flat, 5 double flat; 0 none
};

// The accidental code of an alteration (0 natural .. -2 double flat); 0 for others.
int AccidentalCodeOf(int alteration);
// The spelling the key signature (`sharps`, negative for flats) gives a key when the
// accidentals in force do not: its pitch class above the tonic spelled as in C
// (C, C sharp, D, E flat, E, F, F sharp, G, G sharp, A, B flat, B), moved into the key.
struct KeyStep
{
    int step = 0;          // 35 is middle C
    int alteration = 0;
};
KeyStep SpellInKeySignature(int key, int sharps);
void FindNote(NotePlacement& placement, SpelledNote& note);
// `spelling` maps a pitch class (key mod 12) to a preferred pitch {step, alteration}.
void FindNoteWithSpelling(NotePlacement& placement, const std::map<int, std::pair<int, int>>& spelling,
                          SpelledNote& note);
