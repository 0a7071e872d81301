// CodePage.h: conversions between the 8-bit code pages of texts and files
// (Windows-1252, and Windows-1250 for Czech user-interface texts) and UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class CodePage { Windows1252, Windows1250 };

// Every byte has a Unicode meaning; the five bytes that Windows-1252 leaves
// undefined map to the C1 control of the same number, so a round trip is exact.
std::string ToUtf8(std::string_view text, CodePage page = CodePage::Windows1252);

// Characters that the code page cannot hold become '?'; `unmappable`, when
// given, receives how many did. A malformed UTF-8 sequence (cut off, over-long,
// a surrogate, a stray byte) is one unmappable character.
std::string FromUtf8(std::string_view utf8, CodePage page = CodePage::Windows1252,
                     int* unmappable = nullptr);
// The same conversion done in the text's own buffer (a character never takes
// more bytes in the code page than in UTF-8), for texts too large to copy;
// returns the number of unmappable characters.
int FromUtf8InPlace(std::string& text, CodePage page = CodePage::Windows1252);
// What a reader makes of a character the code page cannot hold: it writes at
// most `room` bytes to `out` and returns how many (0 drops the character), or
// -1 to leave the '?' the conversion writes. `room` is never below 2.
using UnmappableCharacter = std::function<int(char32_t code, char* out, size_t room)>;
// The in-place conversion asking `fallback` (when set) for every well-formed
// character that the page cannot hold; returns how many characters were
// neither mapped nor replaced by it.
int FromUtf8InPlace(std::string& text, CodePage page, const UnmappableCharacter& fallback);

// One code point for one byte, and back (-1 where the page has no byte for it).
char32_t ByteToUnicode(unsigned char byte, CodePage page = CodePage::Windows1252);
int UnicodeToByte(char32_t code, CodePage page = CodePage::Windows1252);

// Appends the UTF-8 form of one code point. The one UTF-8 decoder of the
// program: decodes one character from `in` at `pos` (advancing it past the
// whole sequence, malformed or not; a byte that cuts a sequence short is left
// for the next call). False, with U+FFFD, for a malformed sequence.
void AppendUtf8(std::string& out, char32_t code);
bool DecodeUtf8Checked(std::string_view in, size_t& pos, char32_t& code);
char32_t DecodeUtf8(std::string_view in, size_t& pos);   // U+FFFD when malformed

// The document boundary of paths (ToNativePath, FromNativePath): core/text/NativePath.h.
