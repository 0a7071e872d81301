// TextRefPicture.h: the picture beside the reference-point choice of the text
// properties dialog, drawn here because the program ships no picture file
// for it: a text box with its three horizontal and four vertical reference
// points marked.
#pragma once

#include "Lib/Bitmap.h"

// A framed sample text, `width` x `height` pixels, with the reference lines
// (left, center, right; top, center, baseline, bottom) drawn and named.
ovBitmap DrawTextRefPointPicture(int width, int height);
