// LyricsEntry.h: entered and read lyric texts parsed into a line of an event's lyrics.
//
// An entered line is [prefix "&"] text [link sign]: a final "-", "_" or "="
// gives a hyphen, an extender or a row of hyphens to the next syllable, and a
// text that is only the sign is an empty syllable continuing that link.
#pragma once

#include "notation/Syllable.h"

#include <memory>
#include <string>
#include <vector>

class EventLyrics;

// The link kind of a link sign ("-" 1, "_" 2, "=" 3); 0 for any other character.
int LyricLinkOfSign(char c);

// Parses characters with attributes into `line` (created with the lines before
// it when missing) without measuring: the first "&" that is no note sign or
// symbol splits off the prefix (prefixes on), a final link sign becomes the
// link; widths stay 0.
void LyricsFromStyledText(const std::string& text, const std::vector<LyricCharAttr>& attrs, EventLyrics& lyrics,
                          int line);
// The same for a text in the lyric text format: its escapes ("\b ", "\&",
// "\symbol{...}", "~" ...) are read back into characters and attributes, and
// an escaped "&" or link sign is an ordinary character.
void LyricsFromText(const std::string& text, EventLyrics& lyrics, int line);
// Reads a text in the lyric text format into plain characters and attributes.
void UnescapeLyricText(const std::string& text, std::string& chars, std::vector<LyricCharAttr>& attrs);

// For a reader's list of lyrics: appends empty lyrics until `item` exists and
// lines until `line` exists; the line's syllable.
Syllable& GetLyricsSyllableAt(std::vector<std::unique_ptr<EventLyrics>>& list, int item, int line);

// The typed verse number at the start of a text removed ("2. Wort" gives
// "Wort"): every run of digits with optional blanks, ".", and blanks or "~"
// after it. Runs the small Lua function that does it; without a Lua state the
// text comes back unchanged.
std::string StripLyricsNumber(const std::string& text);
