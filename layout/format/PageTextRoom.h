// PageTextRoom.h: the room that texts fixed on a page take at the top and at the foot of
// its type area, which the systems placed on that page keep free.
#pragma once

#include <vector>

class Doc;

struct PageTextRoom
{
    int top = 0;        // from the type area's top down to below the lowest text near it
    int bottom = 0;     // from the highest text near the foot down to the type area's bottom
};

// The clearance kept between a page's text and the music beside it (1/100 mm).
constexpr int kPageTextClearance = 200;

// One entry per page that holds such texts, indexed by page; a page beyond the list has none.
// A text lying in the upper half of the type area takes room at the top, one in the lower half
// at the foot; a text wholly outside the type area (a header in the margin) takes none.
std::vector<PageTextRoom> MeasurePageTextRoom(const Doc& doc);

// The room of `page` in the list (none beyond it).
PageTextRoom PageTextRoomOf(const std::vector<PageTextRoom>& rooms, int page);
