// MidiChoosers.h: the MIDI note names of the program language, and the popup
// menus that choose a program (by its General MIDI name), a channel or a pitch.
#pragma once

#include "Lib/WinTypes.h"
#include "midi/GMPrograms.h"

#include <string>
#include <vector>

// The 128 MIDI note names: "C3" for note 0, "c1" for note 60, "g6" for 127;
// B flat and B are "B" and "H" in the German table, "Bb" and "B" in the other.
const std::vector<std::string>& MidiNoteNames(bool german);
// The table of the program language.
const std::vector<std::string>& MidiNoteNames();
// `FindGMProgram` on the note-name table of the program language.
int FindNoteName(const std::string& text);
// The text of a program button: "-" for a negative program, else the number
// counted from 1, a blank and the name.
std::string ProgramButtonText(int program);

// The program menu below `control` (4 columns of 32 in groups of 8, the
// current program checked); true with the chosen program, false (and the
// program unchanged) when it was closed without a choice.
bool SelectMidiProgram(int& program, HWND control);
// The channel menu below `control`: channels 1 to 16 in four columns of four,
// the current one (0-based) checked; true with the chosen 0-based channel.
bool SelectMidiChannel(int& channel, HWND control);
// The pitch menu below `control`: the names of the notes first .. first +
// 12 x octaves - 1, one octave per column, the current pitch checked.
bool SelectMidiPitch(int& pitch, HWND control, const std::vector<std::string>& names, int octaves, int first);
