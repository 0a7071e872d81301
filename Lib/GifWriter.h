// GifWriter.h: pictures written as GIF through giflib (Qt reads GIF but does
// not write it): the colours reduced to one table of at most 256.
#pragma once

#include <string>

class QImage;

// Writes `image` to `path`; false when the file cannot be written.
bool WriteGifFile(const QImage& image, const std::string& path);
