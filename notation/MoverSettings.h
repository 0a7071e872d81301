// MoverSettings.h: the record a move tool hands to the object it drags.
#pragma once

#include <cstdint>

struct MoverSettings
{
    MoverSettings() = default;
    MoverSettings(int16_t m, int16_t i) : mode(m), index(i) {}

    int16_t mode = 0;     // for shapes and spans: the handle being dragged
    int16_t index = 0;
    // Bits of `changed`: the dropped object reports a change of the document, or only asks
    // for its place to be drawn again.
    static constexpr uint16_t kChanged = 1;
    static constexpr uint16_t kRedraw = 2;

    uint16_t changed = 0; // bit 0: the dropped object reports a change; bit 1: redraw only
    uint8_t flags = 0;    // bit 0: key or move already handled
    uint8_t creating = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
};
