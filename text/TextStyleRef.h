// TextStyleRef.h: a text's reference to its style: slot number and scale index.
#pragma once

#include <cstdint>

class BinaryStream;

struct TextStyleRef
{
    int16_t slot = -1;    // -1 none
    int16_t scale = -1;   // -1 none

    TextStyleRef() = default;
    TextStyleRef(int s, int sc) : slot(static_cast<int16_t>(s)), scale(static_cast<int16_t>(sc)) {}

    bool operator==(const TextStyleRef& o) const { return slot == o.slot && scale == o.scale; }
    bool operator!=(const TextStyleRef& o) const { return !(*this == o); }
    bool IsNone() const { return slot < 0; }
    // slot then scale, each a signed 16-bit value.
    void Serialize(BinaryStream& s);
    // The int32 form of the display-order list: slot low, scale high.
    int32_t Packed() const { return static_cast<int32_t>(static_cast<uint16_t>(slot) | (static_cast<uint32_t>(static_cast<uint16_t>(scale)) << 16)); }
    static TextStyleRef FromPacked(int32_t v)
    {
        TextStyleRef r;
        r.slot = static_cast<int16_t>(v & 0xFFFF);
        r.scale = static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
        return r;
    }
};
