// QuickPalette.cpp: the quick popup of text cells at the mouse pointer.
#include "Lib/widgets/QuickPalette.h"

#include "Lib/widgets/QuickPopup.h"

#include <QCursor>

namespace {

QuickPopup* g_runningQuickPalette = nullptr;

} // namespace

int RunQuickPalette(HWND window, const QuickPaletteCells& cells)
{
    if (cells.texts.empty())
        return -1;
    QuickPopup popup(window);
    QuickPopupController& c = *popup.Controller();
    c.SetRows(cells.rows > 0 ? cells.rows : 1);
    for (size_t i = 0; i < cells.texts.size(); ++i)
        c.AddTextItem(cells.texts[i], static_cast<int>(i));
    c.SetMarked(cells.marked);
    c.ComputeContentSize();
    QuickPopup* before = g_runningQuickPalette;
    g_runningQuickPalette = &popup;
    try {
        c.RunModal(QCursor::pos());
    } catch (...) {
        g_runningQuickPalette = before;
        throw;
    }
    g_runningQuickPalette = before;
    return c.GetSelection();
}

QuickPopup* RunningQuickPalette()
{
    return g_runningQuickPalette;
}
