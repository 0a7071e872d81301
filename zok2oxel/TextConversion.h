// TextConversion.h: turning song texts and paths into text that the Oxel reader takes literally.
#pragma once

#include <string>
#include <string_view>

namespace QMB {

// How the Oxel reader will read the converted text.
enum class TextUse {
    Markup,  // a text in markup: names, score texts
    Lyrics,  // a syllable: '-' would end it, '~' is the syllable's own blank
};

// Undoes the other program's code of high characters: 0xC7 followed by b is
// the character b + 100, and 0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0x9E are the
// German umlauts and sharp s of its old code page.
std::string ConvertUmlauts(std::string_view text);
std::string DecodeSongText(std::string_view text);

// Every character that the Oxel text and lyrics readers treat specially gets
// its escape, so no song text can end its own text early or become an Oxel
// command: '"' '\"', '@' '\note{4}' (the other program's quarter-note sign),
// '{' '\{', '}' '\}', '\' '\backslash ', '%' '\%', '~' '\char{126}' (markup
// only), '-' '\-', '=' '\=', '_' '\_' (lyrics only: the link signs of a
// syllable). Applies DecodeSongText first.
std::string ConvertText(std::string_view text, TextUse use = TextUse::Markup);

// The first `count` characters of converted markup, where an escape ("\{",
// "\backslash ", "\note{4}", ...) counts as the one character it stands for,
// so that a shortened text never ends inside an escape.
std::string FirstMarkupCharacters(std::string_view markup, size_t count);

// Escapes a text that is already in Windows-1252 (a path) for markup.
std::string EscapeMarkup(std::string_view text, TextUse use = TextUse::Markup);

// A path as written into the Oxel text: Windows-1252 from the file system's
// UTF-8, backslashes turned into slashes and control characters into '?', so
// that it can neither end a comment line nor escape a quote.
std::string PathForOxel(std::string_view utf8Path);

} // namespace QMB
