// TextFrame.h: the box attributes of a text (margins, fill, frame line and
// shape) and the named frame presets.
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class ParTab;

enum TextFrameShape : uint8_t {
    kFrameNone = 0, kFrameCircle = 1, kFrameOval = 2, kFrameRBox = 3,
    kFrameBox = 4, kFrameHLines = 5, kFrameTopLine = 6, kFrameBotLine = 7,
};

class TextFrame
{
public:
    bool SetHMargin(int16_t v);   // true when it changed
    bool SetVMargin(int16_t v);
    // The shape of that name (any case), or 255 for an unknown name; framed
    // is set unless the stored shape is 0.
    void SetFrameByName(const std::string& name);
    bool Differs(const TextFrame& other) const;
    bool operator==(const TextFrame& other) const { return !Differs(other) && framed == other.framed && frameSlot == other.frameSlot; }
    void Serialize(BinaryStream& s);
    // filled, fillcolor, framed, frame, framecolor, frameline, hmargin, vmargin.
    void AddKeys(ParTab& tab);

    int16_t hmargin = 0;
    int16_t vmargin = 0;
    uint32_t fillcolor = 0xE0E0E0;
    uint32_t framecolor = 0;
    bool framed = false;
    bool filled = false;
    int16_t frameline = 40;
    uint8_t frame = kFrameNone;
    uint8_t spare = 2;             // carried through files unchanged
    int8_t frameSlot = -1;         // preset the frame comes from; -1 and 0 none
};

struct TextFrameSlot
{
    TextFrame frame;
    std::string name;
    void Serialize(BinaryStream& s);
};
