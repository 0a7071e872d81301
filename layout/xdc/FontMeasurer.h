// FontMeasurer.h: the font measuring that devices without a font engine of
// their own use (the recording and the measuring device).
//
// The default answers from the font height alone, the same on every machine,
// so recorded drawings never depend on the fonts installed. Text code may
// install a measurer that reads real font files.
#pragma once

#include "layout/xdc/XdcTypes.h"
#include "platform/ScopedHook.h"

#include <string>
#include <vector>

class FontMeasurer
{
public:
    virtual ~FontMeasurer() = default;
    // Width and height (ascent plus descent) of a Windows-1252 text in the
    // font, in device pixels.
    virtual CSize TextExtent(const LogFont& font, const std::string& text) const;
    // Ascent and descent of the font in device pixels.
    virtual int Ascent(const LogFont& font) const;
    virtual int Descent(const LogFont& font) const;
    // The ink box of one glyph relative to its origin on the baseline (y grows
    // downwards), in device pixels; empty when the glyph has no ink.
    virtual CRect GlyphInk(const LogFont& font, char32_t code) const;
    // The advance of one glyph in device pixels.
    virtual int GlyphAdvance(const LogFont& font, char32_t code) const;
};

// The installed measurer; the height-only default until SetFontMeasurer.
const FontMeasurer& TheFontMeasurer();
// Installs `measurer` (not owned; nullptr restores the default).
void SetFontMeasurer(const FontMeasurer* measurer);

// Tests: `ScopedFontMeasurer measurer(&mine);`
using ScopedFontMeasurer = ScopedHook<&SetFontMeasurer>;

// The em size in device pixels that a font height asks for: the negative
// height itself, or 0.87 of a positive (cell) height.
int EmPixels(const LogFont& font);

// The lines of a text set into a box of `width` pixels by the DT_* flags
// (breaks at '\n'; with DT_WORDBREAK also between words that would overflow),
// measured with `measurer`.
std::vector<std::string> BreakTextLines(const FontMeasurer& measurer, const LogFont& font,
                                        const std::string& text, int width, unsigned flags);
