// CharacterBox.cpp: glyph boxes from the font's outlines.
#include "Lib/widgets/CharacterBox.h"

#include "Lib/QtFonts.h"
#include "layout/xdc/XDC.h"

#include <QRawFont>

#include <cmath>

bool GetCharacterBox(const XDC& dc, CharacterBox& box, unsigned code, int /*quality*/)
{
    const Font* font = dc.CurrentFont();
    if (!font)
        return false;
    const QFont qfont = MakeQFont(font->Description(), nullptr);
    const QRawFont raw = QRawFont::fromFont(qfont);
    if (!raw.isValid())
        return false;
    const QString text = code < 256 ? FontText(font->Description(), std::string(1, static_cast<char>(code)))
                                    : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs[0] == 0)
        return false;
    const QRectF rect = raw.boundingRect(glyphs[0]);
    if (rect.isEmpty())
        return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    box.left = static_cast<int>(std::floor(rect.left()));
    box.top = static_cast<int>(std::floor(rect.top()));
    box.right = static_cast<int>(std::ceil(rect.right()));
    box.bottom = static_cast<int>(std::ceil(rect.bottom()));
    box.advance = static_cast<int16_t>(std::lround(advances.isEmpty() ? 0.0 : advances[0].x()));
    return true;
}
