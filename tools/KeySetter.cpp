// KeySetter.cpp: the key-signature tool of a system.
#include "tools/KeySetter.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/PopupMenus.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/app/AppSettings.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "dialogs/KeySignatureDialog.h"
#include "dialogs/TranspositionDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/KeySignature.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kKeyMenuFlags = 0x142;

bool ChooseKeyWithDialog(HWND window, int current, int& key, bool& adapt)
{
    DlgKeySignature dialog(current);
    dialog._showAdaptOption = true;
    dialog._adaptAccidentals = true;
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal(ovWindow(window)) != 1)
        return false;
    key = dialog._key;
    adapt = dialog._adaptAccidentals;
    return true;
}

TKeySetter::KeyChooser g_keyChooser = &ChooseKeyWithDialog;

// The key of a quick palette cell as the staff shows it.
ovBitmap QuickKeyPicture(int cell)
{
    int key = 0;
    TKeySetter::KeyOfQuickCell(cell, key);
    return DrawKeySignaturePicture(key, 52, 40, 20);
}

void KeyChanged(ToolResult& result)
{
    result.updateLevel = 2;
    result.redraw = true;
    result.handled = true;
}

} // namespace

void TKeySetter::SetKeyChooser(KeyChooser chooser)
{
    g_keyChooser = chooser ? chooser : &ChooseKeyWithDialog;
}

TKeySetter::TKeySetter(Doc* doc, Piece* piece, int bar, int staff)
    : Tool(doc), _piece(piece), _bar(bar), _staff(staff)
{
}

HWND TKeySetter::Window() const
{
    return _pHost ? _pHost->ToolWindow() : nullptr;
}

void TKeySetter::ChangeKey(ToolResult& result)
{
    MasterBar* bar = _bar >= 0 && _bar < _piece->NumBars() ? _piece->GetBarList().GetBar(static_cast<unsigned>(_bar))
                                                           : nullptr;
    if (!bar)
        return;
    const int current = bar->_key.Value();
    int key = current;
    bool adapt = true;
    if (!g_keyChooser(Window(), current, key, adapt) || key == current)
        return;
    CommandHolder step;
    step.BeginKeyChange(_piece, _bar, _7_("Change key", "Tonart \xE4ndern", "", "", "", "", ""));
    const int changed = _piece->ChangeKey(Key(key), adapt ? 1 : 2, _bar);
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    KeyChanged(result);
    // The new key holds from its bar to the end of the piece or the next key change, whose
    // signature now follows it.
    result.TellEditedBars(_bar, _bar + std::max(changed, 1) - 1, true);
}

int TKeySetter::QuickCellOfKey(int key)
{
    if (key < -7 || key > 7)
        return -1;
    return key >= 0 ? key : 8 - key;
}

bool TKeySetter::KeyOfQuickCell(int cell, int& key)
{
    if (cell < 0 || cell > 15)
        return false;
    key = cell <= 8 ? (cell == 8 ? 0 : cell) : 8 - cell;
    return true;
}

void TKeySetter::RunQuickKeys(ToolResult& result, const ClickInfo& click)
{
    MasterBar* bar = _bar >= 0 && _bar < _piece->NumBars() ? _piece->GetBarList().GetBar(static_cast<unsigned>(_bar))
                                                           : nullptr;
    if (!bar)
        return;
    const int current = bar->_key.Value();
    // The first row the keys with sharps, the second those with flats; the bar's key framed.
    PalettePopup palette(Window());
    palette.SetRows(2);
    for (int cell = 0; cell < 16; ++cell)
        palette.AddPicture(QuickKeyPicture(cell), cell);
    palette.SetMarked(QuickCellOfKey(current));
    palette.RunAtCursor();
    int key = current;
    if (KeyOfQuickCell(palette.SelectedValue(), key) && key != current) {
        CommandHolder step;
        step.BeginKeyChange(_piece, _bar, _7_("Set key-signature", "Tonart setzen", "", "", "", "", ""));
        const int changed = _piece->ChangeKey(Key(key), 0, _bar);
        _piece->SetUpdateFlags(Piece::kAllFormatting);
        KeyChanged(result);
        result.TellEditedBars(_bar, _bar + std::max(changed, 1) - 1, true);
    }
    _quickDone = true;
    // The palette took the button's release: the tool still needs one to end.
    if (HWND window = Window())
        PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(click._window.x, click._window.y));
}

void TKeySetter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    _state = 1;
    if (AppSettings::_useQuickPopupforKey && _piece)
        RunQuickKeys(result, click);
    result.SetPush(this);
}

void TKeySetter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    if (!_quickDone)
        ChangeKey(result);
    result.SetPop();
}

void TKeySetter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    _state = 2;
    result = ToolResult::MakePush(this);
}

void TKeySetter::BuildMenu(PopupMenuBuilder& menu)
{
    _change = menu.Add(_7_("Change key...", "Tonart \xE4ndern...", "", "", "", "", ""));
    menu.AddSeparator();
    _transposePiece = menu.Add(_7_("Transpose piece...", "St\xFC" "ck transponieren...", "", "", "", "", ""));
    _transposeStaff = menu.Add(_7_("Transpose instrument...", "Instrument transponieren...", "", "", "", "", ""));
    menu.AddSeparator();
    const MasterStaff* staff = _piece->GetStaff(_staff);
    menu.SetChecked(staff && staff->_noKey);
    _keyOff = menu.Add(_7_("Switch off key-signature", "Vorzeichen ausschalten", "", "", "", "", ""));
}

bool TKeySetter::Act(int choice, ToolResult& result)
{
    if (choice < 1)
        return false;
    if (choice == _change) {
        ChangeKey(result);
        return true;
    }
    if (choice == _transposePiece) {
        DlgTranspose dialog(_piece, -1);
        if (dialog.DoModal(ovWindow(Window())) != 1 || dialog.GetInterval().GetChromaticStep() == 0)
            return true;
        CommandHolder step;
        step.BeginPieceWrap(_piece, _7_("Transpose piece", "St\xFC" "ck transponieren", "", "", "", "", ""));
        _piece->Transpose(dialog.GetInterval());
        _piece->SetUpdateFlags(Piece::kAllFormatting);
        KeyChanged(result);
        return true;
    }
    if (choice == _transposeStaff) {
        MasterStaff* staff = _piece->GetStaff(_staff);
        if (!staff)
            return false;
        DlgTranspose dialog(_piece, _staff);
        if (dialog.DoModal(ovWindow(Window())) != 1)
            return true;
        const Interval transposition = dialog.GetInterval().Reversed();
        if (transposition == staff->_transposition)
            return true;
        CommandHolder step;
        step.BeginPieceWrap(_piece, _7_("Change instrument-transposition", "Instrumenten-Transposition \xE4ndern", "",
                                        "", "", "", ""));
        if (DlgTranspose::_keepExistingNotes)
            staff->SetTranspositionKeepWritten(transposition);
        else
            staff->SetTransposition(transposition);
        _piece->SetUpdateFlags(Piece::kAllFormatting);
        KeyChanged(result);
        return true;
    }
    if (choice == _keyOff) {
        MasterStaff* staff = _piece->GetStaff(_staff);
        if (!staff)
            return false;
        CommandHolder step;
        step.BeginPieceWrap(_piece, _7_("Change display of key-signature", "Vorzeichenanzeige \xE4ndern", "", "", "",
                                        "", ""));
        staff->_noKey = !staff->_noKey;
        _piece->InvalidateAllStaffBars();
        _piece->SetUpdateFlags(Piece::kAllFormatting);
        KeyChanged(result);
        return true;
    }
    return false;
}

void TKeySetter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(Window(), menu, kKeyMenuFlags), result);
    result.redraw = true;
    result.SetPop();
}

void RegisterKeySetterTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kKeySetter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        if (!spot || !spot.piece || r.bar < 0 || r.bar >= spot.piece->NumBars())
            return nullptr;
        return new TKeySetter(c.doc, spot.piece, r.bar, r.staff < 0 ? 0 : r.staff);
    });
}
