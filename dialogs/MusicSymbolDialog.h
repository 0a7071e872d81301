// MusicSymbolDialog.h: the chooser of one music symbol from the symbol
// palette's rows and of the size it is placed in. It changes nothing in the
// document: the choice stays in the program-wide values LastMusicSymbol,
// LastMusicSymbolGlyph and LastMusicSymbolSize (commands/pool/PromptingCommands.h)
// for the caller to read after OK.
#pragma once

#include "Lib/Dialog.h"
#include "Lib/WinController.h"
#include "core/stream/CPoint.h"

#include <memory>

class SymbolPalette;

// The symbol list: draws the palette's rows from the first visible one,
// picks by mouse and digit keys and scrolls by the wheel. Picking by a
// double click or a digit shortcut tells the dialog.
class SymbolListController : public WinSubController
{
public:
    explicit SymbolListController(SymbolPalette& palette) : _palette(palette) {}

    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonDblclk(int x, int y, unsigned keys) override;
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnMouseWheel(int delta, int x, int y, WPARAM wParam) override;
    bool OnKeyDown(WPARAM key, LPARAM data) override;

    // A digit key: with Ctrl the selected symbol becomes its shortcut; without,
    // the digit's symbol is picked and the dialog closes.
    bool Digit(int digit, bool ctrl);
    void SelectGlyph(int glyph);
    int Top() const { return _top; }
    SymbolPalette& Palette() { return _palette; }
    // The client point of a cell's middle (for a click on it).
    CPoint CellCentre(int row, int cell) const;

private:
    int Height() const;
    void Repaint();
    void TellPicked();

    SymbolPalette& _palette;
    int _top = 0;
    // The first visible row, kept from one opening to the next.
    static inline int _rememberedTop = 0;
};


class DlgMusicSymbol : public TDialog<DlgMusicSymbol>
{
public:
    // The message the symbol list sends its dialog on a double click or a
    // digit shortcut: the dialog closes as after OK.
    static constexpr UINT kSymbolPicked = WM_USER + 1;

    DlgMusicSymbol();
    ~DlgMusicSymbol() override;

    // The list opens on this symbol of the symbol table.
    static void SetSymbol(int symbolId);
    // The same for a character of the music font (a free glyph).
    static void SetGlyph(int glyph);

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    SymbolListController* List() const { return _list; }

private:
    std::unique_ptr<SymbolPalette> _palette;
    SymbolListController* _list = nullptr;   // owned by its control
};

// Runs the chooser over `owner`; true after a choice (the symbol and size
// are in the program-wide values, the symbol -1 when none was selected).
bool ChooseMusicSymbol(ovWindow owner);

// The glyph of a symbol-table row as the chooser shows it (the free glyph
// row shows the glyph chosen last).
int MusicSymbolGlyphOf(int symbolId);
