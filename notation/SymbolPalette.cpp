// SymbolPalette.cpp: the palette rows, hit tests, selection, shortcuts and row drawing.
#include "notation/SymbolPalette.h"

#include "core/diag/Trace.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "layout/xdc/XDC.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "text/MusicFontManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

std::vector<int> Range(int from, int to)
{
    std::vector<int> out;
    for (int n = from; n <= to; ++n)
        out.push_back(n);
    return out;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

SymbolRow Row(std::array<const char*, 7> captions, std::vector<int> symbols, int height = -1, int cellWidth = -1)
{
    SymbolRow r;
    r.captions = captions;
    r.symbols = std::move(symbols);
    r.height = height;
    r.cellWidth = cellWidth;
    return r;
}

constexpr std::array<const char*, 7> kNone{"", "", "", "", "", "", ""};

std::array<const char*, 7> Same(const char* text)
{
    return {text, text, text, text, text, text, text};
}

}  // namespace

std::string SymbolRow::Caption() const
{
    return _7_(captions[0], captions[1], captions[2], captions[3], captions[4], captions[5], captions[6]);
}

const std::vector<SymbolRow>& SymbolPaletteRows()
{
    static const std::vector<SymbolRow> rows = {
        Row({"Clefs", "Schl\xFC" "ssel", "Sleutel", "N\xF8gler", "Klaver", "", "Notov\xFD kl\xED\xE8"},
            {56, 57, 58, 65, 66, 68, 67, 59, 60}, 60),
        Row({"Dynamics", "Dynamik", "Dynamiek", "Dynamik", "Dynamik", "", "Dynamika"},
            {132, 133, 134, 135, 136, 138, 137, 139, 140, 141}, -1, 45),
        Row(kNone, {142, 143, 144, 145, 146, 147, 148, 150, 151}, -1, 45),
        Row({"Noteheads", "Notenk\xF6pfe", "Notenkoppen", "Nodehoveder", "Nothuvuden", "", "Notov\xE9 hlavi\xE8ky"},
            {5, 6, 7, 3, 4, 1, 2, 152}),
        Row(kNone, {8, 9, 10, 11, 16, 15, 14, 20, 19}),
        Row(kNone, {12, 13, 18, 17, 21, 22, 309, 310}),
        Row({"Rests", "Pausen", "Rusten", "Pauser", "Pauser", "", "Pomlky"}, Range(29, 37), 40),
        Row({"Accidentals", "Vorzeichen", "Voortekens", "Fortegn", "F\xF6rtecken", "", "P\xF8" "edznamen\xE1n\xED"},
            Range(38, 47)),
        Row({"Large digits", "Taktziffern", "Maatcijfers", "Taktnumre", "Taktnummer", "", "\xC8\xEDslo taktu"},
            Range(79, 88)),
        Row({"Misc.", "Sonstige", "Overige", "Diverse", "Diverse", "", "Ostatn\xED"},
            {92, 89, 90, 130, 183, 184, 185, 186, 187}),
        Row(kNone, {188, 189, 190}),
        Row({"signs", "Zeichen", "Tekens", "tegn", "Tecken", "", "Symbol"}, Join({Range(177, 182), Range(126, 128)})),
        Row(kNone, Join({{69, 74, 70, 75}, Range(211, 215)})),
        Row({"Ornaments", "Triller", "Trillers", "Forsiringer", "Ornament", "", "Trylek"},
            {191, 192, 200, 201, 202, 203, 204, 205}),
        Row(kNone, Range(193, 198)),
        Row({"Articulation", "Artikulation", "Articulatie", "Artikulation", "Artikulation", "", "Fr\xE1zov\xE1n\xED"},
            {155, 161, 162, 167, 168, 163, 165, 169, 170, 164, 166}),
        Row(kNone, {157, 156, 158, 159, 292, 294, 295}),
        Row({"Other symbols", "Sonst. Zeichen", "Overige symbolen", "Div. symboler", "Div. symboler", "",
             "Ostatn\xED Symboly"},
            {222, 224, 223, 225, 286, 287, 288, 114, 115}),
        Row(kNone, Join({{281, 282, 284, 285}, Range(289, 291)})),
        Row(Same("Bends etc."), {259, 260, 261, 262, 267, 268, 269, 270}),
        Row(kNone, {263, 264, 265, 266, 298, 299, 300}),
        Row({"Stringnumbers", "Saitennummern", "paginanummers", "Strengenumre", "Sidnummer", "", "\xC8\xEDsla strun"},
            Range(116, 125)),
        Row({"Tuplet-digits", "Triolenziffern", "Triolen-cijfers", "Triolcifre", "Triolsiffror", "",
             "Triolov\xE1 \xE8\xEDsla"},
            Range(93, 102)),
        Row({"Fingering digits", "Fingersatzziffern", "Vingerzetting", "Fingerstillingscifre",
             "Fingers\xE4ttningssiffror", "", "\xC8\xEDsla prstokladu"},
            Range(104, 113)),
        Row({"Accordion", "Akkordeon", "Accordeon", "Akkordeon", "Accordeon", "", "Akordeon"}, Range(230, 239)),
        Row(kNone, Join({Range(240, 245), Range(226, 229)})),
        Row(Same("Finger (Git.)"), Range(250, 258)),
        Row(Same("Swing, H, N"), {131, 301, 302}, -1, 100),
        Row(Same("Ottava"), Range(216, 221)),
    };
    return rows;
}

SymbolPick::SymbolPick() = default;
SymbolPick::SymbolPick(SymbolPick&&) noexcept = default;
SymbolPick& SymbolPick::operator=(SymbolPick&&) noexcept = default;
SymbolPick::~SymbolPick() = default;

SymbolPick SymbolPick::OfGlyph(int glyph)
{
    SymbolPick pick;
    if (glyph <= 0 || glyph >= kSymbolCount)
        return pick;
    pick.symbol = std::make_unique<MusicSymbol>();
    pick.symbol->SetByCharCode(glyph);
    pick.toStaffBar = GetMusicSymbolInfo(pick.symbol->GetId()).barAnchor == 1;
    return pick;
}

SymbolPalette::SymbolPalette(std::string shortcutFile)
    : _rows(SymbolPaletteRows()), _shortcutFile(std::move(shortcutFile))
{
    _shortcuts.fill(Cell(-1, -1));
    LoadShortcuts();
}

int SymbolPalette::RowHeight(int row) const
{
    const int h = row >= 0 && row < RowCount() ? _rows[static_cast<size_t>(row)].height : -1;
    return h < 0 ? kDefaultRowHeight : h;
}

int SymbolPalette::CellWidth(int row) const
{
    const int w = row >= 0 && row < RowCount() ? _rows[static_cast<size_t>(row)].cellWidth : -1;
    return w < 0 ? kDefaultCellWidth : w;
}

void SymbolPalette::FitCaptions(const XDC& dc)
{
    int widest = 0;
    for (const SymbolRow& row : _rows)
        widest = std::max(widest, dc.GetTextExtent(row.Caption()).cx);
    _captionWidth = std::max(kMinCaptionWidth, widest + kCaptionPadding);
}

int SymbolPalette::Width() const
{
    int widest = 0;
    for (int r = 0; r < RowCount(); ++r)
        widest = std::max(widest, static_cast<int>(_rows[static_cast<size_t>(r)].symbols.size()) * CellWidth(r));
    return _captionWidth + widest;
}

int SymbolPalette::GlyphAt(Cell c) const
{
    return IsValid(c) ? _rows[static_cast<size_t>(c.first)].symbols[static_cast<size_t>(c.second)] : -1;
}

SymbolPalette::Cell SymbolPalette::FindGlyph(int glyph) const
{
    for (int r = 0; r < RowCount(); ++r) {
        const auto& symbols = _rows[static_cast<size_t>(r)].symbols;
        for (size_t c = 0; c < symbols.size(); ++c)
            if (symbols[c] == glyph)
                return Cell(r, static_cast<int>(c));
    }
    return Cell(-1, -1);
}

namespace {

bool HasCaption(const SymbolRow& row)
{
    return row.captions[0] != nullptr && row.captions[0][0] != '\0';
}

}  // namespace

int SymbolPalette::GroupCount() const
{
    int groups = 0;
    for (const SymbolRow& row : _rows)
        if (HasCaption(row))
            ++groups;
    return groups;
}

int SymbolPalette::GroupOf(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    int group = -1;
    for (int r = 0; r <= row; ++r)
        if (HasCaption(_rows[static_cast<size_t>(r)]))
            ++group;
    return std::max(group, 0);
}

int SymbolPalette::GroupFirstRow(int group) const
{
    int seen = -1;
    for (int r = 0; r < RowCount(); ++r)
        if (HasCaption(_rows[static_cast<size_t>(r)]) && ++seen == group)
            return r;
    return -1;
}

int SymbolPalette::LastFittingRow(int topIndex, int windowHeight) const
{
    const int top = std::max(0, topIndex);
    int last = top;
    int height = RowHeight(top);
    while (last + 1 < RowCount() && height + RowHeight(last + 1) <= windowHeight) {
        ++last;
        height += RowHeight(last);
    }
    return last;
}

SymbolPalette::Cell SymbolPalette::HitTest(int x, int y, int topIndex) const
{
    int row = std::max(0, topIndex);
    int bottom = RowHeight(row);
    while (bottom < y && row + 1 < RowCount()) {
        ++row;
        bottom += RowHeight(row);
    }
    const int cell = std::max(0, x - _captionWidth) / CellWidth(row);
    Trace("Mouse x=%d, y=%d in Zeile %d, Zelle %d\n", x, y, row, cell);
    return Cell(row, cell);
}

bool SymbolPalette::Select(int x, int y, int topIndex)
{
    const Cell hit = HitTest(x, y, topIndex);
    _hover = hit;
    if (hit == _selected)
        return false;
    _selected = hit;
    return true;
}

bool SymbolPalette::DoubleClick(int x, int y, int topIndex)
{
    Select(x, y, topIndex);
    return true;
}

bool SymbolPalette::MouseMove(int x, int y, int topIndex, bool leftButton)
{
    if (leftButton)
        return Select(x, y, topIndex);
    _hover = HitTest(x, y, topIndex);
    return false;
}

bool SymbolPalette::IsValid(Cell c) const
{
    return c.first >= 0 && c.first < RowCount() && c.second >= 0 &&
           c.second < static_cast<int>(_rows[static_cast<size_t>(c.first)].symbols.size());
}

int SymbolPalette::GetSelectedSymbol() const
{
    return GlyphAt(_selected);
}

SymbolPick SymbolPalette::PickSelected() const
{
    return SymbolPick::OfGlyph(GetSelectedSymbol());
}

void SymbolPalette::ScrollToSelection(int& topIndex, int windowHeight) const
{
    const int row = _selected.first;
    if (row < 0)
        return;
    if (row < topIndex) {
        topIndex = row;
        return;
    }
    while (topIndex < row && LastFittingRow(topIndex, windowHeight) < row)
        ++topIndex;
}

void SymbolPalette::SelectSymbol(int glyph, int& topIndex, int windowHeight)
{
    _selected = FindGlyph(glyph);
    ScrollToSelection(topIndex, windowHeight);
}

bool SymbolPalette::OnDigitKey(int digit, bool ctrl)
{
    if (digit < 1 || digit > kShortcutCount)
        return false;
    Cell& slot = _shortcuts[static_cast<size_t>(digit - 1)];
    if (!ctrl) {
        if (slot.first < 0)
            return false;
        _selected = slot;
        return true;
    }
    for (Cell& other : _shortcuts)
        if (other == _selected)
            other = Cell(-1, -1);
    slot = _selected;
    SaveShortcuts();
    return false;
}

int SymbolPalette::ShortcutAt(Cell c) const
{
    for (int k = 0; k < kShortcutCount; ++k)
        if (_shortcuts[static_cast<size_t>(k)] == c)
            return k + 1;
    return 0;
}

std::string SymbolPalette::ShortcutsText() const
{
    std::string out = "-- SymbolShortcuts.lua\n"
                      "-- Contains the Ctrl+<numberkey>-shortcuts for selecting music-symbols from the list\n"
                      "Symbolkeys = {\n";
    for (const Cell& c : _shortcuts) {
        if (c.first < 0) {
            out += "{-1,-1,-1},\n";
            continue;
        }
        const int glyph = GlyphAt(c);
        out += "{" + std::to_string(c.first) + "," + std::to_string(c.second) + "," + std::to_string(glyph) + "},\n";
    }
    out += "}\n";
    return out;
}

bool SymbolPalette::SaveShortcuts() const
{
    if (_shortcutFile.empty())
        return false;
    std::ofstream out(_shortcutFile, std::ios::binary | std::ios::trunc);
    out << ShortcutsText();
    return static_cast<bool>(out);
}

void SymbolPalette::LoadShortcuts()
{
    _shortcuts.fill(Cell(-1, -1));
    std::error_code ec;
    if (_shortcutFile.empty() || !std::filesystem::exists(_shortcutFile, ec))
        return;
    // A configuration file: the restricted libraries only.
    LuaStatePtr L = CLua::NewState(CLua::kLevelConfig);
    if (!L || CLua::DoFile(L, _shortcutFile).code != 0 || !L)
        return;
    if (!CLua::GetGlobalTable(L.get(), "Symbolkeys"))
        return;
    for (int i = 1; i <= kShortcutCount; ++i) {
        if (!CLua::GetTableAt(L.get(), i))
            continue;
        _shortcuts[static_cast<size_t>(i - 1)] = Cell(CLua::GetIntAt(L.get(), 1, -1), CLua::GetIntAt(L.get(), 2, -1));
        CLua::Pop(L.get());
    }
    CLua::Pop(L.get());
}

void SymbolPalette::DrawItem(XDC& dc, int row, const CRect& item, MusicFontManager& fonts) const
{
    if (row < 0 || row >= RowCount())
        return;
    const SymbolRow& r = _rows[static_cast<size_t>(row)];
    const int index = fonts.GetFontIndex(28, 1.0f);
    fonts.SetScale(1.0f);
    const GlyphMetrics* metrics = fonts.GetEntry(index).displayMetrics;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect caption(item.left, item.top, item.left + _captionWidth, item.bottom);
    const std::string text = r.Caption();
    if (!text.empty())
        dc.DrawTextInRect(text, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(TRANSPARENT);
    const int width = CellWidth(row);
    LogFont digitFont;
    digitFont.height = -12;   // 9 points on the screen
    digitFont.faceName = "wxMono";
    const Font digits(digitFont);
    for (size_t c = 0; c < r.symbols.size(); ++c) {
        const CRect cell(item.left + _captionWidth + static_cast<int>(c) * width, item.top,
                         item.left + _captionWidth + static_cast<int>(c + 1) * width, item.bottom);
        const int glyph = r.symbols[c];
        const GlyphBox box = metrics && glyph > 0 && glyph < kSymbolCount ? metrics->_boxes[static_cast<size_t>(glyph)]
                                                                          : GlyphBox();
        const int x = (cell.left + cell.right + 1) / 2 - (box.left + box.right + 1) / 2;
        const int y = (cell.top + cell.bottom + 1) / 2 - (box.top + box.bottom + 1) / 2;
        const int digit = ShortcutAt(Cell(row, static_cast<int>(c)));
        if (digit) {
            dc.FillSolidRect(cell, RGB(255, 245, 190));
            dc.SelectFont(&digits);
            const int oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.DrawString(cell.left, cell.top, std::to_string(digit));
            dc.SetTextAlign(oldAlign);
            dc.RestoreFont();
        }
        const int oldAlign = dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        fonts.DrawSymbol(dc, index, glyph, x, y);
        dc.SetTextAlign(oldAlign);
        if ((glyph >= 259 && glyph <= 270) || glyph == 300) {
            Pen cross(RGB(128, 128, 255), 1);
            dc.SelectPen(&cross);
            dc.DrawLine(x - 3, y - 3, x + 4, y + 4);
            dc.DrawLine(x - 3, y + 3, x + 4, y - 4);
            dc.RestorePen();
        }
        if (_selected == Cell(row, static_cast<int>(c))) {
            Pen frame(RGB(255, 0, 0), digit ? 1 : 2);
            dc.SelectPen(&frame);
            dc.DrawFrame(cell);
            dc.RestorePen();
        }
    }
    dc.SetBkMode(oldMode);
}
