// TrillWave.cpp: trill waves: the sign, the fitted waves, their box, dragging the end, Oxel text and record.
#include "notation/TrillWave.h"

#include "core/app/ProcessServices.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "text/MusicFontManager.h"
#include "voices/Event.h"

#include <algorithm>

namespace {

// The music font's box of a glyph at the symbol's size, document units at scale 1.
GlyphBox BoxOf(int glyph, int sizeIndex)
{
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(sizeIndex == 1 ? 500 : 700, 1.0f);
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(index);
    return metrics && glyph > 0 && glyph < kSymbolCount ? metrics->_boxes[static_cast<size_t>(glyph)] : GlyphBox{};
}

}  // namespace

TrillWave::TrillWave(int symbolId) : EventSymbol(symbolId)
{
    xmode = LINKED;
}

TrillWave::TrillWave(const TrillWave& other) : EventSymbol(other), _x2(other._x2), _waveCount(other._waveCount) {}

int TrillWave::GetStartGlyph() const
{
    const auto* music = dynamic_cast<const MusicSymbol*>(_pSymbol.get());
    if (!music)
        return kWaveGlyph;
    if (GetSymbolInfo() == 167)
        return music->GetCode();
    return music->GetGlyph();
}

int TrillWave::FitWave(int length)
{
    const int glyph = GetStartGlyph();
    const int size = _pSymbol ? _pSymbol->SizeIndex() : 0;
    const GlyphBox sign = BoxOf(glyph, size);
    const int w = glyph == kWaveGlyph ? 0 : sign.right - sign.left;
    const int p = BoxOf(kWaveGlyph, size).advance;
    if (p <= 0) {
        // Without the font's wave there is nothing to count by.
        _waveCount = 2;
        return w;
    }
    _waveCount = static_cast<uint8_t>(std::clamp((p / 2 + length - w) / p, 2, 255));
    return w + p * _waveCount;
}

void TrillWave::CalcPosition()
{
    EventAddition::CalcPosition();
    _x2 = static_cast<int16_t>(FitWave(_x2));
}

CRect TrillWave::CalcRect() const
{
    const int glyph = GetStartGlyph();
    const GlyphBox box = BoxOf(glyph, _pSymbol ? _pSymbol->SizeIndex() : 0);
    const CPoint p = _pSymbol ? _pSymbol->GetPos() : CPoint();
    return CRect(p.x + box.left, p.y + box.top, p.x + box.left + _x2, p.y + box.bottom);
}

int TrillWave::HitMode(int x, int y) const
{
    CRect r = CalcRect();
    const int h = r.bottom - r.top;
    r.right += h / 2;
    if (x < r.left || x > r.right || y < r.top || y > r.bottom)
        return -1;
    return x > r.right - 2 * h ? 1 : 0;
}

void TrillWave::MoveTo(int x, int y, MoverSettings& settings)
{
    if (settings.mode != 1) {
        EventSymbol::MoveTo(x, y, settings);
        return;
    }
    _x2 = static_cast<int16_t>(FitWave(x - _pSymbol->GetPos().x));
    StoreXPos();
}

void TrillWave::Draw(XDC& dc, CPoint ref)
{
    if (!_pSymbol)
        return;
    MusicFontManager& fonts = TheMusicFontManager();
    const int size = _pSymbol->SizeIndex();
    const int index = fonts.GetFontIndex(size == 1 ? 500 : 700, 1.0f);
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    const CPoint p = _pSymbol->GetPos();
    const int x = ref.x + dc.Scale(p.x);
    int y = ref.y + dc.Scale(p.y);
    const int oldAlign = dc.SetTextAlign(TA_BASELINE);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(_pOwner ? _pOwner->_color : 0);
    int waveStart = x;
    const int glyph = GetStartGlyph();
    if (glyph != kWaveGlyph) {
        fonts.DrawSymbol(dc, index, glyph, x, y);
        const GlyphBox box = BoxOf(glyph, size);
        waveStart = x + dc.Scale(box.right);
        y -= dc.Scale(box.bottom - box.top) / 3;
    }
    const int end = x + dc.Scale(_x2);
    for (int i = 0; i < _waveCount; ++i)
        fonts.DrawSymbol(dc, index, kWaveGlyph, waveStart + i * (end - waveStart) / _waveCount, y);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

void TrillWave::WriteText(std::string& out) const
{
    const std::string& name = GetMusicSymbolInfo(GetSymbolInfo()).name;
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    const bool sized = !(_pSymbol->SizeByte() & SymbolSize::kNotChosen);
    if (x == 0 && _x2 == 0 && p.y == a.y && !sized) {
        out += "i" + name + " ";
        return;
    }
    const double scale = _pOwner ? _pOwner->GetOxelFactor() : 1.0;
    out += "i{" + name;
    auto put = [&](const char* key, int v) {
        if (v != 0)
            out += std::string(" ") + key + "=" + std::to_string(Round(v / scale));
    };
    put("dy", -(p.y - a.y));
    put("dx", x);
    put("x2", _x2);
    if (sized) {
        out += " size=";
        out += SymbolSize::SizeNames().GetName(_pSymbol->SizeIndex());
    }
    out += "}";
}

void TrillWave::Serialize(BinaryStream& s)
{
    s.Serialize(_x2);
    s.Serialize(_waveCount);
    EventSymbol::Serialize(s);
}
