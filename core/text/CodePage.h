// CodePage.h: conversions between the 8-bit code pages of texts and files
// (Windows-1252, and Windows-1250 for Czech user-interface texts) and UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

enum class CodePage { Windows1252, Windows1250 };

// Every byte has a Unicode meaning; the five bytes that Windows-1252 leaves
// undefined map to the C1 control of the same number, so a round trip is exact.
std::string ToUtf8(std::string_view text, CodePage page = CodePage::Windows1252);

// Characters that the code page cannot hold become '?'; `unmappable`, when
// given, receives how many did. Malformed UTF-8 sequences count as one
// unmappable character per bad byte.
std::string FromUtf8(std::string_view utf8, CodePage page = CodePage::Windows1252,
                     int* unmappable = nullptr);

// One code point for one byte, and back (-1 where the page has no byte for it).
char32_t ByteToUnicode(unsigned char byte, CodePage page = CodePage::Windows1252);
int UnicodeToByte(char32_t code, CodePage page = CodePage::Windows1252);

// Appends the UTF-8 form of one code point; decodes one from `in` at `pos`
// (advancing it), returning U+FFFD for a malformed sequence.
void AppendUtf8(std::string& out, char32_t code);
char32_t DecodeUtf8(std::string_view in, size_t& pos);

// Paths in the model are Windows-1252 texts; on disk they are UTF-8.
std::filesystem::path ToNativePath(std::string_view path);
std::string FromNativePath(const std::filesystem::path& path);
