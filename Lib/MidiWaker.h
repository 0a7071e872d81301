// MidiWaker.h: the GUI thread's event loop pumps the MIDI queues: a message
// posted by a MIDI thread asks the loop to pump its queue soon.
#pragma once

// Installs the waker for the program's run (once; later calls do nothing).
void InstallGuiMidiWaker();
