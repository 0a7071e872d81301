#include "Lib/QtImageReader.h"

#include "Lib/GifWriter.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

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
    const char* format = GetGraphicFormatName(imageType);
    if (format[0] == '\0' || pixels.IsEmpty())
        return false;
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.Height(); ++y)
        std::memcpy(image.scanLine(y), pixels.Bits() + static_cast<size_t>(y) * pixels.Stride(),
                    static_cast<size_t>(pixels.Stride()));
    image = colour ? image.convertToFormat(QImage::Format_RGB888) : image.convertToFormat(QImage::Format_Mono);
    if (imageType == 0)
        return WriteGifFile(image, path);   // Qt has no GIF writer
    QImageWriter writer(QString::fromUtf8(path.c_str()), QByteArray(format).toLower());
    if (option > 0)
        writer.setQuality(option);
    return writer.write(image);
}
