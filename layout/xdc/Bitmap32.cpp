// Bitmap32.cpp: the 32-bit memory bitmap without a device.
#include "layout/xdc/Bitmap32.h"

#include <cstddef>

Bitmap32::Bitmap32(int width, int height)
    : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
      _bytes(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0xFF)
{
}

uint32_t Bitmap32::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return 0;
    const uint8_t* p = _bytes.data() + (static_cast<size_t>(y) * _width + x) * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

int Bitmap32::CountInkPixels() const
{
    int ink = 0;
    for (size_t i = 0; i + 3 < _bytes.size(); i += 4)
        if (_bytes[i] != 0xFF || _bytes[i + 1] != 0xFF || _bytes[i + 2] != 0xFF)
            ++ink;
    return ink;
}
