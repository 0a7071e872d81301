// MusicFontMeasurer.h: font measuring for the devices without a font engine
// (the measuring and recording devices) that knows the music font: glyphs of
// the music faces get their real ink boxes and advances; everything else is
// measured as the measurer it wraps measures it.
#pragma once

#include "layout/xdc/FontMeasurer.h"

class MusicFontMeasurer : public FontMeasurer
{
public:
    // `text` measures the text faces (not owned); null: the height-only default.
    explicit MusicFontMeasurer(const FontMeasurer* text = nullptr) : _text(text) {}

    CSize TextExtent(const LogFont& font, const std::string& text) const override;
    int Ascent(const LogFont& font) const override;
    int Descent(const LogFont& font) const override;
    CRect GlyphInk(const LogFont& font, char32_t code) const override;
    int GlyphAdvance(const LogFont& font, char32_t code) const override;

private:
    const FontMeasurer& Text() const;

    const FontMeasurer* _text;
    FontMeasurer _default;
};
