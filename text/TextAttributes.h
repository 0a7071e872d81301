// TextAttributes.h: the 16-bit attribute of a character of a formatted text:
// the Font-ID in the low byte, the switches and kinds in the high byte.
#pragma once

#include <cstdint>

inline constexpr uint16_t kAttrFontMask = 0x00FF;
inline constexpr uint16_t kAttrBold = 0x0100;
inline constexpr uint16_t kAttrItalic = 0x0200;
inline constexpr uint16_t kAttrUnderline = 0x0400;
inline constexpr uint16_t kAttrSoftBreak = 0x0800;    // may break after; a hyphen is drawn
inline constexpr uint16_t kAttrHardReturn = 0x1000;   // the line ends after this character
inline constexpr uint16_t kAttrNote = 0x2000;         // code 2, 4, 8, 16 (+1 dotted)
inline constexpr uint16_t kAttrSymbol = 0x4000;       // music symbol 1..255
inline constexpr uint16_t kAttrSymbolHigh = 0x8000;   // music symbol 256..510 (code + 255)
inline constexpr uint16_t kAttrSwitches = kAttrBold | kAttrItalic | kAttrUnderline;
inline constexpr uint16_t kAttrKinds = kAttrNote | kAttrSymbol | kAttrSymbolHigh;

inline int AttrFontID(uint16_t a) { return a & kAttrFontMask; }
inline uint16_t AttrWithFontID(uint16_t a, int id) { return static_cast<uint16_t>((a & 0xFF00) | (id & 0xFF)); }
// The symbol number of a symbol character (code, plus 255 for the upper half).
inline int AttrSymbolNumber(unsigned char code, uint16_t a) { return code + ((a & kAttrSymbolHigh) ? 255 : 0); }
