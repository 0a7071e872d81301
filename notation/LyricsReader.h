// LyricsReader.h: reading lyrics markup (syllables separated by blanks,
// hyphens and extenders, with commands that skip events, start verses and
// move syllables) into a syllable list.
#pragma once

#include <string>

class LyricsList;
class TeXParser;
class TextParams;

// Where the next syllable goes and what it takes with it; zero at the start
// of a lyrics text.
struct LyricsCursor
{
    int dy = 0;            // "\dy": vertical offset of the event's lyrics
    int dx = 0;            // "\dx": horizontal offset of the event's lyrics
    int ddx = 0;           // "\ddx": the syllable's own horizontal offset
    int hs = 0;            // "\hs": the syllable's half-step shift
    int line = 0;          // verse line
    int syllable = 0;      // event number the next syllable goes to
    bool unpitched = false; // "\!": the next syllable may go to an event without pitch
    bool alignLeft = false;
    int link = 0;          // link sign that ended the syllable being built (LyricSyllable::LinkKind)
};

// Reads one lyrics text from `in` and places its syllables in `list`. From a
// file reader a first quote, "{" or a long bracket ("[[", "[=[") encloses the
// text. Never stops on bad input; a syllable that cannot be stored is
// reported to the problem list and reading goes on.
void ReadLyrics(TeXParser& in, LyricsList& list);

// One backslash command of a lyrics text (not "End").
void RunLyricsCommand(TeXParser& in, const std::string& name, TextParams& params, LyricsList& list,
                      LyricsCursor& cursor);

// Stores the syllable being built (nothing when it is empty) at the cursor
// and moves the cursor to the next event.
void FinishSyllable(TextParams& params, LyricsList& list, LyricsCursor& cursor);

// Deletes every syllable still held in the list; returns how many there were.
int DeleteSyllables(LyricsList& list);
