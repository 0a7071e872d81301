// PieceLyricsText.cpp: the lyrics of a piece as one text.
#include "document/PieceLyricsText.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Voice.h"

namespace {

// Words separated by one blank, no blank at a line's ends.
std::string OneBlankBetweenWords(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && c != '\n' && !out.empty() && out.back() != '\n')
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

std::string GetLyricsText(const Piece& piece, int mode)
{
    std::string text;
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (Voice* voice : piece.GetStaff(s)->_voices)
            if (voice && voice->_lyricLineCount > 0)
                text += mode == 1 ? voice->GetLyricsText() : OneBlankBetweenWords(voice->GetLyricsPlainText());
    return text;
}
