// TextSymbols.cpp: the symbol source of formatted texts: the music font.
#include "text/TextSymbols.h"

#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"
#include "text/MusicSymbolTable.h"

#include <algorithm>
#include <string>

namespace {

// Symbols used to draw note symbols in texts.
constexpr int kHeadHalf = 6;
constexpr int kHeadQuarter = 7;
constexpr int kFlag8Up = 69;
constexpr int kFlag16Up = 70;
constexpr int kDot = 152;

int BoxWidth(const GlyphBox& b)
{
    return b.right - b.left;
}

// Note symbols in texts are set from music-font glyphs: the head, a stem of
// three and a half staff spaces, a flag for eighths and sixteenths, a dot.
class MusicFontSymbols : public TextSymbolSource
{
public:
    std::string SymbolName(int number) override
    {
        if (number >= 1 && number < kSymbolCount)
            return SymbolNames()[number];
        return std::to_string(number);
    }
    int SymbolNumber(std::string_view name) override { return MusicFontManager::GetSymbolNumber(name); }
    int FontIndex() override { return TheMusicFontManager().GetFontIndex(700, 1.0f); }
    float SymbolWidth(int fontIndex, int number) override
    {
        const GlyphMetrics* m = TheMusicFontManager().GetBaseMetrics(fontIndex);
        if (!m || number < 0 || number >= kSymbolCount)
            return 0;
        return static_cast<float>(BoxWidth(m->_boxes[number]));
    }
    void NoteExtents(int code, int noteSize, int& left, int& right) override
    {
        left = right = 0;
        const GlyphMetrics* m = TheMusicFontManager().GetBaseMetrics(TheMusicFontManager().GetFontIndex(noteSize, 1.0f));
        if (!m)
            return;
        const int value = code & ~1;
        const GlyphBox& head = m->_boxes[value >= 4 ? kHeadQuarter : kHeadHalf];
        left = std::max(0, -head.left);
        right = head.right;
        if (value >= 8)
            right += BoxWidth(m->_boxes[value >= 16 ? kFlag16Up : kFlag8Up]);
        if (code & 1)
            right += noteSize / 8 + BoxWidth(m->_boxes[kDot]);
    }
    float DrawSymbol(XDC& xdc, int fontIndex, int number, int x, int y) override
    {
        return static_cast<float>(TheMusicFontManager().DrawSymbol(xdc, fontIndex, number, x, y));
    }
    int DrawNote(XDC& xdc, int code, int noteSize, int x, int y) override
    {
        MusicFontManager& fonts = TheMusicFontManager();
        const int index = fonts.GetFontIndex(noteSize, 1.0f);
        const GlyphMetrics* m = fonts.GetBaseMetrics(index);
        if (!m)
            return 0;
        if (fonts.GetScale() != xdc.GetScale())
            fonts.SetScale(xdc.GetScale());
        const int value = code & ~1;
        const int headNumber = value >= 4 ? kHeadQuarter : kHeadHalf;
        const GlyphBox& head = m->_boxes[headNumber];
        fonts.DrawSymbol(xdc, index, headNumber, xdc.Scale(x), xdc.Scale(y));
        // The stem stands on the head's right edge, 3.5 staff spaces high.
        const int stemX = x + head.right;
        const int stemTop = y - noteSize * 7 / 8;
        Pen pen(xdc.GetTextColor(), std::max(1, xdc.Scale(noteSize / 50)));
        xdc.SelectPen(&pen);
        xdc.DrawLineScaled(stemX, y - noteSize / 16, stemX, stemTop);
        xdc.RestorePen();
        int right = head.right;
        if (value >= 8) {
            const int flag = value >= 16 ? kFlag16Up : kFlag8Up;
            fonts.DrawSymbol(xdc, index, flag, xdc.Scale(stemX), xdc.Scale(stemTop));
            right += BoxWidth(m->_boxes[flag]);
        }
        if (code & 1) {
            fonts.DrawSymbol(xdc, index, kDot, xdc.Scale(x + right + noteSize / 8), xdc.Scale(y));
            right += noteSize / 8 + BoxWidth(m->_boxes[kDot]);
        }
        return right;
    }
};

TextSymbolSource* g_source = nullptr;

} // namespace

TextSymbolSource& TheTextSymbolSource()
{
    static MusicFontSymbols musicFont;
    return g_source ? *g_source : musicFont;
}

void SetTextSymbolSource(TextSymbolSource* source)
{
    g_source = source;
}

ScopedTextSymbolSource::ScopedTextSymbolSource(TextSymbolSource* source) : _previous(g_source)
{
    g_source = source;
}

ScopedTextSymbolSource::~ScopedTextSymbolSource()
{
    g_source = _previous;
}
