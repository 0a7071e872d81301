// PieceMarks.h: the editing state a piece's systems show as coloured marks: the
// play position, the events marked by a check or a search, the input cursor,
// sections, the active staff bar, help numbers and the measures shown while a
// system or a staff is dragged. None of it is stored in files.
#pragma once

#include <cstdint>
#include <vector>

class Event;

struct PieceMarks
{
    // The bar being played and the play time in it (ticks from the bar's start).
    int32_t playBar = -1;
    int32_t playTime = 0;

    // Events marked by a check or a search, in the order they are numbered.
    struct MarkedEvent
    {
        const Event* event = nullptr;
        int32_t staff = 0;
        int32_t bar = 0;
    };
    std::vector<MarkedEvent> markedEvents;

    // The input cursor: the first of its parts that is set (not -1) is shown.
    struct InputCursor
    {
        int32_t staff = -1;         // the whole staff
        int32_t voice = -1;         // the voice's band of `voiceStaff`
        int32_t voiceStaff = -1;
        int32_t gap = -1;           // the gap before row `gap` (the number of rows: after the last)
        int32_t barLine = -1;       // the bar line at the start of this bar
        int32_t anchorBar = -1;     // an anchor on the bottom line of `anchorStaff`
        int32_t anchorStaff = -1;
    };
    InputCursor cursor;

    // A run of events of one voice, shown inverted.
    struct Section
    {
        const Event* start = nullptr;
        const Event* end = nullptr;
        int32_t startBar = 0;
        int32_t endBar = 0;
        int32_t staff = 0;
        int32_t voice = 0;          // the voice's number in its staff, from 0
    };
    std::vector<Section> sections;

    // The staff bar being edited (staff and bar), outlined while the piece is active.
    int32_t activeStaffBarStaff = -1;
    int32_t activeStaffBarBar = -1;

    // Bars without a printed number show a grey help number while the piece is active.
    bool showHelpNumbers = false;
    // The document's guide view: every bar line shows its line-break mark.
    bool guideView = false;

    // User spacing of staves: the ruler measures rows (mode 0 the row and the next,
    // 1 the row and the previous, 2 every pair up to the row).
    int32_t rulerMode = 0;
    int32_t rulerRow = -1;

    // Play-cursor drawing stops for good after it failed once.
    bool playCursorBroken = false;
};
