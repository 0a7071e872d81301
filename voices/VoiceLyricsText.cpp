// VoiceLyricsText.cpp: a voice's lyric lines in the syllable form of a "Lyrics" block.
#include "voices/VoiceLyricsText.h"

#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <ostream>
#include <string>

namespace {

const Syllable* SyllableOf(const Event& e, int line)
{
    if (!e._pLyrics || line < 0 || line >= e._pLyrics->GetCount())
        return nullptr;
    return e._pLyrics->GetSyllable(line);
}

bool EndsWith(const std::string& text, char c)
{
    return !text.empty() && text.back() == c;
}

} // namespace

void WriteVoiceLyrics(const Voice& voice, std::ostream& out, bool header, const Event* from, const Event* to)
{
    if (header)
        out << "Lyrics\n";
    const Event* first = from ? from : voice.GetFirstEvent();
    int dy = 0;
    for (int line = 0; line < voice._lyricLineCount; ++line) {
        std::string text;
        int halfSteps = 0;
        int skipped = 0;
        for (const Event* e = first; e; e = e->_next) {
            const Syllable* syllable = SyllableOf(*e, line);
            const std::string t = syllable ? syllable->ToText() : std::string();
            if (t.empty()) {
                if (e->HasPitch())
                    ++skipped;
            } else {
                if (skipped == 1)
                    text += " \\skip ";
                else if (skipped > 1)
                    text += " \\skipnum " + std::to_string(skipped);
                if (e->_pLyrics->_yOffset != dy) {
                    dy = e->_pLyrics->_yOffset;
                    text += " \\dy " + std::to_string(dy);
                }
                if (syllable->_halfSteps != halfSteps) {
                    halfSteps = syllable->_halfSteps;
                    text += " \\hs " + std::to_string(halfSteps);
                }
                if (syllable->_userX != 0)
                    text += " \\dx " + std::to_string(syllable->_userX);
                if (e->_pLyrics->_leftAligned)
                    text += " \\alignleft ";
                if (!e->HasPitch())
                    text += " \\!";
                if (!text.empty() && !EndsWith(text, '-') && !EndsWith(text, '=') && !(EndsWith(text, '_') && t == "_"))
                    text += ' ';
                text += t;
                skipped = 0;
            }
            if (text.size() > 60) {
                out << text << "\n";
                text.clear();
            }
            if (e == to)
                break;
        }
        if (!text.empty())
            out << text;
        if (line + 1 < voice._lyricLineCount)
            out << " \\\\";
        out << "\n";
    }
    if (header)
        out << "\\End\n\n";
}
