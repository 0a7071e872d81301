// MusicSymbol.cpp: music symbols by table row: glyph, lookups by name and glyph, keys, record.
#include "notation/MusicSymbol.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/lua/CLua.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/MusicString.h"
#include "notation/MusicSymbolInfo.h"
#include "text/MusicFontManager.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

MusicSymbol::MusicSymbol(int id, int code) : _symbolId(static_cast<int16_t>(id)), _code(static_cast<int16_t>(code)) {}

MusicSymbol::MusicSymbol(const std::string& name)
{
    const int id = FindByName(name);
    if (id < 0)
        throw std::runtime_error("unbekanntes Musiksymbol");
    _symbolId = static_cast<int16_t>(id);
}

int MusicSymbol::FindByName(const std::string& name)
{
    for (int id = 0; id < kMusicSymbolCount; ++id)
        if (GetMusicSymbolInfo(id).name == name)
            return id;
    return -1;
}

void MusicSymbol::SetByCharCode(int code)
{
    _code = 0;
    if (code == 164) {
        _symbolId = 5;
        return;
    }
    if (code == 166) {
        _symbolId = 6;
        return;
    }
    if (code == 168) {
        _symbolId = 3;
        return;
    }
    for (int id = 0; id < kMusicSymbolCount; ++id) {
        if (GetMusicSymbolInfo(id).glyph == code) {
            _symbolId = static_cast<int16_t>(id);
            return;
        }
    }
    _symbolId = kFreeGlyphSymbol;
    _code = static_cast<int16_t>(code);
}

int MusicSymbol::GetGlyph() const
{
    if (_symbolId == kFreeGlyphSymbol)
        return _code;
    const MusicSymbolInfo& row = GetMusicSymbolInfo(_symbolId);
    return row.glyph + (row.flip && _code != 0 ? 1 : 0);
}

void MusicSymbol::Draw(XDC& dc, CPoint ref, const MasterStaff* staff)
{
    // The staff's music font at its size and scale; the glyph's origin at the
    // reference point plus the symbol's position.
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = FontIndexFor(staff);
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    const CPoint origin(ref.x + _pos.x, ref.y + _pos.y);
    const int x = dc.Scale(origin.x), y = dc.Scale(origin.y);
    const int glyph = GetGlyph();
    if (glyph > 0 && glyph < kSymbolCount) {
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const int oldAlign = dc.SetTextAlign(TA_BASELINE);
        // A symbol the user moved away from its place shows red on screen.
        const int yMode = GetMusicSymbolInfo(_symbolId).yMode;
        const bool moved = AppSettings::_drawMovedRed && !dc._printing && !AppSettings::_displayAsPrinted &&
                           yMode >= 3 && yMode <= 6 && _pos != _anchor;
        const COLORREF oldColor = moved ? dc.SetTextColor(kMovedSymbolColor) : 0;
        fonts.DrawSymbol(dc, index, glyph, x, y);
        if (moved)
            dc.SetTextColor(oldColor);
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(oldMode);
    }
    if (IsSelected() && AppSettings::_showHairCross) {
        Pen dotted(kHairCrossColor, 1, PS_DOT);
        dc.SelectPen(&dotted);
        dc.DrawLine(0, y, x + 800, y);
        dc.DrawLine(x, 0, x, y + 800);
        dc.RestorePen();
    }
    DrawDebugMarks(dc, ref, origin, _box);
}

SymbolToolRequest MusicSymbol::CreatePopupTool(CPoint click) const
{
    SymbolToolRequest request;
    request.kind = SymbolToolRequest::kSymbolPopup;
    request.position = click;
    return request;
}

CRect MusicSymbol::GetGlyphBox(const GlyphMetrics& font, int glyph)
{
    if (glyph <= 0 || glyph >= kSymbolCount)
        return CRect();
    const GlyphBox& b = font._boxes[static_cast<size_t>(glyph)];
    return b.IsEmpty() ? CRect() : CRect(b.left, b.top, b.right, b.bottom);
}

void MusicSymbol::Measure(const MasterStaff* staff)
{
    _box = CRect();
    const int glyph = GetGlyph();
    if (glyph <= 0 || glyph >= kSymbolCount)
        return;
    // The font the symbol is drawn in.
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = FontIndexFor(staff);
    if (const GlyphMetrics* metrics = fonts.GetBaseMetrics(index))
        _box = GetGlyphBox(*metrics, glyph);
}

void MusicSymbol::Serialize(BinaryStream& s)
{
    s.Serialize(_symbolId);
    s.Serialize(_code);
    if (!s._writing && (_symbolId < 0 || _symbolId >= kMusicSymbolCount))
        s.Damaged("music symbol " + std::to_string(_symbolId));
    SymbolBase::Serialize(s);
}

void MusicSymbol::OnKey(int key)
{
    if (key == kKeyS) {
        ToggleSize();
        return;
    }
    const int id = _symbolId;
    const bool family = id >= 80 && id <= 109;
    if (key == 220) {
        if (family)
            _symbolId = static_cast<int16_t>(id / 10 * 10);
        return;
    }
    if (key >= '0' && key <= '9') {
        const int d = key - '0';
        if (id >= 70 && id <= 109) {
            _symbolId = static_cast<int16_t>(id / 10 * 10 + d);
        } else if (id == kFreeGlyphSymbol) {
            // The user's own digit shortcuts choose the glyph of a free symbol.
            const App* app = ovGetApp();
            const int glyph =
                app ? ReadSymbolShortcutGlyph(app->GetUserConfigFolder() + "SymbolShortcuts.lua", d) : -1;
            if (glyph >= 0)
                _code = static_cast<int16_t>(glyph);
        }
        return;
    }
    if (id >= 139 && id <= 147) {
        switch (key) {
        case 'A': _symbolId = 142; break;
        case 'D': _symbolId = 144; break;
        case 'E': _symbolId = 143; break;
        case 'I': _symbolId = 140; break;
        case 'K': _symbolId = 147; break;
        case 'M': _symbolId = 141; break;
        case 'P': _symbolId = 139; break;
        case 'R': _symbolId = 146; break;
        case 'Z': _symbolId = 145; break;
        default: break;
        }
    }
}

void SerializeHeldMusicSymbol(BinaryStream& s, std::unique_ptr<SymbolBase>& symbol)
{
    int32_t kind = s._writing ? symbol->GetKind() : 0;
    s.Serialize(kind);
    if (!s._writing) {
        switch (kind) {
        case SymbolBase::kMusicSymbol: symbol = std::make_unique<MusicSymbol>(); break;
        case SymbolBase::kMusicString: symbol = std::make_unique<MusicString>(); break;
        case SymbolBase::kFretNumeral: symbol = std::make_unique<FretNumeral>(); break;
        default:
            s.Damaged(_7_("Wrong symbol detected during loading.",
                                         "Fehlerhaftes Symbol beim Laden gefunden.",
                                         "Foutief symbool bij het laden gevonden.",
                                         "Forkert symbol fundet under \xE5" "bning.",
                                         "Felaktig symbol funnen vid laddning", "",
                                         "Nalezen chybn\xFD symbol p\xF8i otev\xEDr\xE1n\xED dokumentu."));
        }
    }
    symbol->Serialize(s);
}

int ReadSymbolShortcutGlyph(const std::string& file, int digit)
{
    std::error_code ec;
    if (digit < 1 || file.empty() || !std::filesystem::exists(file, ec))
        return -1;
    // A configuration file: the restricted libraries only, in a state of its own.
    LuaStatePtr L = CLua::NewState(CLua::kLevelConfig);
    if (!L || CLua::DoFile(L, file).code != 0 || !L)
        return -1;
    if (!CLua::GetGlobalTable(L.get(), "Symbolkeys"))
        return -1;
    int glyph = -1;
    if (CLua::GetTableAt(L.get(), digit)) {
        glyph = CLua::GetIntAt(L.get(), 3, -1);
        CLua::Pop(L.get());
    }
    CLua::Pop(L.get());
    return glyph;
}
