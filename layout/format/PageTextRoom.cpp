// PageTextRoom.cpp: the room of the texts fixed on the document's pages.
#include "layout/format/PageTextRoom.h"

#include "document/Doc.h"
#include "document/VListElement.h"
#include "text/VText.h"

#include <algorithm>

std::vector<PageTextRoom> MeasurePageTextRoom(const Doc& doc)
{
    std::vector<PageTextRoom> rooms;
    const int height = doc._printableHeight;
    const int topMargin = doc._pageLayout.topMargin;
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        const VListElement* e = doc.GetVListElement(i);
        if (e->_placement != VListElement::kFixed || e->GetKind() != VListElement::kText || e->_excluded
            || e->_invisible)
            continue;
        const auto* text = dynamic_cast<const VText*>(e);
        if (!text)
            continue;
        // Where the text stands, measured from the type area's top as the systems are.
        const int anchor = e->origin == 1 ? e->preSpace - topMargin : e->preSpace;
        const CRect box = text->GetBox();
        const int top = anchor + box.top;
        const int bottom = anchor + box.bottom;
        if (bottom <= 0 || top >= height || bottom <= top)
            continue;
        const size_t page = static_cast<size_t>(std::max(e->_pageFrom, 0));
        if (rooms.size() <= page)
            rooms.resize(page + 1);
        if (top + bottom > height)
            rooms[page].bottom = std::max(rooms[page].bottom, height - top + kPageTextClearance);
        else
            rooms[page].top = std::max(rooms[page].top, bottom + kPageTextClearance);
    }
    return rooms;
}

PageTextRoom PageTextRoomOf(const std::vector<PageTextRoom>& rooms, int page)
{
    return page >= 0 && static_cast<size_t>(page) < rooms.size() ? rooms[static_cast<size_t>(page)] : PageTextRoom();
}
