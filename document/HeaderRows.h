// HeaderRows.h: where the arrangement of a piece's header texts put its four rows
// (top, left, right, bottom of the title layout) and each text inside its row.
#pragma once

#include <cstdint>

struct HeaderRows
{
    struct Row
    {
        int32_t y = 0;
        int32_t height = 0;
        bool placed = false;
    };
    Row rows[4];
    int32_t offsets[5] = {};   // per header slot: its y inside its row
};
