// LyricsCommands.h: piece-wide lyrics commands: the lyrics as text, beams broken at syllables, repaired links.
#pragma once

#include "document/PieceLyricsText.h"   // GetLyricsText, which the commands put on the clipboard

#include <string>

class Piece;
class Voice;

// Puts that text on the text clipboard, also when it is empty.
void CopyLyricsTextToClipboard(const Piece& piece, int mode);
void CopyLyricsAsText(Piece& piece);   // mode 0

// Breaks the beams of the selected ranges (or, without a selection, of every
// voice with lyrics) before each event that starts a syllable. A block alone
// gives no ranges and changes no beam.
void AdaptBeamsToLyrics(Piece& piece);
void AdaptVoiceBeamsToLyrics(Voice& voice, class Event* first, class Event* last);

// Makes the lyric links of every voice with lyrics consistent again (nothing
// is repaired while something is selected); returns the syllables changed.
int AutoRepairLyrics(Piece& piece);
int RepairLyrics(Voice& voice);
