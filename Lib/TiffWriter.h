// TiffWriter.h: pictures written as TIFF through libtiff (Qt writes TIFF only
// with an extra plug-in): one bit per pixel or 24-bit colour, with resolution.
#pragma once

#include <string>

class QImage;

// `compression` in libtiff's numbering: 1 none, 2 CCITT RLE, 3 fax group 3,
// 4 fax group 4, 5 LZW, 6 and 7 JPEG. The fax kinds exist for one-bit
// pictures only and JPEG for colour only: other pairs, and 0, use LZW.
// False when the file cannot be written completely.
bool WriteTiffFile(const QImage& image, const std::string& path, int compression, int dpi);
