// FontChooser.h: the desktop's font chooser for the font buttons of the
// dialogs, with the height crossing it in the program's TeX-point scale.
#pragma once

#include "Lib/WinHandles.h"
#include "layout/xdc/XdcTypes.h"

// Opens the chooser over `owner` on the record's face, weight, italic,
// underline and height (TeX points, negative for the character height). The
// chooser is offered the height enlarged (x 1.333, as the desktop's pixels
// are to points) and shows it as points; true after OK with the chosen font
// in the record and its height brought back (x 0.7501876). After Cancel the
// record's height stays enlarged: callers keep their own font.
bool ChooseFontDialog(HWND owner, LogFont& font);
