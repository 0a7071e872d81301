// ViewFocus.cpp: the debug frames of the view's last focus.
#include "document/ViewFocus.h"

#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"

void ViewFocus::Draw(XDC& dc, int pageIndex, int focusRectSwitch) const
{
    if (focusRectSwitch == 0 || page != pageIndex)
        return;
    const Pen contextPen(RGB(250, 50, 0), 3);
    const Pen targetPen(RGB(0, 50, 250), 3);
    dc.SelectBrush(StockBrush(NULL_BRUSH));
    dc.SelectPen(&contextPen);
    dc.DrawRectangleScaled(context);
    dc.SelectPen(&targetPen);
    dc.DrawRectangleScaled(target);
    dc.RestorePen();
    dc.RestoreBrush();
}
