// ProgramMidi.h: the program's sequencer (its chosen MIDI devices), the output the
// score plays through, the MIDI input seam of step entry, and the MIDI commands.
#pragma once

#include <string>

class MidiListener;
class MidiOutputPort;
class MidiSequencer;
class PiecePlayback;

// Created at first use with the devices of the settings.
MidiSequencer& ProgramSequencer();
// Opens the program's output for playing; false with the reason when none is
// chosen or it cannot be opened.
bool OpenProgramOutput(std::string* error);
// The play thread's view of the program's output.
MidiOutputPort& ProgramPlayPort();
// The score's player: the active piece through the program's output.
PiecePlayback& ScorePlayback();
// The listener (the score window) goes: the player, when there is one, forgets it.
void ForgetScoreListener(MidiListener* listener);
// The GUI thread's waker of the MIDI queues and the input seam of step entry.
void InstallProgramMidi();
// MIDI files load through the import, asking with the MIDI import dialog.
void InstallProgramMidiImport();
// "DumpMidiDevices": the devices as the system offers them and the chosen ones.
std::string DescribeMidiDevices();
