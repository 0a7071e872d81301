// MemoryDC.h: a device drawing into a memory bitmap of its own (a QImage),
// which can be copied to another device or written to a file.
//
// Whatever depth is asked for, drawing happens in 32 bits; the depth is
// applied when the bitmap is written. A bitmap that cannot be made (no area,
// or too large) shows "Could not create MemoryDC (%d x %d, %d bit)"; the
// device then draws nothing and cannot be saved.
#pragma once

#include "Lib/QtDC.h"

#include <memory>
#include <string>

class MemoryDC : public QtDC
{
public:
    MemoryDC(int width, int height, int bitsPerPixel);
    ~MemoryDC() override;

    // A bitmap for the device `dc` (same resolution), monochrome or in the
    // device's colours.
    static std::unique_ptr<MemoryDC> MemoryDCCompatible(const XDC& dc, int width, int height, bool monochrome);
    // A 32-bit bitmap for the device `dc` whose pixels can be reached
    // directly (Bits()); a negative height is taken as its size.
    static std::unique_ptr<MemoryDC> MemoryDCForDC(const XDC& dc, int width, int height);
    // A 32-bit bitmap for the device `dc` that a window's paint covers
    // wholly: its pixels are left as they are, and the bitmap of the last
    // such paint is taken again when it has the size.
    static std::unique_ptr<MemoryDC> MemoryDCForPainting(const XDC& dc, int width, int height);
    // A 32-bit bitmap for the device `dc` drawing into `image` as it stands when it has the
    // size and resolution (else into a new one, its pixels as they come); TakeImage hands the
    // image back.
    static std::unique_ptr<MemoryDC> MemoryDCOnImage(const XDC& dc, std::unique_ptr<QImage> image, int width, int height);
    // Ends the drawing and gives up the bitmap; the device draws nothing after it.
    std::unique_ptr<QImage> TakeImage();

    // The bitmap, with every glyph drawn so far in it.
    const QImage* Image() const override
    {
        FlushGlyphs();
        return _image.get();
    }

protected:
    QImage* Target() const override { return _image.get(); }

public:
    int Width() const;
    int Height() const;
    int BitsPerPixel() const { return _bitsPerPixel; }
    // The pixels, 4 bytes each (blue, green, red, alpha), rows from the top;
    // null without a bitmap.
    uint8_t* Bits();

    // Writes the bitmap to `path` (a model path) through the safe writer, in
    // the format its extension names (".png", ".jpg", ".bmp"; others as
    // ".bmp"), at the device's depth. False when there is no bitmap or the
    // file could not be written.
    bool SaveBitmap(const std::string& path);

private:
    MemoryDC(int width, int height, int bitsPerPixel, int dpi);
    // A paint's bitmap: `image` is taken when it fits, else a new one is made.
    MemoryDC(std::unique_ptr<QImage> image, int width, int height, int dpi);
    void Begin(int dpi);

    std::unique_ptr<QImage> _image;
    std::unique_ptr<QPainter> _owned;
    int _bitsPerPixel = 32;
    bool _paintBuffer = false;   // handed back for the next paint when it ends
};

// The memory devices the drawing code outside the window library asks for
// (installed with SetMemoryDeviceFactory): 32-bit bitmaps at the display's
// resolution; null when the bitmap cannot be made.
std::unique_ptr<XDC> MakeDisplayMemoryDC(int width, int height);
