// MidiDataDialogs.cpp: the MIDI data and velocity dialogs.
#include "dialogs/MidiDataDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/selection/SelectionDialogs.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/MidiChoosers.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/SORest.h"

#include <algorithm>

namespace {

bool MidiDataBoxChecked(ovDialog& d, const char* name)
{
    return IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId(name)) == BST_CHECKED;
}

// The event's place as the dialog names it: its bar and its number in the bar, from 1.
std::string MidiDataEventPlace(const Event& event)
{
    int number = 1;
    for (const Event* e = event._prev; e && e->_ibar == event._ibar; e = e->_prev)
        ++number;
    std::string text = std::string(_7_("Bar ", "Takt ", "Maat ", "Takt ", "Takt ", "Mesure ", "Takt ")) +
                       std::to_string(event._ibar + 1) + _7_(" Note No. ", " Note Nr. ", " Noot nr. ", " Node nr. ",
                                                             " Not nr. ", " Note no ", " Nota \xE8. ") +
                       std::to_string(number) + ":";
    if (dynamic_cast<const SORest*>(&event))
        text += _7_(" (Rest)", " (Pause)", " (Rust)", " (Pause)", " (Paus)", " (Silence)", " (Pauza)");
    return text;
}

// The row of a switch, a stretch and a labelled field.
void AddMidiDataRow(DlgMidiData& d, const char* box, const char* boxText, const char* field, const char* label)
{
    d.BeginHBox(0, 0);
    BoxScope row(d);
    d.AddCheckbox(box, boxText, {});
    d.AddSpace(0, 1);
    d.AddLabeledEdit(field, label, 40, 0);
}

// The centred row of "OK (All)" (when offered), OK and Cancel.
void AddMidiDataButtonRow(ovDialog& d, bool offerAll)
{
    d.BeginHBox(0, 0);
    BoxScope row(d);
    d.AddSpace(0, 1);
    const SizeSpec button{70, 0, 25, 0};
    if (offerAll) {
        d.AddButton("IDOKALL", _7_("OK (A&ll)", "OK (&Alle)", "", "", "", "", ""), button);
        d.AddSpace(10, 0);
    }
    d.AddButton("IDOK", "&OK", button, BS_DEFPUSHBUTTON);
    d.AddSpace(10, 0);
    d.AddButton("IDCANCEL", _7_("&Cancel", "&Abbrechen", "&Annuleren", "&Annuller", "&Avbryt", "&Annuler", "&Storno"),
                button);
    d.AddSpace(0, 1);
}

class ProgramMidiDataDialogs final : public SelectionDialogs
{
public:
    bool EditVelocity(VelocityEdit& edit) override
    {
        DlgVelocityData dialog;
        if (dialog.DoModal() != 1)
            return false;
        edit.mode = dialog._task;
        edit.start = dialog._start;
        edit.end = dialog._end;
        return true;
    }
    MidiAnswer EditMidiData(Event& event, bool several) override
    {
        // The selection command holds one undo step around the whole walk.
        DlgMidiData dialog(event, several, false);
        if (dialog.DoModal() != 1)
            return MidiAnswer::kCancel;
        return dialog.ApplyToAll() ? MidiAnswer::kApplyToAll : MidiAnswer::kNext;
    }
};

} // namespace

// -- the MIDI data of one event

DlgMidiData::Unpacked DlgMidiData::Unpack(const MidiChange& midi)
{
    Unpacked u;
    u.volumeSet = !(midi.volume & 0x80);
    u.volume = midi.volume & 0x7F;
    u.programSet = !(midi.program & 0x80);
    u.program = midi.program & 0x7F;
    u.bankSet = !(midi.bank & 0x80);
    u.bank = midi.bank & 0x7F;
    u.transposeSet = midi.transpose != 127;
    u.transpose = u.transposeSet ? midi.transpose : 0;
    return u;
}

MidiChange DlgMidiData::Pack(const Unpacked& u)
{
    MidiChange midi;
    midi.volume = static_cast<uint8_t>((u.volume & 0x7F) | (u.volumeSet ? 0 : 0x80));
    midi.program = static_cast<uint8_t>((u.program & 0x7F) | (u.programSet ? 0 : 0x80));
    // A bank only counts with a program.
    midi.bank = static_cast<uint8_t>((u.bank & 0x7F) | (u.bankSet && u.programSet ? 0 : 0x80));
    midi.transpose = u.transposeSet ? static_cast<int8_t>(std::clamp(u.transpose, -126, 126)) : int8_t{127};
    return midi;
}

bool DlgMidiData::Differs(const Unpacked& a, const Unpacked& b)
{
    auto differs = [](bool setA, int valueA, bool setB, int valueB) {
        return setA != setB || (setA && valueA != valueB);
    };
    return differs(a.volumeSet, a.volume, b.volumeSet, b.volume) ||
           differs(a.programSet, a.program, b.programSet, b.program) ||
           differs(a.bankSet, a.bank, b.bankSet, b.bank) ||
           differs(a.transposeSet, a.transpose, b.transposeSet, b.transpose);
}

DlgMidiData::DlgMidiData(Event& event, bool offerAll, bool ownUndoStep)
    : _event(event), _percussion(event.IsOnAnyPercussionStaff()), _offerAll(offerAll), _ownUndoStep(ownUndoStep)
{
    _values = _loaded = Unpack(event._midi);
    _resizable = true;
    Init(_7_("Midi Data", "Midi-Daten", "Midi-gegevens", "Midi-data", "Midi-data", "Donn\xE9" "es Midi",
             "Midi data"));
    _buttonKind = 0;
}

bool DlgMidiData::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope margins(*this, 17, 17);
        BeginVBox(0, 0);
        BoxScope column(*this);
        AddStatic("id", MidiDataEventPlace(_event), {});
        AddSpace(10, 0);
        AddMidiDataRow(*this, "xvol", _7_("Change volume", "Lautst\xE4rke \xE4ndern", "", "", "", "", ""), "vol",
                       "(0-127) ");
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddCheckbox("xprg", _7_("Program change", "Programmwechsel", "", "", "", "", ""), {});
            AddSpace(0, 1);
            if (_percussion)
                AddLabeledEdit("prg", "(0-127) ", 40, 0);
            else
                AddButton("gm", "", {120, 0, 0, 0});
        }
        AddMidiDataRow(*this, "xbnk", "Bank-Nummer", "bnk", "(0-127) ");
        if (!_percussion)
            AddMidiDataRow(*this, "xtra", _7_("Change pitch (Transp.)", "Tonh\xF6he \xE4ndern (Transp.)", "", "", "",
                                              "", ""),
                           "tra", _7_(" (chromatic steps)", " (Halbtonschritte)", "", "", "", "", ""));
        AddSpace(17, 0);
        AddMidiDataButtonRow(*this, _offerAll);
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    UpdateEnabling();
    return result;
}

void DlgMidiData::ShowProgram()
{
    if (_percussion)
        return;
    const int shown = _values.program + (AppSettings::_midiProgBase1 ? 1 : 0);
    SetWindowText(GetItem("gm"), std::to_string(shown) + ": " + GMProgramNames()[static_cast<size_t>(_values.program & 127)]);
}

void DlgMidiData::UpdateEnabling()
{
    const bool volume = MidiDataBoxChecked(*this, "xvol");
    const bool program = MidiDataBoxChecked(*this, "xprg");
    const bool bank = MidiDataBoxChecked(*this, "xbnk");
    EnableWindow(GetItem("vol"), volume);
    EnableWindow(GetItem(_percussion ? "prg" : "gm"), program);
    EnableWindow(GetItem("xbnk"), program);
    EnableWindow(GetItem("bnk"), program && bank);
    if (!_percussion)
        EnableWindow(GetItem("tra"), MidiDataBoxChecked(*this, "xtra"));
}

void DlgMidiData::DataExchange()
{
    std::unique_ptr<CommandHolder> holder;
    if (_exchangeMode == 2 && _ownUndoStep) {
        holder = std::make_unique<CommandHolder>();
        holder->BeginEventCommand(&_event, _7_("Change mididata", "Mididaten \xE4ndern", "Midigegevens wijzigen",
                                               "\xC6ndre mididata", "\xC4ndra mididata", "Modifier les donn\xE9" "es Midi",
                                               "Zm\xECnit midi data"));
    }
    int volumeSet = _values.volumeSet, programSet = _values.programSet, bankSet = _values.bankSet;
    int transposeSet = _values.transposeSet;
    ExchangeCheck("xvol", volumeSet);
    ExchangeCheck("xprg", programSet);
    ExchangeCheck("xbnk", bankSet);
    ExchangeInt("vol", _values.volume);
    ExchangeInt("bnk", _values.bank);
    if (_percussion)
        ExchangeInt("prg", _values.program);
    else {
        ExchangeCheck("xtra", transposeSet);
        ExchangeInt("tra", _values.transpose);
    }
    if (_exchangeMode == 1) {
        ShowProgram();
        return;
    }
    if (_exchangeMode != 2)
        return;
    _values.volumeSet = volumeSet != 0;
    _values.programSet = programSet != 0;
    _values.bankSet = bankSet != 0;
    _values.transposeSet = !_percussion && transposeSet != 0;
    _values.volume = std::clamp(_values.volume, 0, 127);
    _values.program = std::clamp(_values.program, 0, 127);
    _values.bank = std::clamp(_values.bank, 0, 127);
    if (!Differs(_values, _loaded)) {
        if (holder)
            holder->Discard();
        return;
    }
    _event._midi = Pack(_values);
    if (Piece* piece = _event.GetPiece())
        piece->_midiTracksValid = false;
    if (holder)
        holder->Finish();
}

bool DlgMidiData::OnCommand(int id, int notifyCode)
{
    if (!_percussion && id == GetId("gm")) {
        int program = _values.program;
        if (SelectMidiProgram(program, GetItem("gm"))) {
            _values.program = program;
            ShowProgram();
        }
        return true;
    }
    if (id == GetId("IDOKALL")) {
        _applyToAll = true;
        return ovDialog::OnCommand(IDOK, notifyCode);
    }
    const bool handled = ovDialog::OnCommand(id, notifyCode);
    if (id == GetId("xvol") || id == GetId("xprg") || id == GetId("xbnk") || (!_percussion && id == GetId("xtra")))
        UpdateEnabling();
    return handled;
}

// -- the velocity of the selected notes

DlgVelocityData::DlgVelocityData()
{
    _resizable = true;
    Init(_7_("Set velocity", "Anschlagst\xE4rke setzen", "Aanslagsterkte instellen", "Angiv anslag",
             "Ange anslagsstyrka", "D\xE9" "finir la v\xE9locit\xE9", "Nastavit s\xEDlu \xFA" "hozu"));
    _buttonKind = 0;
}

bool DlgVelocityData::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope margins(*this, 17, 17);
        BeginVBox(0, 0);
        BoxScope column(*this);
        {
            BeginGroupVBox(_7_("Task", "Aufgabe", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("tsk", _7_("Set absolut velocity (0..127)|Change additive (-127..+127)|Change relative (0%..200%)",
                                     "Absolute Anschlagst\xE4rke setzen (0..127)|Additiv \xE4ndern (-127..+127)|"
                                     "Relativ \xE4ndern (0%..200%)",
                                     "", "", "", "", ""),
                          {});
        }
        AddSpace(5, 0);
        AddLabeledEdit("startval", _7_("Start", "Anfang", "", "", "", "", ""), 40, 0);
        AddSpace(5, 0);
        AddLabeledEdit("endval", _7_("End", "Ende", "", "", "", "", ""), 40, 0);
        AddSpace(17, 0);
        AddMidiDataButtonRow(*this, false);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgVelocityData::DataExchange()
{
    ExchangeRadio("tsk", _task, 3);
    ExchangeInt("startval", _start);
    ExchangeInt("endval", _end);
}

bool DlgVelocityData::OnCommand(int id, int notifyCode)
{
    // The first task loads the stored values again.
    if (id == GetId("tsk")) {
        _exchangeMode = 1;
        DataExchange();
        _exchangeMode = 0;
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void InstallMidiDataDialogs()
{
    static ProgramMidiDataDialogs dialogs;
    SetSelectionDialogs(&dialogs);
}
