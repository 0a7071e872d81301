// VoiceCountDialog.h: the question into how many voices a voice of chords is
// split, for the staff tools.
#pragma once

#include "Lib/WinTypes.h"

// Asks over `window` how many voices a split makes: two or three when the
// largest chord has three notes, else two to four; `preset` is the number
// chosen beforehand (kept within the choices). 0 when cancelled.
int AskVoiceSplitCount(HWND window, int largest, int preset);
