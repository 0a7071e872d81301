// MusicSymbolDialog.cpp: the music-symbol chooser and its symbol list, a
// drawn control over the symbol palette's rows.
#include "dialogs/MusicSymbolDialog.h"

#include "Lib/ODStatic.h"
#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "commands/pool/PromptingCommands.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "layout/xdc/XDC.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/SymbolPalette.h"
#include "platform/UiServices.h"
#include "text/MusicFontManager.h"

#include <algorithm>

namespace {

const char* MusicSymbolText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

std::string ShortcutFilePath()
{
    const App* app = ovGetApp();
    return app ? app->GetUserConfigFolder() + "SymbolShortcuts.lua" : std::string();
}

} // namespace

int MusicSymbolGlyphOf(int symbolId)
{
    if (symbolId == kFreeGlyphSymbol)
        return LastMusicSymbolGlyph();
    if (symbolId < 0 || symbolId >= kMusicSymbolCount)
        return -1;
    return MusicSymbol(symbolId).GetGlyph();
}

// -- SymbolListController

bool SymbolListController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    XDC* dc = item->dc;
    if (!dc)
        return true;
    *status = 0;
    const CRect area(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
    dc->FillSolidRect(area, 0xFFFFFF);
    int y = area.top;
    for (int row = _top; row < _palette.RowCount() && y < area.bottom; ++row) {
        const int h = _palette.RowHeight(row);
        _palette.DrawItem(*dc, row, CRect(area.left, y, area.right, y + h), TheMusicFontManager());
        y += h;
    }
    return true;
}

bool SymbolListController::OnLButtonDown(int x, int y, unsigned)
{
    SetFocus(_h.Handle());
    if (_palette.Select(x, y, _top))
        Repaint();
    return true;
}

bool SymbolListController::OnLButtonDblclk(int x, int y, unsigned)
{
    if (_palette.DoubleClick(x, y, _top))
        TellPicked();
    return true;
}

bool SymbolListController::OnMouseMove(int x, int y, unsigned keys)
{
    if (_palette.MouseMove(x, y, _top, (keys & MK_LBUTTON) != 0))
        Repaint();
    return false;
}

bool SymbolListController::OnMouseWheel(int delta, int, int, WPARAM)
{
    const int steps = delta / 120;
    _top = std::clamp(_top - steps, 0, std::max(0, _palette.RowCount() - 1));
    _rememberedTop = _top;
    Repaint();
    return true;
}

bool SymbolListController::OnKeyDown(WPARAM key, LPARAM)
{
    if (key >= '1' && key <= '9')
        return Digit(static_cast<int>(key - '0'), TheUi().IsCtrlDown());
    // The arrow keys up (38) and down (40) scroll by a row.
    if (key == 38 || key == 40) {
        _top = std::clamp(_top + (key == 38 ? -1 : 1), 0, std::max(0, _palette.RowCount() - 1));
        _rememberedTop = _top;
        Repaint();
        return true;
    }
    return false;
}

bool SymbolListController::Digit(int digit, bool ctrl)
{
    const bool picked = _palette.OnDigitKey(digit, ctrl);
    Repaint();
    if (picked && !ctrl)
        TellPicked();
    return true;
}

void SymbolListController::SelectGlyph(int glyph)
{
    _top = _rememberedTop;
    _palette.SelectSymbol(glyph, _top, Height());
    _rememberedTop = _top;
}

CPoint SymbolListController::CellCentre(int row, int cell) const
{
    int y = 0;
    for (int r = _top; r < row; ++r)
        y += _palette.RowHeight(r);
    return CPoint(_palette.CaptionWidth() + cell * _palette.CellWidth(row) + _palette.CellWidth(row) / 2,
                  y + _palette.RowHeight(row) / 2);
}

int SymbolListController::Height() const
{
    const RECT r = GetClientRect(_h.Handle());
    return r.bottom - r.top > 0 ? r.bottom - r.top : 300;
}

void SymbolListController::Repaint()
{
    InvalidateRect(_h.Handle(), nullptr, false);
}

void SymbolListController::TellPicked()
{
    SendMessage(GetParent(_h.Handle()), DlgMusicSymbol::kSymbolPicked, 0, 0);
}

// -- DlgMusicSymbol

DlgMusicSymbol::DlgMusicSymbol() : _palette(std::make_unique<SymbolPalette>(ShortcutFilePath()))
{
    _resizable = true;
    _buttonKind = 0;
    SetTitle(MusicSymbolText("Select musicsymbol", "Musiksymbol ausw\xE4hlen"));
    BuildTemplate();
}

DlgMusicSymbol::~DlgMusicSymbol() = default;

void DlgMusicSymbol::SetSymbol(int symbolId)
{
    LastMusicSymbol() = symbolId;
    if (symbolId >= 0 && symbolId != kFreeGlyphSymbol)
        LastMusicSymbolGlyph() = MusicSymbolGlyphOf(symbolId);
}

void DlgMusicSymbol::SetGlyph(int glyph)
{
    LastMusicSymbolGlyph() = glyph;
    const SymbolPick pick = SymbolPick::OfGlyph(glyph);
    LastMusicSymbol() = pick.symbol ? pick.symbol->GetId() : -1;
}

bool DlgMusicSymbol::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope all(*this);
        {
            BeginVBox(10, 10);
            BoxScope left(*this);
            // The caption column as wide as the longest caption in this
            // language, and the list wide enough for the longest row beside it.
            const DisplayDC measure;
            _palette->FitCaptions(measure);
            auto list = std::make_unique<SymbolListController>(*_palette);
            _list = list.get();
            AddODStatic("smbllst", std::move(list), {std::max(400, _palette->Width()), 1, 300, 1});
            AddSpace(4, 0);
            AddStatic("", MusicSymbolText("  Hint: The number-keys can be used for quick access. Example:",
                                          "  Tipp: Die Zifferntasten dienen dem schnellen Zugriff. Beispiel:"),
                      {});
            BeginHBox(0, 0);
            BoxScope hint(*this);
            AddSpace(20, 0);
            BeginVBox(10, 10);
            BoxScope lines(*this);
            AddStatic("", MusicSymbolText("[Ctrl]+[4] defines [4] as a shortcut for the red-framed symbol",
                                          "[Strg]+[4] legt [4] als K\xFCrzel f\xFCr das rot umrahmte Symbol fest"),
                      {});
            AddStatic("", MusicSymbolText("Then [4] selects the symbol and closes the dialogwindow",
                                          "Dann w\xE4hlt [4] das Symbol und schlie\xDFt das Dialogfenster"),
                      {});
            AddSpace(10, 0);
        }
        AddSpace(10, 0);
        {
            BeginVBox(0, 10);
            BoxScope right(*this);
            {
                BeginGroupVBox(MusicSymbolText("Size", "Gr\xF6\xDF" "e"), {});
                DoubleBoxScope group(*this);
                AddRadioGroup("size", MusicSymbolText("auto|normal size|cuesize", "auto|normale Gr\xF6\xDF" "e|klein"),
                              {});
            }
            AddSpace(0, 100);
            AddButton("IDCANCEL", CancelText(), {70, 0, 25, 0});
            AddSpace(10, 0);
            AddDefaultButton("IDOK", "OK", {70, 0, 25, 0});
            AddSpace(17, 0);
        }
        AddSpace(17, 0);
    }
    EndLayout(0);
    const bool result = ovDialog::OnInitDialog();
    if (HWND list = GetItem("smbllst"))
        SetFocus(list);
    return result;
}

void DlgMusicSymbol::DataExchange()
{
    int& size = LastMusicSymbolSize();
    if (_exchangeMode == 2) {
        const int glyph = _palette->GetSelectedSymbol();
        if (glyph < 0) {
            LastMusicSymbol() = -1;
        } else {
            SetGlyph(glyph);
        }
    }
    size = std::clamp(size, 0, 2);
    ExchangeRadio("size", size, 3);
    if (_exchangeMode == 1 && _list)
        _list->SelectGlyph(MusicSymbolGlyphOf(LastMusicSymbol()));
}

bool DlgMusicSymbol::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == kSymbolPicked) {
        OnCommand(IDOK, 0);
        return true;
    }
    return ovDialog::OnUserMessage(msg, wParam, lParam, result);
}

bool ChooseMusicSymbol(ovWindow owner)
{
    DlgMusicSymbol dialog;
    return dialog.DoModal(owner) == 1;
}
