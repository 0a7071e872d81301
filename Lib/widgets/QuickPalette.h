// QuickPalette.h: a quick popup of text cells at the mouse pointer for code
// that does not see the toolkit (the tools' key palette): one call shows it,
// waits for the click that ends it and answers the cell picked.
#pragma once

#include "Lib/WinTypes.h"

#include <string>
#include <vector>

class QuickPopup;

struct QuickPaletteCells
{
    std::vector<std::string> texts;   // one per cell, row after row
    int rows = 1;
    int marked = -1;                  // the cell of the current value, -1 none
};

// Shows the palette at the mouse pointer over `window` until a click ends
// it; the index of the picked cell, -1 when the click picked none.
int RunQuickPalette(HWND window, const QuickPaletteCells& cells);

// The palette RunQuickPalette shows now, null when none: tests pick its cells.
QuickPopup* RunningQuickPalette();
