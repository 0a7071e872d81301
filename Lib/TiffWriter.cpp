// TiffWriter.cpp: one-page TIFF files through libtiff.
#include "Lib/TiffWriter.h"

#include <QImage>

#include <tiffio.h>

#include <cstdio>
#include <vector>

namespace {

uint16_t TiffCompressionFor(int asked, bool bilevel)
{
    if (asked == 1)
        return COMPRESSION_NONE;
    if (bilevel && asked == 2)
        return COMPRESSION_CCITTRLE;
    if (bilevel && asked == 3)
        return COMPRESSION_CCITTFAX3;
    if (bilevel && asked == 4)
        return COMPRESSION_CCITTFAX4;
    if (!bilevel && (asked == 6 || asked == 7))
        return COMPRESSION_JPEG;
    return COMPRESSION_LZW;
}

} // namespace

bool WriteTiffFile(const QImage& source, const std::string& path, int compression, int dpi)
{
    if (source.isNull())
        return false;
    const bool bilevel = source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB;
    const QImage image = bilevel ? source.convertToFormat(QImage::Format_Mono) : source.convertToFormat(QImage::Format_RGB888);
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    const uint32_t width = static_cast<uint32_t>(image.width());
    const uint32_t height = static_cast<uint32_t>(image.height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, TiffCompressionFor(compression, bilevel));
    if (bilevel) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        // Bit 1 is white, as in the picture's table (black, white).
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    } else {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (dpi > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    // The table of a one-bit picture decides which bit is black.
    const bool oneIsBlack = bilevel && image.colorCount() >= 2 && qGray(image.color(1)) < qGray(image.color(0));
    const tmsize_t rowBytes = bilevel ? static_cast<tmsize_t>((width + 7) / 8) : static_cast<tmsize_t>(width) * 3;
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    bool ok = true;
    for (uint32_t y = 0; ok && y < height; ++y) {
        const uchar* line = image.constScanLine(static_cast<int>(y));
        for (tmsize_t i = 0; i < rowBytes; ++i)
            row[static_cast<size_t>(i)] = oneIsBlack ? static_cast<unsigned char>(~line[i]) : line[i];
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    if (!ok)
        std::remove(path.c_str());
    return ok;
}
