// LinePictures.h: the small pictures of the line dialogs, drawn here because
// the program ships no picture files for them: a line's end marks and a dash
// pattern.
#pragma once

#include "Lib/Bitmap.h"

#include <utility>
#include <vector>

// A short line with end mark `mark` (0 to 8: plain, circle, dash, open and
// closed arrow, hooks up, down, left and right) at its left end (`atStart`)
// or its right end, `size` pixels square.
ovBitmap DrawLineTipPicture(int mark, bool atStart, int size);
// A horizontal line 8 pixels in from both ends, cut into the dashes
// (offset, length) along it (none: solid), `width` x `height`.
ovBitmap DrawDashPicture(int width, int height, const std::vector<std::pair<int, int>>& dashes, int thickness);
