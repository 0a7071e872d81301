// TextParagraph.h: paragraph attributes of a text (indent, indented lines,
// alignment, line spacing) and the text's anchor point (TextRefPos).
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class ParTab;

enum TextAlign : uint8_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignFill = 3, kAlignEnum = 4 };
enum HRefPos : uint8_t { kHRefLeft = 0, kHRefCenter = 1, kHRefRight = 2 };
enum VRefPos : uint8_t { kVRefTop = 0, kVRefBase = 1, kVRefCenter = 2, kVRefBottomBase = 3, kVRefBottom = 4 };

class TextParagraph
{
public:
    bool SetAlign(uint8_t a);     // true when it changed
    bool operator==(const TextParagraph& o) const
    {
        return parindent == o.parindent && numindent == o.numindent && align == o.align && stretch == o.stretch;
    }
    bool operator!=(const TextParagraph& o) const { return !(*this == o); }
    void Serialize(BinaryStream& s);
    // align, parindent, numindent, stretch.
    void AddKeys(ParTab& tab);

    int16_t parindent = 0;
    int8_t numindent = 1;     // n > 0 the first n lines, n < 0 from line -n on
    uint8_t align = kAlignLeft;
    int16_t stretch = 100;    // line spacing in per cent
};

class TextRefPos
{
public:
    bool operator==(const TextRefPos& o) const { return hrefpos == o.hrefpos && vrefpos == o.vrefpos; }
    bool operator!=(const TextRefPos& o) const { return !(*this == o); }
    void Serialize(BinaryStream& s);
    // hrefpos, vrefpos.
    void AddKeys(ParTab& tab);

    uint8_t hrefpos = kHRefLeft;
    uint8_t vrefpos = kVRefTop;
};

// The horizontal offset of an anchored box of width w: 0, w/2 or w.
int HRefOffset(int hrefpos, int width);

struct TextParagraphSlot
{
    TextParagraph paragraph;
    std::string name;
};

struct TextRefPosSlot
{
    TextRefPos refPos;
    std::string name;
};
