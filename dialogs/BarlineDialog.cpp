// BarlineDialog.cpp: the barline settings of one bar.
#include "dialogs/BarlineDialog.h"
#include "dialogs/TimeSignatureDialog.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/WrapCommand.h"
#include "commands/undo/MeterReach.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/KeySignatureDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"

#include <memory>

namespace {

// The key of the end bar, which stands after the final bar line: only the last bar's system shows
// it (no bar after it is spelled by it), so the Undo and Redo lay out that bar alone. The piece is
// found again by its index.
class EndBarKeyCommand : public WrapCommand
{
public:
    EndBarKeyCommand(Piece& piece, const char* caption)
        : WrapCommand(piece._pDoc, caption), _piece(piece._pDoc ? piece._pDoc->GetPieceIndex(&piece) : -1),
          _before(KeyOf(piece))
    {
    }

    bool Undo() override { return Restore(_before); }
    bool Redo() override { return Restore(_after); }
    int GetSize() const override { return static_cast<int>(2 * sizeof(EndKey)); }
    void TakeAfterSnapshot() override
    {
        if (_doc && _doc->IsValidPieceIndex(_piece))
            _after = KeyOf(*_doc->GetPiece(_piece));
    }

private:
    struct EndKey
    {
        Key key, previous;
        bool change = false;
    };
    static EndKey KeyOf(Piece& piece)
    {
        const MasterBar* end = piece.GetBarList().GetBar(static_cast<unsigned>(piece.NumBars()));
        return {end->_key, end->_previousKey, end->_keyChange};
    }
    bool Restore(const EndKey& key)
    {
        if (!_doc || !_doc->IsValidPieceIndex(_piece)) {
            ShowUndoStepImpossible();
            return false;
        }
        Piece& piece = *_doc->GetPiece(_piece);
        MasterBar* end = piece.GetBarList().GetBar(static_cast<unsigned>(piece.NumBars()));
        end->_key = key.key;
        end->_previousKey = key.previous;
        end->_keyChange = key.change;
        piece._midiTracksValid = false;
        const int last = piece.NumBars() - 1;
        if (last >= 0 && StandsLaidOutAndSettled(*_doc, piece))
            LayOutToldBars(*_doc, piece, last, last);
        else
            piece.SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }

    int _piece = -1;
    EndKey _before, _after;
};

// The barline type code of each picture position: the six common ones first.
const int kBarlineDialogCodes[DlgBarline::kPositions] = {0, 5, 7, 6, 1, 3, 2, 4, 8, 9, 10, 11, 12};
const SizeSpec kBarlineButtonSize{84, 0, 44, 0};

bool ChooseKeyByDialog(int current, int& chosen)
{
    DlgKeySignature dialog(current);
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal() != 1)
        return false;
    chosen = dialog._key;
    return true;
}

bool ChooseMeterByDialog(const Meter& current, Meter& chosen)
{
    DlgTimeSignature dialog(current, 0);
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal() != 1)
        return false;
    chosen = dialog._meter;
    return true;
}

DlgBarline::KeyChooser g_barlineKeyChooser = &ChooseKeyByDialog;
DlgBarline::MeterChooser g_barlineMeterChooser = &ChooseMeterByDialog;

const char* BarlineSettingsCaption()
{
    return _7_("Change barline-settings", "Taktstrich-Einstellungen \xE4ndern", "", "", "", "", "");
}

} // namespace

int DlgBarline::_layout = 0;

void DlgBarline::SetKeyChooser(KeyChooser chooser)
{
    g_barlineKeyChooser = chooser ? chooser : &ChooseKeyByDialog;
}

void DlgBarline::SetMeterChooser(MeterChooser chooser)
{
    g_barlineMeterChooser = chooser ? chooser : &ChooseMeterByDialog;
}

int DlgBarline::CodeOfPosition(int position)
{
    return position >= 0 && position < kPositions ? kBarlineDialogCodes[position] : -1;
}

int DlgBarline::PositionOfCode(int code)
{
    for (int i = 0; i < kPositions; ++i)
        if (kBarlineDialogCodes[i] == code)
            return i;
    return -1;
}

std::string DlgBarline::ButtonText(int code)
{
    // No barline pictures ship with the program: each button shows the
    // barline as Oxel writes it, and its name.
    switch (code) {
    case 0: return std::string("|\n") + _7_("single", "einfach", "", "", "", "", "");
    case 1: return std::string("||\n") + _7_("double", "doppelt", "", "", "", "", "");
    case 2: return std::string("|>|\n") + _7_("thick-thin", "dick-d\xFCnn", "", "", "", "", "");
    case 3: return std::string("|<|\n") + _7_("final", "Schluss", "", "", "", "", "");
    case 4: return std::string("|<>|\n") + _7_("thick double", "dick doppelt", "", "", "", "", "");
    case 5: return std::string("|:\n") + _7_("repeat start", "Wdh. Anfang", "", "", "", "", "");
    case 6: return std::string(":|\n") + _7_("repeat end", "Wdh. Ende", "", "", "", "", "");
    case 7: return std::string(":|:\n") + _7_("repeat both", "Wdh. beide", "", "", "", "", "");
    case 8: return std::string(":||:\n") + _7_("repeat double", "Wdh. doppelt", "", "", "", "", "");
    case 9: return std::string("|u\n") + _7_("invisible", "unsichtbar", "", "", "", "", "");
    case 10: return std::string("|.\n") + _7_("dotted", "gepunktet", "", "", "", "", "");
    case 11: return std::string("|;\n") + _7_("dashed", "gestrichelt", "", "", "", "", "");
    case 12: return std::string("|\xA7|\n") + _7_("special", "speziell", "", "", "", "", "");
    default: return "?";
    }
}

DlgBarline::DlgBarline(Piece& piece, int bar) : _newMeter(1, 4, 4, 4, 4, 4, 4), _piece(piece), _bar(bar)
{
    _buttonKind = 0;
    SetTitle(_7_("Barline settings", "Taktstrich-Einstellungen", "", "", "", "", ""));
    BuildTemplate();
}

std::string DlgBarline::KeyText() const
{
    const MasterBarList& bars = _piece.GetBarList();
    const MasterBar* bar = bars.GetBar(static_cast<unsigned>(_bar));
    if (!bar)
        return "";
    const Key current = _keyChanged ? _newKey : bar->_key;
    if (_bar == 0)
        return current.GetName();
    const Key previous = bars.GetBar(static_cast<unsigned>(_bar - 1))->_key;
    return previous == current ? previous.GetName() : previous.GetName() + " ==> " + current.GetName();
}

std::string DlgBarline::MeterText() const
{
    const MasterBarList& bars = _piece.GetBarList();
    const MasterBar* bar = bars.GetBar(static_cast<unsigned>(_bar));
    if (!bar)
        return "";
    const Meter current = _meterChanged ? _newMeter : bar->_meter;
    if (_bar == 0)
        return current.ToString();
    const Meter previous = bars.GetBar(static_cast<unsigned>(_bar - 1))->_meter;
    return previous == current ? previous.ToString() : previous.ToString() + " ==> " + current.ToString();
}

bool DlgBarline::OnInitDialog()
{
    BeginLayout();
    {
        SetPagesFrom(0);
        // A margin of 17 on every side.
        BeginVBox(0, 0);
        BoxScope outer(*this);
        AddSpace(17, 0);
        BeginHBox(0, 0);
        BoxScope middle(*this);
        AddSpace(17, 0);
        BeginVBox(0, 0);
        BoxScope margin(*this);
        {
            BeginHBox(10, 10);
            BoxScope first(*this);
            for (int i = 0; i < kCompactPositions; ++i) {
                AddGroupTextButton("bl" + std::to_string(i), ButtonText(CodeOfPosition(i)), kBarlineButtonSize,
                                   "barline");
                AddSpace(3, 0);
            }
            SetPageOnly(0);
            AddButton("lay1", ">", {20, 0, 10, 1});
            SetPagesFrom(0);
        }
        SetPagesFrom(1);
        AddSpace(3, 0);
        {
            BeginHBox(10, 10);
            BoxScope second(*this);
            for (int i = kCompactPositions; i < kPositions; ++i) {
                AddGroupTextButton("bl" + std::to_string(i), ButtonText(CodeOfPosition(i)), kBarlineButtonSize,
                                   "barline");
                AddSpace(3, 0);
            }
            SetPageOnly(1);
            AddButton("lay0", "<", {20, 0, 10, 1});
            SetPagesFrom(1);
            AddSpace(0, 1000);
        }
        const std::string display = _7_("Display: ", "Anzeige: ", "", "", "", "", "");
        const auto changeGroup = [&](const char* title, const char* button, const char* buttonText, const char* label,
                                     const char* radios, const char* items) {
            AddSpace(4, 0);
            BeginGroupVBox(title, {});
            DoubleBoxScope group(*this);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddButton(button, buttonText, {});
                AddSpace(20, 0);
                AddStatic(label, "", {150, 0, 0, 0});
            }
            AddSpace(3, 0);
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddStatic("", display, {});
            AddGroupRadios(radios, items, {});
        };
        changeGroup(_7_("Change key", "Tonart wechseln", "", "", "", "", ""), "keychg",
                    _7_("Select new key", "Neue Tonart w\xE4hlen", "", "", "", "", ""), "keyname", "keyindication",
                    _7_("if key is changed|no display|forced display", "bei Wechsel|keine Anzeige|immer anzeigen", "",
                        "", "", "", ""));
        changeGroup(_7_("Change meter", "Taktart wechseln", "", "", "", "", ""), "meterchg",
                    _7_("Select new meter", "Neue Taktart w\xE4hlen", "", "", "", "", ""), "metername",
                    "meterindication",
                    _7_("if meter is changed|no display|forced display", "bei Wechsel|keine Anzeige|immer anzeigen",
                        "", "", "", "", ""));
        AddSpace(4, 0);
        {
            BeginVBox(0, 0);
            BoxScope checks(*this);
            AddSpace(4, 0);
            {
                BeginHBox(0, 0);
                BoxScope indent(*this);
                AddSpace(10, 0);
                AddCheckbox("showclef", _7_("Always display clef", "Schl\xFCssel immer anzeigen", "", "", "", "", ""),
                            {});
            }
            AddSpace(4, 0);
            BeginHBox(0, 0);
            BoxScope indent(*this);
            AddSpace(10, 0);
            AddCheckbox("showbrace",
                        _7_("Always display system-brackets", "Systemklammern immer anzeigen", "", "", "", "", ""),
                        {});
        }
        AddSpace(15, 0);
        {
            BeginHBox(0, 0);
            BoxScope buttons(*this);
            AddSpace(0, 1000);
            AddDefaultButton("IDOK", "OK", {70, 0, 25, 0});
            AddSpace(10, 0);
            AddButton("IDCANCEL", CancelText(), {70, 0, 25, 0});
        }
        SetPagesFrom(0);
        AddSpace(17, 0);
    }
    EndLayout(_layout);
    return ovDialog::OnInitDialog();
}

void DlgBarline::SelectPosition(int position)
{
    SetGroupSelection("barline", position);
}

void DlgBarline::DataExchange()
{
    MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(_bar));
    if (!bar)
        return;
    if (_exchangeMode == 1) {
        SetWindowText(GetItem("keyname"), KeyText());
        SetWindowText(GetItem("metername"), MeterText());
        const int position = PositionOfCode(bar->_barlineType);
        if (position >= kCompactPositions && _layout == 0)
            SwitchLayer(1);
        // A code without a button keeps no selection: OK then keeps the code.
        SelectPosition(position);
        SetGroupSelection("meterindication", bar->_meterDisplay <= 2 ? bar->_meterDisplay : 0);
        SetGroupSelection("keyindication", bar->_keyDisplay <= 2 ? bar->_keyDisplay : 0);
        int clef = bar->_clefDisplay == 2 ? 1 : 0;
        int brace = bar->_braceDisplay == 2 ? 1 : 0;
        ExchangeCheck("showclef", clef);
        ExchangeCheck("showbrace", brace);
        return;
    }
    if (_exchangeMode == 2)
        Apply();
}

bool DlgBarline::ChangesOnlyTheBarline() const
{
    return !_keyChanged && !(_meterChanged && _bar < _piece.NumBars());
}

void DlgBarline::Apply()
{
    const int position = GetGroupSelection("barline");
    const int meterDisplay = GetGroupSelection("meterindication");
    const int keyDisplay = GetGroupSelection("keyindication");
    int clef = 0, brace = 0;
    ExchangeCheck("showclef", clef, 2);
    ExchangeCheck("showbrace", brace, 2);

    // The settings are the bar line's and its bar's signs, a new key and a new meter: one undo
    // action of a step for each, every step keeping only what it changes (the line's types and
    // the bar's signs; the keys and the spelling of the bars the key reaches; the meters and
    // whole-bar rests of the bars the meter reaches), so that each lays out only its bars again.
    // A key at the final bar line is the end bar's, which a key step does not hold: a step of its
    // own keeps it there.
    const bool meterChanged = _meterChanged && _bar < _piece.NumBars();
    ScopedUndoAction action(BarlineSettingsCaption());
    CommandHolder holder, keyHolder, meterHolder;
    holder.BeginBarlineTypeChange(&_piece, _bar, BarlineSettingsCaption());
    if (_keyChanged && _bar >= _piece.NumBars())
        keyHolder.Begin(std::make_unique<EndBarKeyCommand>(_piece, BarlineSettingsCaption()));
    else if (_keyChanged)
        keyHolder.BeginKeyChange(&_piece, _bar, BarlineSettingsCaption());
    if (meterChanged)
        meterHolder.BeginMeterChange(&_piece, _bar, _bar, BarlineSettingsCaption());
    MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(_bar));
    if (position >= 0)
        _piece.SetBarlineType(_bar, CodeOfPosition(position));
    if (meterDisplay >= 0)
        bar->_meterDisplay = static_cast<unsigned char>(meterDisplay);
    if (keyDisplay >= 0)
        bar->_keyDisplay = static_cast<unsigned char>(keyDisplay);
    bar->_clefDisplay = clef ? 2 : 0;
    bar->_braceDisplay = brace ? 2 : 0;
    if (_keyChanged)
        _piece.ChangeKey(_newKey, 0, _bar);
    if (meterChanged) {
        // The meter holds up to the next bar with a change of its own; the voices whose automatic
        // beams follow the new meter's groups there are beamed anew.
        int next = _bar + 1;
        while (next < _piece.NumBars() && !_piece.GetBarList().GetBar(static_cast<unsigned>(next))->_meterChange)
            ++next;
        const MeterReach reach(_piece, _bar, next);
        _piece.ChangeMeter(_bar, _newMeter);
        int first = 0, last = -1;
        reach.FindChangedBars(_piece, first, last, false);
    }
    _piece.SetUpdateFlags(Piece::kAllFormatting);
}

void DlgBarline::ChooseKey()
{
    const MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(_bar));
    int chosen = 0;
    if (!bar || !g_barlineKeyChooser(bar->_key.Value(), chosen) || Key(chosen) == bar->_key)
        return;
    _keyChanged = true;
    _newKey = Key(chosen);
    SetWindowText(GetItem("keyname"), KeyText());
    // A key change wants a double barline before it.
    if (CodeOfPosition(GetGroupSelection("barline")) == 0)
        SelectPosition(PositionOfCode(1));
}

void DlgBarline::ChooseMeter()
{
    const MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(_bar));
    Meter chosen = bar ? bar->_meter : Meter();
    if (!bar || !g_barlineMeterChooser(bar->_meter, chosen) || chosen == bar->_meter)
        return;
    _meterChanged = true;
    _newMeter = chosen;
    SetWindowText(GetItem("metername"), MeterText());
}

bool DlgBarline::OnCommand(int id, int notifyCode)
{
    if (notifyCode != BN_CLICKED || id == IDOK || id == IDCANCEL)
        return ovDialog::OnCommand(id, notifyCode);
    if (id == GetId("lay1") || id == GetId("lay0")) {
        _layout = id == GetId("lay1") ? 1 : 0;
        SwitchLayer(_layout);
        return true;
    }
    if (id == GetId("keychg")) {
        ChooseKey();
        return true;
    }
    if (id == GetId("meterchg")) {
        ChooseMeter();
        return true;
    }
    for (int i = 0; i < kPositions; ++i)
        if (id == GetId("bl" + std::to_string(i)))
            SelectPosition(i);
    // In the compact layout any choice applies at once and closes.
    if (_layout == 0) {
        _exchangeMode = 2;
        DataExchange();
        OnOK();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
