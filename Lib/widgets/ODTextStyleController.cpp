// ODTextStyleController.cpp: painting and repainting the style sample.
#include "Lib/widgets/ODTextStyleController.h"

#include "Lib/WinHandles.h"
#include "layout/xdc/XDC.h"

void ODTextStyleController::SetStyle(const TextStyleRef& style)
{
    _sample.SetStyle(style);
    if (_h.Handle())
        InvalidateRect(_h.Handle(), nullptr, false);
}

bool ODTextStyleController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    if (!item || !item->dc)
        return true;
    *status = 0;
    _sample.Paint(*item->dc, CRect(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom));
    return true;
}

bool ODTextStyleController::OnLButtonDown(int, int, unsigned)
{
    if (_sample.OnLeftButtonDown())
        _h.Refresh();
    return true;
}
