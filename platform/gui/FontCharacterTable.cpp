// FontCharacterTable.cpp: a trimmed-array character table added to a font.
#include "platform/gui/FontCharacterTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Wider than this many characters the table would outweigh what it saves
// (two bytes a character; a music font reaching into the musical symbols
// block above the basic plane needs about 120,000).
constexpr uint32_t kMaxCharacters = 0x40000;

uint16_t U16(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                                 static_cast<uint8_t>(bytes[at + 1]));
}

uint32_t U32(std::string_view bytes, size_t at)
{
    return (static_cast<uint32_t>(U16(bytes, at)) << 16) | U16(bytes, at + 2);
}

void Put16(char* bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void Put32(char* bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, static_cast<uint16_t>(value >> 16));
    Put16(bytes, at + 2, static_cast<uint16_t>(value & 0xFFFF));
}

size_t PaddedToFour(size_t size)
{
    return (size + 3) & ~size_t(3);
}

struct Range
{
    size_t offset = 0;
    size_t length = 0;
};

bool Within(std::string_view bytes, size_t offset, size_t length)
{
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// (character, glyph) pairs of a format 4 table, as FreeType reads them; false
// when the table is cut short.
bool ReadFormat4(std::string_view font, Range table, uint32_t glyphCount,
                 std::vector<std::pair<uint32_t, uint16_t>>& mapped)
{
    if (table.length < 14)
        return false;
    const size_t segments = U16(font, table.offset + 6) / 2;
    const size_t ends = table.offset + 14;
    const size_t starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments;
    const size_t rangeOffsets = deltas + 2 * segments;
    const size_t end = table.offset + table.length;
    if (rangeOffsets + 2 * segments > end)
        return false;
    for (size_t i = 0; i < segments; ++i) {
        const uint32_t first = U16(font, starts + 2 * i);
        const uint32_t last = U16(font, ends + 2 * i);
        const uint16_t delta = U16(font, deltas + 2 * i);
        const size_t rangeOffsetAt = rangeOffsets + 2 * i;
        const uint16_t rangeOffset = U16(font, rangeOffsetAt);
        for (uint32_t c = first; c <= last && c < 0xFFFF; ++c) {
            uint32_t glyph;
            if (rangeOffset == 0) {
                glyph = (c + delta) & 0xFFFF;
            } else if (rangeOffset == 0xFFFF) {
                glyph = 0;  // a broken offset some fonts carry: no glyph
            } else {
                const size_t at = rangeOffsetAt + rangeOffset + 2 * (c - first);
                if (at + 2 > end)
                    return false;
                glyph = U16(font, at);
                if (glyph)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph && glyph < glyphCount)
                mapped.emplace_back(c, static_cast<uint16_t>(glyph));
        }
    }
    return true;
}

bool ReadFormat12(std::string_view font, Range table, uint32_t glyphCount,
                  std::vector<std::pair<uint32_t, uint16_t>>& mapped)
{
    if (table.length < 16)
        return false;
    const uint32_t groups = U32(font, table.offset + 12);
    if (groups > (table.length - 16) / 12)
        return false;
    for (uint32_t g = 0; g < groups; ++g) {
        const size_t at = table.offset + 16 + 12 * size_t(g);
        const uint32_t first = U32(font, at);
        const uint32_t last = U32(font, at + 4);
        const uint32_t firstGlyph = U32(font, at + 8);
        if (last < first || last - first > kMaxCharacters)
            return false;
        for (uint32_t c = first; c <= last; ++c) {
            const uint32_t glyph = firstGlyph + (c - first);
            if (glyph >= glyphCount)
                break;  // the rest of the group lies beyond the font's glyphs
            if (glyph)
                mapped.emplace_back(c, static_cast<uint16_t>(glyph));
        }
    }
    return true;
}

} // namespace

bool AddDirectCharacterTable(std::string_view font, const std::function<char*(size_t)>& allocate)
{
    if (font.size() < 12)
        return false;
    const uint32_t version = U32(font, 0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)
        return false;
    const size_t tableCount = U16(font, 4);
    if (!Within(font, 12, 16 * tableCount))
        return false;
    size_t cmapRecord = 0;
    Range cmap;
    uint32_t glyphCount = 0;
    for (size_t i = 0; i < tableCount; ++i) {
        const size_t record = 12 + 16 * i;
        const uint32_t tag = U32(font, record);
        const Range range{U32(font, record + 8), U32(font, record + 12)};
        if (!Within(font, range.offset, range.length))
            return false;
        if (tag == 0x636D6170 /* cmap */) {
            cmapRecord = record;
            cmap = range;
        } else if (tag == 0x6D617870 /* maxp */ && range.length >= 6) {
            glyphCount = U16(font, range.offset + 4);
        }
    }
    if (!cmapRecord || !glyphCount || cmap.length < 4)
        return false;
    const size_t subtableCount = U16(font, cmap.offset + 2);
    const size_t headerLength = 4 + 8 * subtableCount;
    if (subtableCount == 0 || headerLength > cmap.length)
        return false;

    // FreeType and Qt take the last Unicode table; the new one goes after it
    // and must keep the records in order, as HarfBuzz searches them.
    Range source;
    uint16_t sourceFormat = 0;
    for (size_t i = 0; i < subtableCount; ++i) {
        const size_t record = cmap.offset + 4 + 8 * i;
        const uint16_t platform = U16(font, record);
        const uint16_t encoding = U16(font, record + 2);
        const uint32_t offset = U32(font, record + 4);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const bool last = i + 1 == subtableCount;
        if (last && (platform > 3 || (platform == 3 && encoding > 10)))
            return false;
        if (!unicode)
            continue;
        if (offset < headerLength || offset + 8 > cmap.length)
            return false;
        const size_t at = cmap.offset + offset;
        sourceFormat = U16(font, at);
        const uint32_t length = sourceFormat == 12 ? U32(font, at + 4) : U16(font, at + 2);
        if (length > cmap.length - offset)
            return false;
        source = Range{at, length};
    }
    std::vector<std::pair<uint32_t, uint16_t>> mapped;
    if (sourceFormat == 4) {
        if (!ReadFormat4(font, source, glyphCount, mapped))
            return false;
    } else if (sourceFormat == 12) {
        if (!ReadFormat12(font, source, glyphCount, mapped))
            return false;
    } else {
        return false;  // none, or one that answers directly already
    }
    if (mapped.empty())
        return false;
    uint32_t lowest = mapped.front().first;
    uint32_t highest = lowest;
    for (const auto& [character, glyph] : mapped) {
        lowest = std::min(lowest, character);
        highest = std::max(highest, character);
    }
    const uint32_t count = highest - lowest + 1;
    if (count > kMaxCharacters)
        return false;

    // The new character map: the old records (their tables 8 bytes further
    // on), the new record, the old tables, the new table. It is appended at
    // the end of the file; the old map stays where it was, unreferenced, so
    // no other table moves. Every byte of the buffer is written: it comes
    // uninitialised, so that a large font is not cleared before it is copied.
    const size_t tableOffset = PaddedToFour(font.size());
    const size_t oldTablesLength = cmap.length - headerLength;
    const size_t oldTablesAt = tableOffset + headerLength + 8;
    const size_t newOffset = PaddedToFour(headerLength + 8 + oldTablesLength);
    const size_t glyphsAt = tableOffset + newOffset + 20;
    const size_t tableLength = glyphsAt + 2 * size_t(count) - tableOffset;
    const size_t total = PaddedToFour(tableOffset + tableLength);
    char* result = allocate(total);
    if (!result)
        return false;
    std::memcpy(result, font.data(), font.size());
    std::memset(result + font.size(), 0, tableOffset - font.size());
    Put16(result, tableOffset, 0);
    Put16(result, tableOffset + 2, static_cast<uint16_t>(subtableCount + 1));
    for (size_t i = 0; i < subtableCount; ++i) {
        const size_t record = cmap.offset + 4 + 8 * i;
        const size_t at = tableOffset + 4 + 8 * i;
        Put16(result, at, U16(font, record));
        Put16(result, at + 2, U16(font, record + 2));
        Put32(result, at + 4, U32(font, record + 4) + 8);
    }
    const size_t newRecord = tableOffset + 4 + 8 * subtableCount;
    Put16(result, newRecord, 3);
    Put16(result, newRecord + 2, 10);
    Put32(result, newRecord + 4, static_cast<uint32_t>(newOffset));
    std::memcpy(result + oldTablesAt, font.data() + cmap.offset + headerLength, oldTablesLength);
    std::memset(result + oldTablesAt + oldTablesLength, 0, tableOffset + newOffset - (oldTablesAt + oldTablesLength));
    const size_t newTable = tableOffset + newOffset;
    Put16(result, newTable, 10);  // format
    Put16(result, newTable + 2, 0);
    Put32(result, newTable + 4, 20 + 2 * count);  // length
    Put32(result, newTable + 8, 0);   // language
    Put32(result, newTable + 12, lowest);
    Put32(result, newTable + 16, count);
    std::memset(result + glyphsAt, 0, total - glyphsAt);
    for (const auto& [character, glyph] : mapped) {
        const size_t at = glyphsAt + 2 * size_t(character - lowest);
        if (result[at] == 0 && result[at + 1] == 0)  // the first of overlapping ranges wins, as in a search
            Put16(result, at, glyph);
    }
    uint32_t checksum = 0;
    for (size_t at = tableOffset; at < total; at += 4) {
        uint32_t word;
        std::memcpy(&word, result + at, 4);
        checksum += __builtin_bswap32(word);  // the file's words are big-endian
    }
    Put32(result, cmapRecord + 4, checksum);
    Put32(result, cmapRecord + 8, static_cast<uint32_t>(tableOffset));
    Put32(result, cmapRecord + 12, static_cast<uint32_t>(tableLength));
    return true;
}

std::string WithDirectCharacterTable(std::string_view sfnt)
{
    std::string result;
    if (!AddDirectCharacterTable(sfnt, [&result](size_t size) {
            result.resize(size);
            return result.data();
        }))
        return {};
    return result;
}
