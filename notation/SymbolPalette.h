// SymbolPalette.h: the rows of music-font glyphs the symbol dialog offers,
// picking one by mouse or digit key, the nine Ctrl+digit shortcuts kept in
// "SymbolShortcuts.lua", and the drawing of one row.
//
// The owner-drawn list box that shows it belongs to the window library; this
// class is everything the list box asks of it, in client pixels.
#pragma once

#include "core/stream/CRect.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class MusicFontManager;
class XDC;

struct SymbolRow
{
    // English, German, Dutch, Danish, Swedish, French, Czech; all empty for a
    // row that continues the one above.
    std::array<const char*, 7> captions{};
    std::vector<int> symbols;
    int height = -1;      // pixels; -1 the palette's default
    int cellWidth = -1;   // pixels; -1 the palette's default

    std::string Caption() const;   // in the current language
};

// The palette's rows, in order.
const std::vector<SymbolRow>& SymbolPaletteRows();

class SymbolPalette
{
public:
    static constexpr int kDefaultRowHeight = 30;
    static constexpr int kCaptionWidth = 80;
    static constexpr int kDefaultCellWidth = 30;
    static constexpr int kShortcutCount = 9;
    using Cell = std::pair<int, int>;   // (row, cell); (-1, -1) none

    // The shortcuts are loaded from `shortcutFile` (none when it is missing or
    // cannot be run).
    explicit SymbolPalette(std::string shortcutFile);

    int RowCount() const { return static_cast<int>(_rows.size()); }
    int RowHeight(int row) const;
    int CellWidth(int row) const;

    // The cell under client pixel (x, y) with `topIndex` the first row shown.
    Cell HitTest(int x, int y, int topIndex) const;
    // A left press or a move with the button held selects the hit cell; true
    // when the selection changed (the list is painted again).
    bool Select(int x, int y, int topIndex);
    // A double click selects; the parent is told (true).
    bool DoubleClick(int x, int y, int topIndex);
    // Digit keys 1 to 9: without Ctrl the shortcut becomes the selection (true:
    // tell the parent); with Ctrl the selected cell is stored under the digit
    // (taken from any other digit) and the file written.
    bool OnDigitKey(int digit, bool ctrl);

    int GetSelectedSymbol() const;   // -1 when nothing valid is selected
    Cell GetSelection() const { return _selected; }
    // The first cell holding the glyph, in row order, selected and scrolled into view.
    void SelectSymbol(int glyph, int& topIndex, int windowHeight);
    void ScrollToSelection(int& topIndex, int windowHeight) const;

    const std::array<Cell, kShortcutCount>& Shortcuts() const { return _shortcuts; }
    // The whole shortcut file.
    std::string ShortcutsText() const;
    bool SaveShortcuts() const;
    void LoadShortcuts();

    // Draws row `row` into `item` (client pixels, XDC of scale 1).
    void DrawItem(XDC& dc, int row, const CRect& item, MusicFontManager& fonts) const;

private:
    bool IsValid(Cell c) const;
    int ShortcutAt(Cell c) const;   // the digit 1..9, 0 for none

    std::vector<SymbolRow> _rows;
    std::string _shortcutFile;
    std::array<Cell, kShortcutCount> _shortcuts;
    Cell _selected{-1, -1};
    Cell _hover{-1, -1};
};
