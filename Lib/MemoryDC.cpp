// MemoryDC.cpp: the memory-bitmap device.
#include "Lib/MemoryDC.h"

#include "Lib/PaintDC.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/files/SafeFileWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <fstream>

MemoryDC::MemoryDC(int width, int height, int bitsPerPixel) : MemoryDC(width, height, bitsPerPixel, ScreenDpi())
{
}

MemoryDC::MemoryDC(int width, int height, int bitsPerPixel, int dpi)
    : _owned(std::make_unique<QPainter>()), _bitsPerPixel(bitsPerPixel)
{
    if (width > 0 && height > 0) {
        auto image = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
        if (!image->isNull())
            _image = std::move(image);
    }
    if (!_image) {
        ShowErrorF("Could not create MemoryDC (%d x %d, %d bit)", width, height, bitsPerPixel);
        Attach(nullptr, dpi);
        return;
    }
    // A new bitmap is black, as a fresh device bitmap is; callers clear it.
    _image->fill(Qt::black);
    Begin(dpi);
}

MemoryDC::MemoryDC(std::unique_ptr<QImage> image, int width, int height, int dpi)
    : _owned(std::make_unique<QPainter>()), _paintBuffer(true)
{
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    if (image && image->width() == width && image->height() == height && image->dotsPerMeterX() == dotsPerMeter)
        _image = std::move(image);
    else if (width > 0 && height > 0)
        _image = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!_image || _image->isNull()) {
        _image.reset();
        ShowErrorF("Could not create MemoryDC (%d x %d, %d bit)", width, height, 32);
        Attach(nullptr, dpi);
        return;
    }
    Begin(dpi);
}

void MemoryDC::Begin(int dpi)
{
    _image->setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    _image->setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    Attach(_owned->begin(_image.get()) ? _owned.get() : nullptr, dpi);
}

namespace {

// The bitmap of the last window paint, kept for the next one: a window is
// painted at its size again and again.
std::unique_ptr<QImage>& SparePaintBuffer()
{
    thread_local std::unique_ptr<QImage> spare;
    return spare;
}

} // namespace

MemoryDC::~MemoryDC()
{
    RestoreObjects();
    FlushGlyphs();
    if (_owned->isActive())
        _owned->end();
    Detach();
    if (_paintBuffer && _image)
        SparePaintBuffer() = std::move(_image);
}

std::unique_ptr<MemoryDC> MemoryDC::MemoryDCForPainting(const XDC& dc, int width, int height)
{
    return std::unique_ptr<MemoryDC>(new MemoryDC(std::move(SparePaintBuffer()), width, height, dc.GetDpi()));
}

std::unique_ptr<MemoryDC> MemoryDC::MemoryDCOnImage(const XDC& dc, std::unique_ptr<QImage> image, int width, int height)
{
    std::unique_ptr<MemoryDC> memory(new MemoryDC(std::move(image), width, height, dc.GetDpi()));
    memory->_paintBuffer = false;
    return memory;
}

std::unique_ptr<QImage> MemoryDC::TakeImage()
{
    RestoreObjects();
    FlushGlyphs();
    if (_owned->isActive())
        _owned->end();
    Detach();
    return std::move(_image);
}

std::unique_ptr<MemoryDC> MemoryDC::MemoryDCCompatible(const XDC& dc, int width, int height, bool monochrome)
{
    return std::unique_ptr<MemoryDC>(new MemoryDC(width, height, monochrome ? 1 : 32, dc.GetDpi()));
}

std::unique_ptr<MemoryDC> MemoryDC::MemoryDCForDC(const XDC& dc, int width, int height)
{
    return std::unique_ptr<MemoryDC>(new MemoryDC(width, std::abs(height), 32, dc.GetDpi()));
}

std::unique_ptr<XDC> MakeDisplayMemoryDC(int width, int height)
{
    auto dc = std::make_unique<MemoryDC>(width, height, 32);
    if (!dc->Image() || !dc->IsValid())
        return nullptr;
    return dc;
}

int MemoryDC::Width() const
{
    return _image ? _image->width() : 0;
}

int MemoryDC::Height() const
{
    return _image ? _image->height() : 0;
}

uint8_t* MemoryDC::Bits()
{
    FlushGlyphs();
    return _image ? _image->bits() : nullptr;
}

namespace {

QByteArray FormatOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == "png")
        return "PNG";
    if (ext == "jpg" || ext == "jpeg")
        return "JPEG";
    if (ext == "tif" || ext == "tiff")
        return "TIFF";
    return "BMP";
}

QImage AtDepth(const QImage& image, int bits, const QByteArray& format)
{
    if (format == "JPEG")
        return image.convertToFormat(QImage::Format_RGB32);
    switch (bits) {
    case 1: return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case 4:
    case 8: return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case 16: return image.convertToFormat(QImage::Format_RGB16);
    case 24: return image.convertToFormat(QImage::Format_RGB888);
    default: return image.convertToFormat(QImage::Format_RGB32);
    }
}

} // namespace

bool MemoryDC::SaveBitmap(const std::string& path)
{
    FlushGlyphs();
    if (!_image)
        return false;
    const QByteArray format = FormatOf(path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(AtDepth(*_image, _bitsPerPixel, format)))
        return false;
    SafeFileWriter file(path, 0);
    if (!file.Prepare())
        return false;
    {
        std::ofstream out(ToDiskPath(file.GetTempPath()), std::ios::binary | std::ios::trunc);
        out.write(bytes.constData(), bytes.size());
        out.flush();
        if (!out)
            return false;
    }
    return file.Commit();
}
