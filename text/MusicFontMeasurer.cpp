// MusicFontMeasurer.cpp: music glyphs measured from the music font.
#include "text/MusicFontMeasurer.h"

#include "text/MusicFontManager.h"

const FontMeasurer& MusicFontMeasurer::Text() const
{
    return _text ? *_text : _default;
}

CSize MusicFontMeasurer::TextExtent(const LogFont& font, const std::string& text) const
{
    return Text().TextExtent(font, text);
}

int MusicFontMeasurer::Ascent(const LogFont& font) const
{
    return Text().Ascent(font);
}

int MusicFontMeasurer::Descent(const LogFont& font) const
{
    return Text().Descent(font);
}

CRect MusicFontMeasurer::GlyphInk(const LogFont& font, char32_t code) const
{
    if (!IsMusicFace(font.faceName))
        return Text().GlyphInk(font, code);
    GlyphBox box;
    if (!MeasureMusicGlyph(code, EmPixels(font), box) || box.IsEmpty())
        return CRect();
    return CRect(box.left, box.top, box.right, box.bottom);
}

int MusicFontMeasurer::GlyphAdvance(const LogFont& font, char32_t code) const
{
    if (!IsMusicFace(font.faceName))
        return Text().GlyphAdvance(font, code);
    GlyphBox box;
    return MeasureMusicGlyph(code, EmPixels(font), box) ? box.advance : 0;
}
