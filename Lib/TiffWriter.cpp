// TiffWriter.cpp: one-page TIFF files through libtiff.
#include "Lib/TiffWriter.h"

#include "platform/SharedLibrary.h"

#include <QImage>

#include <tiffio.h>

#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

// libtiff and the picture libraries it brings with it (JPEG, WebP, LERC,
// JBIG, ...) are loaded when the first TIFF file is written instead of at
// every start of the program: most runs write none.
struct TiffLibrary
{
    decltype(&TIFFOpen) open = nullptr;
    decltype(&TIFFSetField) setField = nullptr;
    decltype(&TIFFDefaultStripSize) defaultStripSize = nullptr;
    decltype(&TIFFWriteScanline) writeScanline = nullptr;
    decltype(&TIFFClose) close = nullptr;
};

// Null when the library cannot be loaded; the reason goes to the console once.
const TiffLibrary* Tiff()
{
    static const TiffLibrary library = [] {
        TiffLibrary loaded;
        void* handle = dlopen(TAVRIN_TIFF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle && FindLibraryFunction(handle, "TIFFOpen", loaded.open) && FindLibraryFunction(handle, "TIFFSetField", loaded.setField) &&
            FindLibraryFunction(handle, "TIFFDefaultStripSize", loaded.defaultStripSize) &&
            FindLibraryFunction(handle, "TIFFWriteScanline", loaded.writeScanline) && FindLibraryFunction(handle, "TIFFClose", loaded.close))
            return loaded;
        const char* reason = dlerror();
        std::fprintf(stderr, "tavrin: TIFF files cannot be written: %s\n", reason ? reason : TAVRIN_TIFF_LIBRARY);
        return TiffLibrary{};
    }();
    return library.open ? &library : nullptr;
}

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
    const TiffLibrary* tiff = Tiff();
    if (!tiff)
        return false;
    TIFF* tif = tiff->open(path.c_str(), "w");
    if (!tif)
        return false;
    const uint32_t width = static_cast<uint32_t>(image.width());
    const uint32_t height = static_cast<uint32_t>(image.height());
    tiff->setField(tif, TIFFTAG_IMAGEWIDTH, width);
    tiff->setField(tif, TIFFTAG_IMAGELENGTH, height);
    tiff->setField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    tiff->setField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    tiff->setField(tif, TIFFTAG_COMPRESSION, TiffCompressionFor(compression, bilevel));
    if (bilevel) {
        tiff->setField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        tiff->setField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        // Bit 1 is white, as in the picture's table (black, white).
        tiff->setField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    } else {
        tiff->setField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        tiff->setField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        tiff->setField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    }
    tiff->setField(tif, TIFFTAG_ROWSPERSTRIP, tiff->defaultStripSize(tif, 0));
    if (dpi > 0) {
        tiff->setField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
        tiff->setField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
        tiff->setField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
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
        ok = tiff->writeScanline(tif, row.data(), y, 0) >= 0;
    }
    tiff->close(tif);
    if (!ok)
        std::remove(path.c_str());
    return ok;
}
