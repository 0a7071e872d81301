// BitmapSupport.h: the parts of bitmap handling that need no drawing: where a
// bitmap file is found, numbered bitmap names, and the pieces that tile a
// rectangle. The drawing classes (ovBitmap, BitmapHandle) build on these.
#pragma once

#include "core/stream/CRect.h"

#include <string>
#include <vector>

// The file a bitmap name stands for: a name without folder part is first
// looked for in the program's bitmap folder; otherwise, or when it is not
// there, the name as it stands. Throws std::runtime_error with "File %s is
// missing.\n" (in the current language) when neither exists.
std::string FindBitmapFile(const std::string& name);

// The name of a numbered bitmap: `format` with one integer, cut to 99
// characters ("Note%d.bmp" with 3 gives "Note3.bmp").
std::string FormatBitmapName(const char* format, int number);

// The rectangles a bitmap of `width` x `height` is copied into to tile
// `area`, each copied from the bitmap's top-left corner at the rectangle's
// size: column by column from the left, each with its whole rows from the
// top and then the rest row; the rest column last. Nothing for an empty
// bitmap or area.
std::vector<CRect> TilePieces(int width, int height, const CRect& area);
