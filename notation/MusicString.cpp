// MusicString.cpp: glyph strings and fret numerals: glyphs, box, record, keys.
#include "notation/MusicString.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int16_t kCapoGlyph = 246;
constexpr int16_t kTenGlyph = 247;
constexpr int16_t kFiveGlyph = 248;
constexpr int16_t kOneGlyph = 249;
constexpr int16_t kMoreGlyph = 287;

GlyphBox BoxOf(MusicFontManager& fonts, int index, int glyph)
{
    const GlyphMetrics* metrics = fonts.GetBaseMetrics(index);
    if (!metrics || glyph <= 0 || glyph >= kSymbolCount)
        return GlyphBox();
    return metrics->_boxes[static_cast<size_t>(glyph)];
}

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The time of the previous key on a fret numeral, program-wide.
int64_t& LastFretKeyMs()
{
    static int64_t last = 0;
    return last;
}

}  // namespace

std::vector<int16_t> RomanFretGlyphs(int fret, bool capo)
{
    std::vector<int16_t> glyphs;
    if (capo)
        glyphs.push_back(kCapoGlyph);
    if (fret <= 0) {
        glyphs.push_back(kMoreGlyph);
        return glyphs;
    }
    const int tens = fret / 10;
    for (int i = 0; i < std::min(tens, 5); ++i)
        glyphs.push_back(kTenGlyph);
    if (tens >= 6) {
        glyphs.push_back(kMoreGlyph);
        return glyphs;
    }
    int rest = fret % 10;
    if (rest == 9) {
        glyphs.push_back(kOneGlyph);
        glyphs.push_back(kTenGlyph);
    } else if (rest == 4) {
        glyphs.push_back(kOneGlyph);
        glyphs.push_back(kFiveGlyph);
    } else {
        if (rest >= 5) {
            glyphs.push_back(kFiveGlyph);
            rest -= 5;
        }
        for (int i = 0; i < rest; ++i)
            glyphs.push_back(kOneGlyph);
    }
    return glyphs;
}

// ---------------------------------------------------------------- MusicString

MusicString::MusicString() : _glyphs{108, 115, 109, 105} {}

MusicString::MusicString(const MusicString& other) : SymbolBase(other), _glyphs(other._glyphs) {}

void MusicString::Reset()
{
    _glyphs.clear();
    _measured = false;
}

void MusicString::SetGlyphs(std::vector<int16_t> glyphs)
{
    _glyphs = std::move(glyphs);
    _measured = false;
}

void MusicString::Measure(const MasterStaff* staff)
{
    if (_measured)
        return;
    _box = CRect();
    _measured = true;
    if (_glyphs.empty())
        return;
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = FontIndexFor(staff);
    int top = 0, bottom = 0, advance = 0;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const GlyphBox b = BoxOf(fonts, index, _glyphs[i]);
        top = std::min(top, static_cast<int>(b.top));
        bottom = std::max(bottom, static_cast<int>(b.bottom));
        if (i + 1 < _glyphs.size())
            advance += b.advance;
        else
            _box.right = advance + b.right;
    }
    _box.left = BoxOf(fonts, index, _glyphs.front()).left;
    _box.top = top;
    _box.bottom = bottom;
}

CRect MusicString::GetBounds(const MasterStaff*) const
{
    return _box;
}

void MusicString::Draw(XDC& dc, CPoint ref, const MasterStaff* staff)
{
    Measure(staff);
    if (_glyphs.empty())
        return;
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = FontIndexFor(staff);
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    // The string starts at the reference point plus the symbol's position.
    const CPoint origin(ref.x + _pos.x, ref.y + _pos.y);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int oldAlign = dc.SetTextAlign(TA_BASELINE);
    int x = origin.x;
    for (int16_t glyph : _glyphs) {
        if (glyph > 0 && glyph < kSymbolCount)
            fonts.DrawSymbol(dc, index, glyph, dc.Scale(x), dc.Scale(origin.y));
        x += BoxOf(fonts, index, glyph).advance;
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    DrawDebugMarks(dc, ref, origin, _box);
}

void MusicString::Serialize(BinaryStream& s)
{
    uint8_t count = static_cast<uint8_t>(_glyphs.size() & 0xff);
    s.Serialize(count);
    if (!s._writing) {
        _glyphs.assign(count, 0);
        _measured = false;
    }
    for (size_t i = 0; i < count; ++i)
        s.Serialize(_glyphs[i]);
    SymbolBase::Serialize(s);
}

// ---------------------------------------------------------------- FretNumeral

FretNumeral::FretNumeral(int fret, bool barre) : _fret(static_cast<uint8_t>(fret)), _barre(barre)
{
    UpdateGlyphs();
}

void FretNumeral::SetFret(int fret)
{
    _fret = static_cast<uint8_t>(fret);
    UpdateGlyphs();
}

void FretNumeral::ToggleBarre()
{
    _barre = !_barre;
    UpdateGlyphs();
}

void FretNumeral::UpdateGlyphs()
{
    Reset();
    _glyphs = RomanFretGlyphs(_fret, _barre);
}

void FretNumeral::Serialize(BinaryStream& s)
{
    MusicString::Serialize(s);
    s.Serialize(_fret);
    s.Serialize(_barre);
    if (!s._writing)
        UpdateGlyphs();
}

SymbolToolRequest FretNumeral::CreatePopupTool(CPoint click) const
{
    SymbolToolRequest request;
    request.kind = SymbolToolRequest::kFretNumberPopup;
    request.position = click;
    return request;
}

void FretNumeral::WriteText(std::string& out) const
{
    if (_barre)
        out += "C";
    out += std::to_string(_fret);
}

void FretNumeral::OnKey(int key)
{
    OnKeyAt(key, NowMs());
}

void FretNumeral::OnKeyAt(int key, int64_t ms)
{
    int64_t& last = LastFretKeyMs();
    const bool continuing = last != 0 && ms - last < kContinueMs;
    last = ms;
    if (key >= '1' && key <= '9') {
        const int digit = key - '0';
        _fret = static_cast<uint8_t>(continuing && _fret < 3 ? 10 * _fret + digit : digit);
    } else if (key == '0') {
        _fret = static_cast<uint8_t>(continuing && _fret < 3 ? 10 * _fret : 10);
    } else if (key == 'C') {
        _barre = !_barre;
        last = 0;   // the next digit starts a new number
    } else if (key == kKeyS) {
        ToggleSize();
    }
    UpdateGlyphs();
}
