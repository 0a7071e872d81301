// Dib.cpp: bitmaps with fixed colour tables and the BMP writer.
#include "Lib/Dib.h"

#include "core/text/BoundedFormat.h"
#include "platform/FileOps.h"
#include "platform/UiServices.h"

#include <cerrno>

namespace {

constexpr std::uint64_t kLargestDib = 1ull << 30;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutHeader(std::vector<std::uint8_t>& out, const BITMAPINFOHEADER& h)
{
    Put32(out, h.biSize);
    Put32(out, static_cast<std::uint32_t>(h.biWidth));
    Put32(out, static_cast<std::uint32_t>(h.biHeight));
    Put16(out, h.biPlanes);
    Put16(out, h.biBitCount);
    Put32(out, h.biCompression);
    Put32(out, h.biSizeImage);
    Put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    Put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    Put32(out, h.biClrUsed);
    Put32(out, h.biClrImportant);
}

RGBQUAD Rgb(int r, int g, int b)
{
    return RGBQUAD{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
}

}  // namespace

std::vector<RGBQUAD> CreateSystemPalette()
{
    std::vector<RGBQUAD> palette;
    palette.reserve(256);
    for (int b = 0; b < 4; ++b)
        for (int g = 0; g < 8; ++g)
            for (int r = 0; r < 8; ++r)
                palette.push_back(Rgb(r * 32, g * 32, b * 64));
    return palette;
}

std::uint32_t DibColorTableSize(const BITMAPINFOHEADER& h)
{
    std::uint32_t colours = h.biClrUsed;
    if (colours == 0 && h.biBitCount < 9)
        colours = 1u << (h.biBitCount * h.biPlanes);
    std::uint32_t size = colours * 4;
    if (h.biCompression == BI_BITFIELDS)
        size += 12;
    return size;
}

std::uint32_t DibImageSize(const BITMAPINFOHEADER& h)
{
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)
        return h.biSizeImage;
    auto row = static_cast<std::uint16_t>(((h.biBitCount * h.biPlanes * static_cast<std::uint32_t>(h.biWidth) + 31) / 32) * 4);
    std::int32_t height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    return static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(height);
}

std::uint32_t DibInfoSize(const BITMAPINFOHEADER& h)
{
    return DibColorTableSize(h) + DibImageSize(h) + 40;
}

std::unique_ptr<DibSection> CreateDibSection(int width, int height, int bits)
{
    std::uint64_t row = ((static_cast<std::uint64_t>(bits) * static_cast<std::uint64_t>(width > 0 ? width : 0) + 31) / 32) * 4;
    std::uint64_t bytes = row * static_cast<std::uint64_t>(height > 0 ? height : 0);
    bool supported = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!supported || width <= 0 || height <= 0 || bytes > kLargestDib || row > 0xFFFF)
    {
        TheUi().ShowMessage(FormatBounded(128, "Error: Bitmap could not be created (size=%d)", ENOMEM), "Error",
                            MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok);
        return nullptr;
    }
    auto dib = std::make_unique<DibSection>();
    BITMAPINFOHEADER& h = dib->header;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biCompression = BI_RGB;
    if (bits == 4)
        h.biClrUsed = 16;
    else if (bits == 8)
        h.biClrUsed = 256;
    switch (bits)
    {
    case 1: dib->colours = {Rgb(0, 0, 0), Rgb(255, 255, 255)}; break;
    case 4:
        dib->colours = {Rgb(0, 0, 0),       Rgb(0, 0, 128),     Rgb(0, 128, 0),   Rgb(0, 128, 128),
                        Rgb(128, 0, 0),     Rgb(128, 0, 128),   Rgb(128, 128, 0), Rgb(192, 192, 192),
                        Rgb(128, 128, 128), Rgb(0, 0, 255),     Rgb(0, 255, 0),   Rgb(0, 255, 255),
                        Rgb(255, 0, 0),     Rgb(255, 0, 255),   Rgb(255, 255, 0), Rgb(255, 255, 255)};
        break;
    case 8: dib->colours = CreateSystemPalette(); break;
    case 16:
        h.biCompression = BI_BITFIELDS;
        dib->masks = {0x7C00, 0x03E0, 0x001F};
        break;
    case 32:
        h.biCompression = BI_BITFIELDS;
        dib->masks = {0xFF0000, 0x00FF00, 0x0000FF};
        break;
    default: break;
    }
    dib->bits.assign(static_cast<size_t>(bytes), 0);
    return dib;
}

std::vector<std::uint8_t> GetDibInfo(const DibSection& dib)
{
    std::vector<std::uint8_t> out;
    PutHeader(out, dib.header);
    if (dib.header.biCompression == BI_BITFIELDS)
        for (std::uint32_t m : dib.masks)
            Put32(out, m);
    for (const RGBQUAD& q : dib.colours)
    {
        out.push_back(q.blue);
        out.push_back(q.green);
        out.push_back(q.red);
        out.push_back(q.reserved);
    }
    return out;
}

std::uint8_t* GetDibBits(DibSection& dib) { return dib.bits.data(); }

std::vector<std::uint8_t> DibFileBytes(const DibSection& dib)
{
    DibSection copy;
    copy.header = dib.header;
    copy.masks = dib.masks;
    if (dib.header.biBitCount > 8)
    {
        copy.colours = CreateSystemPalette();
        copy.header.biClrUsed = 256;
    }
    else
    {
        copy.colours = dib.colours;
        copy.colours.resize(static_cast<size_t>(1u << dib.header.biBitCount));
    }
    std::uint32_t table = DibColorTableSize(copy.header);
    std::vector<std::uint8_t> out;
    Put16(out, 0x4D42);
    Put32(out, DibInfoSize(copy.header) + 14);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, table + 40 + 14);
    std::vector<std::uint8_t> info = GetDibInfo(copy);
    out.insert(out.end(), info.begin(), info.end());
    // The colour table is as large as the header says, whatever it holds.
    out.resize(14 + 40 + table, 0);
    std::uint32_t image = DibImageSize(copy.header);
    out.insert(out.end(), dib.bits.begin(), dib.bits.begin() + std::min<size_t>(image, dib.bits.size()));
    out.resize(14 + 40 + table + image, 0);
    return out;
}

bool SaveDibToFile(const std::filesystem::path& path, const DibSection& dib)
{
    std::vector<std::uint8_t> bytes = DibFileBytes(dib);
    return WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}
