// MusicSymbolTable.h: the 310 numbered music symbols: their names, and the
// glyphs of the music font (Bravura, a SMuFL font) that draw them.
//
// Most symbols are one SMuFL glyph. Where the font has no single glyph, a
// symbol is composed of several glyphs placed in font units (1/1000 em, y
// upwards), or drawn with letters of a text font. Symbols the code table
// leaves without a glyph draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kSymbolCount = 311;  // entry 0 holds no symbol

// The name table of the symbols, indexed by number; entry 0 is "UNNAMED".
const std::array<std::string, kSymbolCount>& SymbolNames();

struct SymbolGlyphPart
{
    char32_t code = 0;
    int16_t dx = 0;  // font units (1/1000 em) to the right
    int16_t dy = 0;  // font units upwards
};

struct SymbolGlyph
{
    enum class Kind : uint8_t { None, Music, Text };
    Kind kind = Kind::None;
    const char* description = "";  // SMuFL glyph name(s), or the letters of a text symbol
    uint8_t partCount = 0;
    SymbolGlyphPart parts[8] = {};
    bool italic = false;  // text symbols: italic letters
};

// The glyphs of a symbol (number 0..310; 0 and others without a glyph have
// kind None).
const SymbolGlyph& GetSymbolGlyph(int number);

// Text symbols are set in this face at this part of the music font's em.
inline constexpr char kSymbolTextFace[] = "Times New Roman";
inline constexpr float kSymbolTextEmFactor = 0.6f;
