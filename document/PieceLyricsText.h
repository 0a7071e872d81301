// PieceLyricsText.h: the lyrics of a piece as one text.
#pragma once

#include <string>

class Piece;

// Mode 0: the verses of every voice with lyric lines, staff by staff (each
// line as running text, hyphenated syllables joined into words); mode 1 their
// "Lyrics" blocks, which the lyrics reader takes back. A piece without lyrics gives an empty text.
std::string GetLyricsText(const Piece& piece, int mode);
