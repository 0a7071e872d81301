// SelectedBlock.h: a selected rectangular block of a piece, kept apart from the piece so
// that the records and undo steps holding blocks need not include the whole piece.
#pragma once

#include <cstdint>

// Bars first..last, staves first..last.
struct SelectedBlock
{
    int32_t firstBar = 0, firstStaff = 0, lastBar = 0, lastStaff = 0;
};
