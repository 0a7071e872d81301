// XdcTypes.h: the values drawing code passes to a device: colours, sizes,
// pen styles, text alignment, background modes, raster operations, text-box
// flags and the description of a font.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR (red in the lowest byte), the form documents store.
using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct CSize
{
    int32_t cx = 0;
    int32_t cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int32_t w, int32_t h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

// Pen styles.
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };

// Text alignment: one horizontal and one vertical choice, or-ed.
enum : int {
    TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};
constexpr int kTextAlignHorizontalMask = 6;
constexpr int kTextAlignVerticalMask = 24;

// Background modes of text output.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Raster operations.
enum : uint32_t {
    SRCCOPY = 0x00CC0020u,
    SRCAND = 0x008800C6u,
    SRCPAINT = 0x00EE0086u,
    SRCINVERT = 0x00660046u,
    PATCOPY = 0x00F00021u,
    PATINVERT = 0x005A0049u,
    DSTINVERT = 0x00550009u,
    BLACKNESS = 0x00000042u,
    WHITENESS = 0x00FF0062u,
};

// Flags of XDC::DrawTextInRect.
enum : unsigned {
    DT_LEFT = 0x0, DT_TOP = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000,
};

// Font weights.
enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };

// Character sets of a font description.
enum : int {
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, EASTEUROPE_CHARSET = 238,
    RUSSIAN_CHARSET = 204, GREEK_CHARSET = 161,
};

// The description of a font. A negative height asks for the character height
// (the em size) in device pixels, a positive one for the cell height (ascent
// plus descent); the escapement turns the text by tenths of a degree
// counter-clockwise.
struct LogFont
{
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = FW_DONTCARE;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = ANSI_CHARSET;
    std::string faceName;  // Windows-1252

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// The face names that documents use for the music font; all of them are
// served by one music font file.
bool IsMusicFace(const std::string& faceName);
