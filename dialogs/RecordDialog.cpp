// RecordDialog.cpp: the real-time recording dialog.
#include "dialogs/RecordDialog.h"

#include "Lib/ControlGroups.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupChoice.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/MidiChoosers.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRecordVoiceButtons = 4;
constexpr int kRecordCountInButtons = 4;
// The quantisation buttons, whole note to 32nd (nominal values 3 to 8).
constexpr const char* kRecordValueTexts[6] = {"1/1", "1/2", "1/4", "1/8", "1/16", "1/32"};

std::string RecordVoiceButton(int i)
{
    return "voice" + std::to_string(i + 1);
}

std::string RecordCountButton(int i)
{
    return "pre" + std::to_string(i);
}

std::string RecordValueButton(int i)
{
    return "nw" + std::to_string(i);
}

bool RecordBoxChecked(DlgRecord& d, const char* name)
{
    return IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId(name)) == BST_CHECKED;
}

// The first voice of the staff that holds nothing, or the number of its voices.
int FreeVoiceIndex(const MasterStaff& staff)
{
    for (int v = 0; v < staff.NumVoices(); ++v)
        if (staff._voices[static_cast<size_t>(v)]->IsEmpty())
            return v;
    return staff.NumVoices();
}

} // namespace

DlgRecord::DlgRecord(Piece& piece) : _piece(piece)
{
    _hasBlock = piece.HasBlockSelection();
    _upbeat = piece.StartsWithPickup();
    RecordSettings& rs = piece._recordSettings;
    if (!rs._tempoSet) {
        rs._tempo = Tempo(piece._playSettings.tempo);
    }
    _staff = std::clamp(static_cast<int>(rs._recordStaff), 0, std::max(0, piece.NumStaves() - 1));
    if (piece.NumStaves() > 0) {
        const MasterStaff& staff = *piece.GetStaff(_staff);
        _voice = rs._voiceIndex >= 0 ? static_cast<int>(rs._voiceIndex) : std::max(0, staff._activeVoice);
    }
    _countIn = std::clamp(static_cast<int>(rs._countInBars), 0, kRecordCountInButtons - 1);
    if (_upbeat)
        _countIn = std::max(_countIn, 1);
    _splitPitch = std::clamp(static_cast<int>(rs._splitPitch), 0, 127);
    LoadSpinBitmaps();
    Init(_7_("Realtime recording", "Echtzeit-Aufnahme", "Realtime-opname", "Realtidsoptagelse", "Realtidsinspelning",
             "Enregistrement en temps r\xE9" "el", "Nahr\xE1v\xE1n\xED v re\xE1ln\xE9m \xE8" "ase"));
    _buttonKind = 0;
}

std::string DlgRecord::StaffName(int staff) const
{
    if (staff < 0 || staff >= _piece.NumStaves())
        return "Nr. xxx";
    const std::string& name = _piece.GetStaff(staff)->_name;
    return std::to_string(staff + 1) + (name.empty() ? "" : ": " + name);
}

bool DlgRecord::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope margins(*this, 10, 10);
        BeginVBox(0, 0);
        BoxScope column(*this);
        BuildRecordControls();
    }
    return FinishRecordLayout();
}

void DlgRecord::BuildRecordControls()
{
    {
        BeginGroupVBox(_7_("Recording range", "Aufnahmebereich", "", "", "", "", ""), {});
        DoubleBoxScope group(*this);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddODButton("sysnam", "Nr. xxx", {50, 1, 20, 0});
            AddButton("sysl", "<", {28, 0, 20, 0});
            AddButton("sysr", ">", {28, 0, 20, 0});
        }
        AddSpace(10, 0);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddStatic("", _7_("Voice:", "Stimme:", "", "", "", "", ""), {});
            AddSpace(0, 1);
            for (int i = 0; i < kRecordVoiceButtons; ++i)
                AddGroupTextButton(RecordVoiceButton(i), std::to_string(i + 1), {24, 0, 24, 0}, "voice");
        }
        AddSpace(15, 0);
        AddCheckbox("split", _7_("Split into two staves", "Auf zwei Systeme verteilen", "", "", "", "", ""), {});
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddSpace(20, 0);
            AddStatic("spltxt", _7_("Split at pitch (c1=middle) : ", "Teilen bei Tonh\xF6he (c1=Mitte) : ", "", "",
                                    "", "", ""),
                      {});
            AddButton("splbut", "", {36, 0, 23, 0});
        }
        AddSpace(30, 0);
        {
            BeginVBox(0, 0);
            BoxScope column(*this);
            AddStatic("", _7_("Start", "Beginn", "", "", "", "", ""), {});
            AddGroupRadio("anf", _7_("blockstart", "Blockanfang", "", "", "", "", ""), {});
            AddGroupRadio("anf", _7_("piecestart", "St\xFC" "ckanfang", "", "", "", "", ""), {});
            AddGroupRadio("anf", _7_("first empty bar", "erster leerer Takt", "", "", "", "", ""), {});
            AddSpace(10, 0);
            AddStatic("", _7_("End", "Ende", "", "", "", "", ""), {});
            AddGroupRadio("end", _7_("blockend", "Blockende", "", "", "", "", ""), {});
            AddGroupRadio("end", _7_("click on stop", "Klick auf Stop", "", "", "", "", ""), {});
        }
    }
    AddSpace(15, 0);
    {
        BeginGroupHBox(_7_("Quantisation", "Quantisierung", "", "", "", "", ""), {});
        DoubleBoxScope group(*this);
        {
            BeginVBox(0, 0);
            BoxScope labels(*this);
            AddStatic("", _7_("shortest", "k\xFCrzester", "", "", "", "", ""), {});
            AddStatic("", _7_("Notevalue", "Notenwert", "", "", "", "", ""), {});
        }
        for (int i = 0; i < 6; ++i)
            AddGroupTextButton(RecordValueButton(i), kRecordValueTexts[i], {34, 0, 28, 0}, "nwgrp");
        AddSpace(10, 0);
        AddCheckbox("tup", _7_("Triplets", "Triolen", "", "", "", "", ""), {});
        AddCheckbox("swi", _7_("Swing", "Swing", "", "", "", "", ""), {});
    }
    AddSpace(15, 0);
    {
        BeginGroupHBox(_7_("Recording-tempo", "Aufnahme-Tempo", "", "", "", "", ""), {});
        DoubleBoxScope group(*this);
        AddStatic("", _7_("Tempofactor (%) ", "Tempofaktor (%) ", "", "", "", "", ""), {});
        AddEdit("tfac", "", {40, 0, 0, 0});
        AddSpinButtons("f+", "f-", {15, 0, 11, 0});
        AddButton("tfreset", _7_("Reset", "Zur\xFC" "cksetzen", "", "", "", "", ""), {});
        AddSpace(0, 1);
        const int bpm = static_cast<int>(60000000.0f / static_cast<float>(std::max(_piece._playSettings.tempo, 1)));
        AddStatic("tem", std::string(_7_("(Base tempo ", "(Grundtempo ", "", "", "", "", "")) + std::to_string(bpm) +
                             ")",
                  {});
        AddSpace(0, 1);
    }
    AddSpace(15, 0);
    {
        BeginGroupHBox(_7_("Metronome", "Metronom", "", "", "", "", ""), {});
        DoubleBoxScope group(*this);
        AddCheckbox("met", _7_("Play metronomeclick", "Metronomklick spielen", "", "", "", "", ""), {});
        AddSpace(10, 0);
        AddStatic("", _7_("Precountbars  ", "Vorz\xE4hltakte  ", "", "", "", "", ""), {});
        for (int i = 0; i < kRecordCountInButtons; ++i)
            AddGroupTextButton(RecordCountButton(i), std::to_string(i), {24, 0, 24, 0}, "pre");
    }
    AddSpace(17, 0);
    {
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddButton("IDOK", _7_("Start", "Start", "", "", "", "", ""), {70, 0, 25, 0}, BS_DEFPUSHBUTTON);
        AddSpace(10, 0);
        AddButton("take", _7_("Accept changes", "\xC4nderungen \xFC" "bernehmen", "", "", "", "", ""), {0, 0, 25, 0});
        AddSpace(10, 0);
        AddButton("IDCANCEL", _7_("Cancel", "Abbrechen", "", "", "", "", ""), {70, 0, 25, 0});
    }
}

bool DlgRecord::FinishRecordLayout()
{
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    // Without a marked block its start and end cannot be chosen.
    if (!_hasBlock)
        for (const char* group : {"anf", "end"})
            if (RadioGroup* radios = RadioGroups().Find(group); radios && !radios->Members().empty())
                EnableWindow(radios->Members().front()->Handle(), false);
    if (_upbeat)
        ShowWindow(GetItem(RecordCountButton(0)), false);
    if (_piece.NumStaves() < 2) {
        _piece._recordSettings._split = false;
        CheckDlgButton(GetWindow().Handle(), GetId("split"), BST_UNCHECKED);
        EnableWindow(GetItem("split"), false);
    }
    Refresh();
    return result;
}

void DlgRecord::LimitVoice()
{
    if (_staff >= 0 && _staff < _piece.NumStaves())
        _voice = std::clamp(_voice, 0, FreeVoiceIndex(*_piece.GetStaff(_staff)));
}

void DlgRecord::Refresh()
{
    SetWindowText(GetItem("sysnam"), StaffName(_staff));
    SetGroupSelection("voice", std::min(_voice, kRecordVoiceButtons - 1));
    SetGroupSelection("pre", _countIn);
    const bool split = RecordBoxChecked(*this, "split");
    EnableWindow(GetItem("spltxt"), split);
    EnableWindow(GetItem("splbut"), split);
    SetWindowText(GetItem("splbut"), MidiNoteNames()[static_cast<size_t>(_splitPitch)]);
}

void DlgRecord::DataExchange()
{
    RecordSettings& rs = _piece._recordSettings;
    int metronome = rs._metronome, triplets = rs._triplets, swing = rs._swing, split = rs._split;
    ExchangeCheck("met", metronome);
    ExchangeCheck("tup", triplets);
    ExchangeCheck("swi", swing);
    ExchangeCheck("split", split);
    if (_exchangeMode == 1) {
        SetGroupSelection("anf", _hasBlock && rs._startMode == 1 ? 0 : rs._startMode == 0 ? 1 : 2);
        SetGroupSelection("end", _hasBlock && rs._endMode == 1 ? 0 : 1);
        SetGroupSelection("nwgrp", std::clamp(static_cast<int>(rs._quantValue._nominalValue) - 3, 0, 5));
        SetWindowText(GetItem("tfac"), std::to_string(static_cast<int>(std::lround(rs._tempoFactor * 100.0f))));
        return;
    }
    if (_exchangeMode != 2)
        return;
    rs._metronome = metronome != 0;
    rs._triplets = triplets != 0;
    rs._swing = swing != 0;
    rs._split = split != 0;
    const int start = GetGroupSelection("anf");
    rs._startMode = start == 0 ? 1 : start == 1 ? 0 : 2;
    rs._endMode = GetGroupSelection("end") == 0 ? 1 : 2;
    // The split uses the staff below: the last staff cannot be split onto another.
    if (rs._split && _staff == _piece.NumStaves() - 1 && _staff > 0)
        --_staff;
    rs._recordStaff = _staff;
    const int value = GetGroupSelection("nwgrp");
    if (value >= 0)
        rs._quantValue = NoteValue(value + 3, 0, 1, 1);
    rs._voiceIndex = _voice;
    rs._countInBars = _countIn;
    rs._splitPitch = _splitPitch;
    rs._tempoFactor = static_cast<float>(Val(GetWindowText(GetItem("tfac")))) / 100.0f;
}

bool DlgRecord::OnCommand(int id, int notifyCode)
{
    for (int i = 0; i < kRecordVoiceButtons; ++i)
        if (id == GetId(RecordVoiceButton(i))) {
            _voice = i;
            LimitVoice();
            Refresh();
            return true;
        }
    for (int i = 0; i < kRecordCountInButtons; ++i)
        if (id == GetId(RecordCountButton(i))) {
            _countIn = i;
            Refresh();
            return true;
        }
    if (id == GetId("sysnam")) {
        PopupMenuBuilder menu;
        for (int s = 0; s < _piece.NumStaves(); ++s)
            menu.AddItem(std::string(s > 0 && s % 10 == 0 ? "|" : "") + (s == _staff ? "[*]" : "") + StaffName(s));
        const int chosen = ShowPopupMenuBelow(GetItem("sysnam"), menu);
        if (chosen >= 1 && chosen <= _piece.NumStaves()) {
            _staff = chosen - 1;
            LimitVoice();
        }
        Refresh();
        return true;
    }
    if (id == GetId("sysl") || id == GetId("sysr")) {
        if (id == GetId("sysl") && _staff > 0)
            --_staff;
        else if (id == GetId("sysr") && _staff + 1 < _piece.NumStaves())
            ++_staff;
        LimitVoice();
        Refresh();
        return true;
    }
    if (id == GetId("split")) {
        Refresh();
        return true;
    }
    if (id == GetId("splbut")) {
        int pitch = _splitPitch;
        if (SelectMidiPitch(pitch, GetItem("splbut"), MidiNoteNames(), 4, 36))
            _splitPitch = pitch;
        Refresh();
        return true;
    }
    if (id == GetId("tfreset") || id == GetId("f+") || id == GetId("f-")) {
        int factor = Val(GetWindowText(GetItem("tfac")));
        factor = id == GetId("tfreset") ? 100 : std::max(10, factor + (id == GetId("f+") ? 10 : -10));
        SetWindowText(GetItem("tfac"), std::to_string(factor));
        return true;
    }
    if (id == GetId("take")) {
        _exchangeMode = 2;
        DataExchange();
        _exchangeMode = 0;
        EndDialog(0);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
