// Dib.h: device-independent bitmaps with fixed colour tables, and writing
// them as BMP files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct BITMAPINFOHEADER
{
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;   // positive: rows bottom-up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// One colour-table entry as stored: blue, green, red, 0.
struct RGBQUAD
{
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

class DibSection
{
public:
    BITMAPINFOHEADER header;
    std::vector<std::uint32_t> masks;   // red, green, blue with BI_BITFIELDS
    std::vector<RGBQUAD> colours;       // the colour table
    std::vector<std::uint8_t> bits;     // the pixels, rows padded to 4 bytes
};

// The 256 colours of the system palette: red in steps of 32 fastest, then
// green in steps of 32, then blue in steps of 64.
std::vector<RGBQUAD> CreateSystemPalette();
// A bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel with its fixed colour
// table or masks; null (after an error box) when it cannot be made.
std::unique_ptr<DibSection> CreateDibSection(int width, int height, int bitsPerPixel);
// The BITMAPINFO bytes: header, masks with BI_BITFIELDS, colour table.
std::vector<std::uint8_t> GetDibInfo(const DibSection& dib);
std::uint32_t DibColorTableSize(const BITMAPINFOHEADER& header);
std::uint32_t DibImageSize(const BITMAPINFOHEADER& header);
std::uint32_t DibInfoSize(const BITMAPINFOHEADER& header);
std::uint8_t* GetDibBits(DibSection& dib);
// Writes a BMP file (bitmaps of more than 8 bits get the system palette as
// their colour table); false when it cannot be written.
bool SaveDibToFile(const std::filesystem::path& path, const DibSection& dib);
// The file's bytes as SaveDibToFile writes them.
std::vector<std::uint8_t> DibFileBytes(const DibSection& dib);
