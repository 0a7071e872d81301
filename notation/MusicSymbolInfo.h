// MusicSymbolInfo.h: the table of music symbols by id: placement, Oxel name, glyph, category.
#pragma once

#include <cstdint>
#include <string>

struct MusicSymbolInfo
{
    uint8_t align = 0;        // vertical alignment (a)
    uint8_t xMode = 0;        // horizontal mode (b); 0 absolute x
    int16_t xValue = 0;       // horizontal value (c)
    uint8_t barAnchor = 0;    // default anchor (d): 1 the staff bar, 0 the event
    uint8_t flip = 0;         // a second glyph (glyph + 1) chosen by a non-zero code
    int16_t yMode = 0;        // y mode (k); 0 absolute y, 7 beside a note head
    int16_t yOffset = 0;      // (e)
    int16_t minDistance = 0;  // (f)
    std::string name;         // the keyword of the Oxel symbol commands
    int32_t id = 0;
    int32_t glyph = 0;
    int32_t category = 0;     // (g) 0 other, 1 ornaments, 2 articulations, 3 dynamics, 4 fingerings
};

inline constexpr int kMusicSymbolCount = 174;
inline constexpr int kFreeGlyphSymbol = 167;

// Row `id` (0 to 173); a bad id is our bug.
const MusicSymbolInfo& GetMusicSymbolInfo(int id);
