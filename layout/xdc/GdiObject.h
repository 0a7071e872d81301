// GdiObject.h: pens, brushes and fonts that drawing code selects into an XDC.
//
// A device never copies a selected object: it borrows it while it is
// selected, so an object must outlive its selection (the XDC puts the
// device's own objects back before it ends). Stock objects are shared and
// never destroyed.
#pragma once

#include "layout/xdc/XdcTypes.h"

#include <atomic>
#include <cstdint>
#include <utility>

class GdiObject
{
public:
    enum class Kind { Pen, Brush, Font };

    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Kind GetKind() const { return _kind; }
    bool IsStock() const { return _stock; }

protected:
    GdiObject(Kind kind, bool stock) : _kind(kind), _stock(stock) {}

private:
    Kind _kind;
    bool _stock;
};

using HGDIOBJ = const GdiObject*;

// A pen: style, width in device pixels (0 and 1 both draw one pixel wide,
// whatever the scale) and colour.
class Pen : public GdiObject
{
public:
    Pen(COLORREF color, int width, int style = PS_SOLID, bool stock = false)
        : GdiObject(Kind::Pen, stock), _color(color), _width(width), _style(style) {}

    COLORREF Color() const { return _color; }
    int Width() const { return _width; }
    int Style() const { return _style; }
    bool IsNull() const { return _style == PS_NULL; }

private:
    COLORREF _color;
    int _width;
    int _style;
};

// A solid brush, or the null brush that fills nothing.
class Brush : public GdiObject
{
public:
    explicit Brush(COLORREF color, bool stock = false)
        : GdiObject(Kind::Brush, stock), _color(color), _null(false) {}
    // The brush that fills nothing.
    struct NullTag {};
    explicit Brush(NullTag, bool stock = false) : GdiObject(Kind::Brush, stock), _color(0), _null(true) {}

    COLORREF Color() const { return _color; }
    bool IsNull() const { return _null; }

private:
    COLORREF _color;
    bool _null;
};

class Font : public GdiObject
{
public:
    explicit Font(LogFont description, bool stock = false)
        : GdiObject(Kind::Font, stock), _description(std::move(description)), _serial(NextSerial()) {}

    const LogFont& Description() const { return _description; }
    // Tells this font from every other one made in the process, also from
    // a later one at the same address: a device that has seen the serial
    // knows the description without comparing it.
    uint64_t Serial() const { return _serial; }

private:
    static uint64_t NextSerial()
    {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    LogFont _description;
    uint64_t _serial;
};

using HPEN = const Pen*;
using HBRUSH = const Brush*;
using HFONT = const Font*;

// Stock objects.
enum StockObject {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13,
};
HGDIOBJ GetStockObject(StockObject which);
HPEN StockPen(StockObject which);
HBRUSH StockBrush(StockObject which);
HFONT StockFont();
