// PieceMixerSettings.h: the piece takes what the user changed in the mixer (volumes,
// pan, reverb, chorus, programs, mutes, main volume, tempo factor) from the song it
// was built into, so that the next run and the saved document keep it. No undo
// step: these are playing settings, changed while listening.
#pragma once

class MidiSong;
class Piece;

// Only staves and voices whose tracks belong to `song` take anything.
void TakeSequencerSettings(Piece& piece, const MidiSong& song);
