// FileCharacters.h: the characters of a MusicXML file that the model's 8-bit
// texts cannot hold. Music signs (flat, sharp, natural, double sharp and flat,
// note values, the music font's dynamics) become a mark that the readers turn into the text's own
// music-symbol markup; other characters take their nearest form (a letter
// without its accent, a plain dash or blank); symbols without a form are left
// out. What was replaced is reported once per import.
#pragma once

#include "core/text/CodePage.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The byte that begins a music sign in a decoded text, followed by the sign's
// letter. Windows-1252 leaves it undefined, so no character of a file has it.
constexpr char kMusicSignMark = '\x81';

class FileCharacters
{
public:
    // The decoder's fallback; the object must outlive the decoding.
    UnmappableCharacter Fallback();
    // One line naming the characters replaced or left out; empty when none were.
    std::string Report() const;

private:
    int Replace(char32_t code, char* out, size_t room);
    void Note(char32_t code, std::string_view what);

    std::vector<std::pair<char32_t, std::string>> _replaced;   // each character once
};

// The markup of a music sign's letter ("\symbol{accflat}", "\note{4}"); empty for
// a letter that names no sign.
std::string MusicSignMarkup(char letter);
// The music-font symbol number of a sign's letter (accidentals only), 0 for none.
int MusicSignSymbol(char letter);
// The note-sign code of a sign's letter (2, 4, 8, 16), 0 for none.
int MusicSignNote(char letter);
// The letters of a dynamic ("f", "ff", "sfz") that a text writes as the music font's dynamic
// signs alone, blanks aside; empty when the text holds anything else.
std::string MusicSignDynamic(std::string_view text);
// The text with its music-sign marks written as markup; other characters kept.
std::string MusicSignsToMarkup(std::string_view text);
// The sign of a MusicXML accidental value ("flat", "sharp", "natural", "double-sharp",
// "flat-flat") as a music-sign mark and its letter; empty for other values.
std::string AccidentalTextSign(std::string_view value);
// An instrument's name with its key written as letters ("Bb Clarinet", "Horn in Eb") given
// the flat or sharp sign: a note letter A to G with a "b" or "#" standing as a word of its
// own beside a word of letters. A name of that word alone ("Cb", the double bass) is kept.
std::string KeyLettersAsSigns(std::string_view name);
