// ImageReader.h: reading picture files into memory bitmaps. Drawing code does
// not decode image formats itself: the program installs a reader (the Qt one
// of the window library) and every picture goes through it. Without one, no
// picture can be read and pictures show their placeholders.
#pragma once

#include "layout/xdc/Bitmap32.h"

#include <string>
#include <string_view>

// The image types of picture files, by what their extension names.
enum ImageType : int { kImageGif = 0, kImageBmp = 1, kImageJpg = 2, kImagePng = 3, kImageTif = 4 };

// "GIF", "BMP", "JPG", "PNG" or "TIF"; "" for any other index.
inline const char* GetGraphicFormatName(int index)
{
    static const char* const kNames[] = {"GIF", "BMP", "JPG", "PNG", "TIF"};
    return index >= 0 && index < 5 ? kNames[index] : "";
}

// The image type of a path's extension (compared without regard to case), -1 when unknown.
inline int ImageTypeFromPath(std::string_view path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return -1;
    std::string ext(path.substr(dot + 1));
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == "gif")
        return kImageGif;
    if (ext == "bmp" || ext == "dib")
        return kImageBmp;
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe")
        return kImageJpg;
    if (ext == "png")
        return kImagePng;
    if (ext == "tif" || ext == "tiff")
        return kImageTif;
    return -1;
}

// A picture read from a file: its pixels and its horizontal resolution.
struct LoadedImage
{
    Bitmap32 pixels;
    int dpi = 0;   // 0 when the file gives none
};

class ImageReader
{
public:
    virtual ~ImageReader() = default;
    // Reads the file as the given image type; false when it cannot be read as one.
    virtual bool Read(const std::string& path, int imageType, LoadedImage& out) = 0;
};

namespace image_reader_detail {
inline ImageReader*& Installed()
{
    static ImageReader* reader = nullptr;
    return reader;
}
}  // namespace image_reader_detail

// The installed reader, or null.
inline ImageReader* TheImageReader()
{
    return image_reader_detail::Installed();
}
// Installs `reader` (not owned; null takes it away).
inline void SetImageReader(ImageReader* reader)
{
    image_reader_detail::Installed() = reader;
}
// Tests: installs a reader for one scope.
class ScopedImageReader
{
public:
    explicit ScopedImageReader(ImageReader* reader) { SetImageReader(reader); }
    ~ScopedImageReader() { SetImageReader(nullptr); }
    ScopedImageReader(const ScopedImageReader&) = delete;
    ScopedImageReader& operator=(const ScopedImageReader&) = delete;
};

// How a picture is written: depth, resolution, a size factor and the
// formats' own settings.
struct ImageWriteOptions
{
    bool colour = true;        // false: one bit per pixel (GIF: two colours of its table)
    int quality = 0;           // JPG quality (0: the format's default)
    int dpi = 0;               // resolution stored in the file (0: none)
    double resample = 1.0;     // size factor (1.0 or not above 0: as drawn)
    int tifCompression = 0;    // TIF: 1 none, 2 RLE, 3 fax group 3, 4 fax group 4, 5 LZW, 6/7 JPEG; 0 LZW
};

// Writing memory bitmaps as picture files (snapshots). The program installs
// the Qt writer of the window library; without one nothing can be written.
class ImageWriter
{
public:
    virtual ~ImageWriter() = default;
    // Writes the pixels in the image type; `colour` false writes black and white.
    // `option` is the format's quality setting (0: the format's default).
    virtual bool Write(const Bitmap32& pixels, const std::string& path, int imageType, bool colour, int option) = 0;
    // The same with every setting; false when the type is unknown or the file
    // could not be written completely.
    virtual bool WriteImage(const Bitmap32& pixels, const std::string& path, int imageType,
                            const ImageWriteOptions& options)
    {
        return Write(pixels, path, imageType, options.colour, options.quality);
    }
};

namespace image_reader_detail {
inline ImageWriter*& InstalledWriter()
{
    static ImageWriter* writer = nullptr;
    return writer;
}
}  // namespace image_reader_detail

inline ImageWriter* TheImageWriter()
{
    return image_reader_detail::InstalledWriter();
}
inline void SetImageWriter(ImageWriter* writer)
{
    image_reader_detail::InstalledWriter() = writer;
}
class ScopedImageWriter
{
public:
    explicit ScopedImageWriter(ImageWriter* writer) { SetImageWriter(writer); }
    ~ScopedImageWriter() { SetImageWriter(nullptr); }
    ScopedImageWriter(const ScopedImageWriter&) = delete;
    ScopedImageWriter& operator=(const ScopedImageWriter&) = delete;
};
