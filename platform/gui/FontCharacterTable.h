// FontCharacterTable.h: a font file given a character table that answers a
// lookup by indexing instead of searching.
//
// Writing a PDF, Qt maps the glyphs of each embedded font back to text by
// asking the font for the glyph of every one of the 65,536 characters of the
// basic plane. A music font maps a few thousand characters in a few hundred
// ranges, so each of those questions is a binary search through the ranges
// (about 200 instructions through FreeType), ten million instructions per
// printed document. A trimmed-array table (format 10: one glyph number per
// character from the lowest mapped character to the highest) answers each in
// a handful. The table is added as the last Unicode table, which FreeType
// and Qt pick; every character maps to the glyph it mapped to before, and
// the other tables, the outlines among them, are left as they were.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Writes the font `sfnt` (a TrueType or OpenType file's bytes) with a
// trimmed-array table added for the characters of its full-range Unicode
// table (or of its basic-plane one when it has none) into the buffer that
// `allocate` gives for the whole size, each byte of which it writes. False,
// and nothing asked of `allocate`, when that is not worth it or not possible:
// not a single font, no usable Unicode table, a table that already answers
// directly, or a range so wide that the table would be large. False too when
// `allocate` gives null.
bool AddDirectCharacterTable(std::string_view sfnt, const std::function<char*(size_t)>& allocate);

// The same as a string; "" when no table is added.
std::string WithDirectCharacterTable(std::string_view sfnt);
