// Bitmap32.h: a 32-bit memory bitmap without a device: blue, green, red and
// alpha bytes per pixel, rows from the top. Anti-aliased shapes are rendered
// into one and then combined with a device.
#pragma once

#include <cstdint>
#include <vector>

class Bitmap32
{
public:
    Bitmap32() = default;
    // Every pixel white with full alpha.
    Bitmap32(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Stride() const { return _width * 4; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }

    uint8_t* Bits() { return _bytes.data(); }
    const uint8_t* Bits() const { return _bytes.data(); }
    // 0xAARRGGBB of a pixel.
    uint32_t Pixel(int x, int y) const;
    // How many pixels are not pure white: the ink a shape left.
    int CountInkPixels() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _bytes;
};
