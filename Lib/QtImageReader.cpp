#include "Lib/QtImageReader.h"

#include "Lib/GifWriter.h"
#include "Lib/TiffWriter.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

bool QtImageReader::Read(const std::string& path, int imageType, LoadedImage& out)
{
    const char* format = GetGraphicFormatName(imageType);
    if (format[0] == '\0')
        return false;
    // The format comes from the extension, as the file was named; the reader
    // still checks the content and refuses a file that is no such picture.
    QImageReader reader(QString::fromUtf8(path.c_str()), QByteArray(format).toLower());
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap32 pixels(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.Bits() + static_cast<size_t>(y) * pixels.Stride(), image.constScanLine(y),
                    static_cast<size_t>(pixels.Stride()));
    out.pixels = std::move(pixels);
    out.dpi = image.dotsPerMeterX() > 0 ? static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254)) : 0;
    return true;
}

bool QtImageWriter::Write(const Bitmap32& pixels, const std::string& path, int imageType, bool colour, int option)
{
    ImageWriteOptions options;
    options.colour = colour;
    options.quality = option;
    return WriteImage(pixels, path, imageType, options);
}

bool QtImageWriter::WriteImage(const Bitmap32& pixels, const std::string& path, int imageType,
                               const ImageWriteOptions& options)
{
    const char* format = GetGraphicFormatName(imageType);
    if (format[0] == '\0' || pixels.IsEmpty())
        return false;
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.Height(); ++y)
        std::memcpy(image.scanLine(y), pixels.Bits() + static_cast<size_t>(y) * pixels.Stride(),
                    static_cast<size_t>(pixels.Stride()));
    if (options.resample > 0 && options.resample != 1.0) {
        const int width = std::max(1, static_cast<int>(std::lround(image.width() * options.resample)));
        const int height = std::max(1, static_cast<int>(std::lround(image.height() * options.resample)));
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // JPG has no one-bit form: it is always written in colour.
    const bool colour = options.colour || imageType == 2;
    if (colour) {
        image = image.convertToFormat(QImage::Format_RGB888);
    } else {
        const QList<QRgb> blackWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        image = image.convertToFormat(QImage::Format_Mono, blackWhite);
    }
    if (options.dpi > 0) {
        const int perMetre = static_cast<int>(std::lround(options.dpi / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
    }
    if (imageType == 0)
        return WriteGifFile(image, path);   // Qt has no GIF writer; GIF keeps no resolution
    if (imageType == 4)
        return WriteTiffFile(image, path, options.tifCompression, options.dpi);
    QImageWriter writer(QString::fromUtf8(path.c_str()), QByteArray(format).toLower());
    if (options.quality > 0)
        writer.setQuality(options.quality);
    else if (imageType == 2)
        writer.setQuality(99);
    return writer.write(image);
}
