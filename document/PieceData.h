// PieceData.h: an in-memory copy of a piece's layout state: its staff groups,
// frames, selection, voltas, place and size, indications, edit locks and
// rehearsal-mark style. Undo keeps one before and one after an edit of them.
#pragma once

#include "core/stream/CPoint.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "document/PageFrames.h"
#include "voices/EventRange.h"
#include "voices/MeterRules.h"
#include "voices/StaffGrouping.h"
#include "voices/StoredStaffPositions.h"
#include "voices/Volta.h"

#include <memory>
#include <optional>
#include <vector>

struct PieceData
{
    // staff groups; an absent bracket or brace list stays absent
    std::vector<StaffGrouping> barlineGroups;
    std::optional<StaffGrouping> bracketGroup;
    std::optional<StaffGrouping> braceGroup;

    // frames: fixed pages, system positions, hand-set staff positions, line breaks
    PageFrames pageFrames;
    std::vector<int32_t> systemPositions;
    StoredStaffPositions staffPositions;
    std::vector<int32_t> savedSystems;

    // selection
    std::vector<SelectedBlock> selectedBlocks;
    std::vector<EventRange> selectedRanges;

    // copies of the voltas (shared: a record can be restored more than once)
    std::vector<std::shared_ptr<const Volta>> voltas;

    // place and size
    CPoint pos;
    int32_t w = -1;
    int32_t hsize = -1;
    int32_t leftSkip = 0, rightSkip = 0;

    // the element's placement fields
    unsigned char placement = 0;
    unsigned char origin = 0;
    unsigned char flags = 0;
    int32_t preSpace = 0;
    int32_t pageFrom = -1, pageTo = -1;

    // indications
    int32_t clefIndication = 2, meterIndication = 1, keyIndication = 2;
    unsigned char overlapHeads = 2;
    bool joinRests = true;
    signed char initBarline = 0;
    bool shrinkStems = true;
    MeterDisplay meterDisplay;
    bool hideChords = false;
    bool hideMetronome = false;

    int32_t locks = 0;
    RehearsalMarkStyle rehearsalStyle;
};
