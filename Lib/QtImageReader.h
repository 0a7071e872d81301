// QtImageReader.h: the program's picture reader and writer: Qt's image
// plug-ins decode and encode the files; pixels travel as 32-bit memory bitmaps.
#pragma once

#include "layout/xdc/ImageReader.h"

class QtImageReader : public ImageReader
{
public:
    bool Read(const std::string& path, int imageType, LoadedImage& out) override;
};

class QtImageWriter : public ImageWriter
{
public:
    // Black and white is written as a one-bit picture (dithered); the option is the quality (0: default).
    bool Write(const Bitmap32& pixels, const std::string& path, int imageType, bool colour, int option) override;
    // GIF through giflib, TIF through libtiff, the others through Qt; resampled
    // with Qt's smooth scaling; JPG at quality 99 unless told; one-bit pictures
    // have black and white as the first two colours of their table.
    bool WriteImage(const Bitmap32& pixels, const std::string& path, int imageType,
                    const ImageWriteOptions& options) override;
};
