// BitmapRop.h: a picture of black ink on white combined with a device by a
// raster operation, as owner-drawn rows draw their pictures.
#pragma once

#include <cstdint>

class ovBitmap;
class XDC;
struct CRect;

// Destination OR NOT source: the ink shows in white on what lies below,
// the white of the picture leaves it alone (rows drawn as selected).
constexpr uint32_t kMergePaint = 0x00BB0226u;

// Draws the picture at (x, y) with SRCAND (the ink black on what lies
// below) or kMergePaint; other operations copy the picture. Nothing on a
// device without a painter.
void DrawBitmapRop(XDC& dc, const ovBitmap& bitmap, int x, int y, uint32_t rop);

// Draws the whole picture stretched over `target`. Nothing on a device without a painter.
void DrawBitmapStretched(XDC& dc, const ovBitmap& bitmap, const CRect& target);
