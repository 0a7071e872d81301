// SymbolPalette.h: the rows of music-font glyphs the symbol dialog offers,
// picking one by mouse or digit key, the nine Ctrl+digit shortcuts kept in
// "SymbolShortcuts.lua", and the drawing of one row.
//
// The owner-drawn list box that shows it belongs to the window library; this
// class is everything the list box asks of it, in client pixels.
#pragma once

#include "core/stream/CRect.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MusicFontManager;
class MusicSymbol;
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

// What picking a glyph inserts: the music symbol of that glyph (its table row,
// or the free glyph row when no row draws it) and where a symbol placed with
// the automatic anchor goes: to the bar of the staff clicked, or to the event
// next to the click.
struct SymbolPick
{
    std::unique_ptr<MusicSymbol> symbol;   // null when nothing valid was picked
    bool toStaffBar = false;

    SymbolPick();
    SymbolPick(SymbolPick&&) noexcept;
    SymbolPick& operator=(SymbolPick&&) noexcept;
    ~SymbolPick();
    // The pick of `glyph`; no symbol for a glyph number of no glyph.
    static SymbolPick OfGlyph(int glyph);
};

class SymbolPalette
{
public:
    static constexpr int kDefaultRowHeight = 30;
    // The caption column is never narrower than this, and leaves this much
    // room around its widest caption.
    static constexpr int kMinCaptionWidth = 80;
    static constexpr int kCaptionPadding = 8;
    static constexpr int kDefaultCellWidth = 30;
    static constexpr int kShortcutCount = 9;
    using Cell = std::pair<int, int>;   // (row, cell); (-1, -1) none

    // The shortcuts are loaded from `shortcutFile` (none when it is missing or
    // cannot be run).
    explicit SymbolPalette(std::string shortcutFile);

    int RowCount() const { return static_cast<int>(_rows.size()); }
    // The width of the caption column left of the cells.
    int CaptionWidth() const { return _captionWidth; }
    // Widens the caption column to the widest caption in the current language,
    // measured in `dc`'s current font (the one DrawItem writes captions in).
    void FitCaptions(const XDC& dc);
    // The width of the widest row: the caption column and its cells.
    int Width() const;
    int RowHeight(int row) const;
    int CellWidth(int row) const;
    // The glyph in a cell, -1 for a cell that does not exist.
    int GlyphAt(Cell c) const;
    // The first cell, in row order, that holds `glyph`; (-1, -1) when none does.
    Cell FindGlyph(int glyph) const;
    // Rows with a caption start a group; the rows without one continue it.
    int GroupCount() const;
    // The group of a row (0 for the first captioned row), -1 for no row.
    int GroupOf(int row) const;
    // The row that starts group `group` and shows its caption; -1 for no group.
    int GroupFirstRow(int group) const;
    // The last row shown whole from `topIndex` in a window `windowHeight` high
    // (at least the top row).
    int LastFittingRow(int topIndex, int windowHeight) const;

    // The cell under client pixel (x, y) with `topIndex` the first row shown.
    Cell HitTest(int x, int y, int topIndex) const;
    // A left press or a move with the button held selects the hit cell; true
    // when the selection changed (the list is painted again).
    bool Select(int x, int y, int topIndex);
    // A double click selects; the parent is told (true).
    bool DoubleClick(int x, int y, int topIndex);
    // The mouse moved: the cell under it is remembered; with the left button held
    // it is selected as by a press. True when the list must be painted again;
    // the move itself is left to the list box (not handled here).
    bool MouseMove(int x, int y, int topIndex, bool leftButton);
    Cell GetHover() const { return _hover; }
    // Digit keys 1 to 9: without Ctrl the shortcut becomes the selection (true:
    // tell the parent); with Ctrl the selected cell is stored under the digit
    // (taken from any other digit) and the file written.
    bool OnDigitKey(int digit, bool ctrl);

    int GetSelectedSymbol() const;   // -1 when nothing valid is selected
    Cell GetSelection() const { return _selected; }
    // What the selected cell inserts (no symbol when nothing valid is selected).
    SymbolPick PickSelected() const;
    // The first cell holding the glyph, in row order, selected and scrolled into
    // view; a glyph the palette does not hold leaves nothing selected.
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
    int _captionWidth = kMinCaptionWidth;
};
