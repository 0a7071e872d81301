// VoiceLyricsText.h: a voice's lyric lines in the syllable form of a "Lyrics" block.
#pragma once

#include <iosfwd>

class Event;
class Voice;

// Every lyric line of the voice as the Lyrics reader takes it back: syllables
// with their skips, offsets and shifts. `from` and `to` limit the events (null:
// the first, the last). With `header` the lines stand in "Lyrics" ... "\End".
void WriteVoiceLyrics(const Voice& voice, std::ostream& out, bool header, const Event* from = nullptr,
                      const Event* to = nullptr);
