// ViewFocus.h: the last area the document view scrolled into view: its page, the target
// rectangle and the larger context around it; a debug switch frames them on the page.
#pragma once

#include "core/stream/CRect.h"

#include <cstdint>

class XDC;

struct ViewFocus
{
    int32_t page = -1;   // -1: no area yet
    CRect target;
    CRect context;

    // Stored by the view before it decides whether to scroll; overwrites the whole record.
    void Store(int pageIndex, const CRect& contextRect, const CRect& targetRect)
    {
        page = pageIndex;
        context = contextRect;
        target = targetRect;
    }
    // The last step of painting page `pageIndex`: with the "focusrect" switch on and the
    // stored page being this one, the context frame, then the target frame (page units).
    void Draw(XDC& dc, int pageIndex, int focusRectSwitch) const;
};
