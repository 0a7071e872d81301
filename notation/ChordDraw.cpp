// ChordDraw.cpp: measuring and drawing a chord symbol's display string in the chord style.
#include "notation/ChordBase.h"

#include "core/app/AppSettings.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "layout/xdc/XDC.h"
#include "notation/ChordMetric.h"
#include "text/MusicFontManager.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

#include <algorithm>

namespace {

constexpr int kSharpGlyph = 38;
constexpr int kFlatGlyph = 39;

// One placed piece of the display string, relative to the baseline point.
struct ChordItem
{
    bool glyph = false;
    bool index = false;
    char c = 0;         // text: the character
    int number = 0;     // glyph: the music-font symbol
    int fontOrIndex = 0;
    int x = 0;
    int y = 0;
};

GlyphBox MusicBox(const ChordMetric& m, int index, int glyph)
{
    if (!m._pMusicFonts || index < 0 || index >= m._pMusicFonts->FontCount())
        return GlyphBox();
    const GlyphMetrics* base = m._pMusicFonts->GetBaseMetrics(index);
    return base && glyph > 0 && glyph < kSymbolCount ? base->_boxes[static_cast<size_t>(glyph)] : GlyphBox();
}

int CharAdvance(int fontID, char c)
{
    const TextFontEntry& e = TheTextFontManager().GetEntry(fontID);
    return Round(static_cast<double>(e._widths[static_cast<unsigned char>(c)]));
}

// Lays the runs out; returns the width.
int LayOut(const ChordBase& chord, const ChordMetric& m, bool forDrawing, std::vector<ChordItem>& items)
{
    const std::string display = chord.GetDisplayString(m._germanNames, forDrawing, m._macroStyles);
    const std::vector<ChordRun> runs = ExpandChordMarkup(display, m._macroStyles);
    const int raise = forDrawing ? m._indexRaiseScaled : m._indexRaise;
    const int gap = forDrawing ? m._gapScaled : m._gap;
    int x = 0;
    for (const ChordRun& run : runs) {
        const int font = run.index ? m._indexFont : m.MainFontID();
        const int music = run.index ? m._musicFontIndex : m._musicFontNormal;
        const int baseline = run.index ? -raise : 0;
        switch (run.kind) {
        case ChordRun::kText:
            for (char c : run.text) {
                items.push_back({false, run.index, c, 0, font, x, baseline});
                x += CharAdvance(font, c);
            }
            break;
        case ChordRun::kAccidental: {
            const int up = run.index ? gap : 0;
            if (m._chorduseonlyletters) {
                for (char c : run.text) {
                    items.push_back({false, run.index, c, 0, font, x, baseline - up});
                    x += CharAdvance(font, c);
                }
            } else {
                const int g = run.text == "#" ? kSharpGlyph : kFlatGlyph;
                const GlyphBox box = MusicBox(m, music, g);
                items.push_back({true, run.index, 0, g, music, x, baseline - box.bottom - up});
                x += box.right - box.left;
            }
            break;
        }
        case ChordRun::kGlyph: {
            const GlyphBox box = MusicBox(m, music, run.glyph);
            items.push_back({true, run.index, 0, run.glyph, music, x, baseline});
            x += box.right - box.left;
            break;
        }
        }
    }
    return x;
}

}  // namespace

CRect ChordBase::Measure(const ChordMetric& m) const
{
    std::vector<ChordItem> items;
    const int width = LayOut(*this, m, false, items);
    TextFontManager& fonts = TheTextFontManager();
    const TextFontEntry& main = fonts.GetEntry(m.MainFontID());
    const TextFontEntry& index = fonts.GetEntry(m._indexFont);
    const int mainAscent = static_cast<int>(main._ascent);
    const int mainDescent = static_cast<int>(main._height - main._ascent);
    const int top = -std::max(mainAscent, m._indexRaise + static_cast<int>(index._ascent));
    const int bottom = mainDescent - (m._indexRaise <= 0 ? m._indexRaise : 0);
    return CRect(0, top, width, bottom);
}

TextObject*& CurrentChordEditObject()
{
    static TextObject* current = nullptr;
    return current;
}

int& CurrentChordEditFlags()
{
    static int flags = kTextDrawHighlight;
    return flags;
}

std::unique_ptr<TextObject> ChordBase::CreateTextObject(TextStyleManager& styles) const
{
    TextParams params = TextParams::TextParamsForStyle(&styles, styles.GetStyleRefAt(ChordMetric::kStyleSlot));
    params._text = GetText();
    auto text = std::make_unique<TextObject>(&styles, params);
    CurrentChordEditObject() = text.get();
    return text;
}

void ChordBase::Draw(XDC& dc, CPoint p, const ChordMetric& m) const
{
    if ((_chordFlags & kEditing) && CurrentChordEditObject()) {
        CurrentChordEditObject()->DrawWithFlags(dc, p, CurrentChordEditFlags());
        return;
    }
    if (IsEmpty())
        return;
    std::vector<ChordItem> items;
    LayOut(*this, m, true, items);
    TextFontManager& fonts = TheTextFontManager();
    TextFontEntry& main = fonts.GetEntry(m.MainFontID());
    if (!main.CreateGdiFont(dc.GetScale()))
        return;
    const bool indexFont = fonts.GetEntry(m._indexFont).CreateGdiFont(dc.GetScale());
    if (m._pMusicFonts && m._pMusicFonts->GetScale() != dc.GetScale())
        m._pMusicFonts->SetScale(dc.GetScale());
    const int oldAlign = dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // The chord symbols take their style's colour when the user asks for it.
    const bool styleColor = AppSettings::_useChordSymbolColor && m._pStyles && m._pStyles->IsValidSlot(m._style);
    const COLORREF oldColor =
        styleColor ? dc.SetTextColor(m._pStyles->GetSlot(m._style.slot)->_textColor) : dc.GetTextColor();
    for (const ChordItem& item : items) {
        if (item.index && !indexFont)
            break;   // without the superscript's font the rest is left out
        const int x = dc.Scale(p.x + item.x);
        const int y = dc.Scale(p.y + item.y);
        if (item.glyph) {
            if (m._pMusicFonts)
                m._pMusicFonts->DrawSymbol(dc, item.fontOrIndex, item.number, x, y);
            continue;
        }
        dc.SelectFont(fonts.GetEntry(item.fontOrIndex).GdiFont());
        dc.DrawString(x, y, std::string(1, item.c));
        dc.RestoreFont();
    }
    if (styleColor)
        dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
}
