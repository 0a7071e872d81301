// VoiceLyricsText.cpp: a voice's lyric lines in the syllable form of a "Lyrics" block.
#include "voices/Voice.h"

#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/TextBase.h"
#include "voices/Event.h"

#include <ostream>
#include <sstream>
#include <string>

namespace {

const Syllable* SyllableOf(const Event& e, int line)
{
    if (!e._pLyrics || line < 0 || line >= e._pLyrics->GetCount())
        return nullptr;
    return e._pLyrics->GetSyllable(line);
}

// A place of the syllable list: an event that takes syllables, or one without
// pitch that carries a syllable in some line (it is written with "\!" there, and
// the reader then counts it in every line).
bool IsSyllablePlace(const Event& e)
{
    if (e.HasPitch())
        return true;
    for (int line = 0; e._pLyrics && line < e._pLyrics->GetCount(); ++line)
        if (!e._pLyrics->GetSyllable(line)->ToText().empty())
            return true;
    return false;
}

bool EndsWith(const std::string& text, char c)
{
    return !text.empty() && text.back() == c;
}

void AppendSign(std::string& text, const char* sign, int value)
{
    text += sign;
    text += std::to_string(value);
}

} // namespace

void Voice::WriteLyrics(std::ostream& out, bool header, const Event* from, const Event* to) const
{
    if (header)
        out << "Lyrics\n";
    const Event* first = from ? from : GetFirstEvent();
    int dy = 0;
    for (int line = 0; line < _lyricLineCount; ++line) {
        std::string text;
        int halfSteps = 0;
        int skipped = 0;
        for (const Event* e = first; e; e = e->_next) {
            const Syllable* syllable = SyllableOf(*e, line);
            const std::string t = syllable ? syllable->ToText() : std::string();
            if (t.empty()) {
                if (IsSyllablePlace(*e))
                    ++skipped;
            } else {
                if (skipped == 1)
                    text += " \\skip ";
                else if (skipped > 1)
                    AppendSign(text, " \\skipnum ", skipped);
                if (e->_pLyrics->_yOffset != dy) {
                    dy = e->_pLyrics->_yOffset;
                    AppendSign(text, " \\dy ", dy);
                }
                if (syllable->_halfSteps != halfSteps) {
                    halfSteps = syllable->_halfSteps;
                    AppendSign(text, " \\hs ", halfSteps);
                }
                if (syllable->_userX != 0)
                    AppendSign(text, " \\dx ", syllable->_userX);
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
        if (line + 1 < _lyricLineCount)
            out << " \\\\";
        out << "\n";
    }
    if (header)
        out << "\\End\n\n";
}

std::string Voice::GetLyricsText() const
{
    std::ostringstream out;
    WriteLyrics(out, true);
    return out.str();
}

void Voice::CopyLyricsToClipboard(const Event* first, const Event* last) const
{
    std::ostringstream out;
    WriteLyrics(out, false, first, last);
    TheTextClipboard().Set(out.str(), "");
}
