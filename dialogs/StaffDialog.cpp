// StaffDialog.cpp: the staff properties dialog, its voices group and beam
// preview, and its OK step.
#include "dialogs/StaffDialog.h"
#include "dialogs/TextStyleDialog.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/ODStatic.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupChoice.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/EngravingOptionsDialog.h"
#include "dialogs/MidiChoosers.h"
#include "dialogs/ScoreWizard.h"
#include "dialogs/TranspositionDialog.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/InstrumentTable.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "midi/MidiSong.h"
#include "text/TextFont.h"
#include "voices/StaffGrouping.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kStaffDialogMaxStaves = 128;
const SizeSpec kStaffArrowButton{42, 0, 24, 0};

// The menu lines of a palette of `count` entries in `columns` columns.
PopupMenuBuilder PaletteMenu(const std::vector<std::string>& texts, int columns, int checked)
{
    PopupMenuBuilder menu;
    const int count = static_cast<int>(texts.size());
    const int perColumn = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i)
        menu.AddItem(std::string(i > 0 && i % perColumn == 0 ? "|" : "") + (i == checked ? "[*]" : "") +
                     texts[static_cast<size_t>(i)]);
    return menu;
}

} // namespace

// -- the beam preview

bool ODBeamDrawController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    if (status)
        *status = 1;
    XDC* dc = item ? item->dc : nullptr;
    if (!dc)
        return true;
    const RECT& r = item->rcItem;
    dc->FillSolidRect(CRect(r.left, r.top, r.right, r.bottom), GetSysColor(20));   // COLOR_BTNHIGHLIGHT
    const int n = _sixteenths;
    const int g = _group;
    const int x0 = r.left;
    const int y0 = r.top;
    for (int i = 0; i < n; ++i)
        dc->DrawVLine(x0 + 14 + 12 * i, y0 + 40, y0 + 60);
    for (int i = 0; i < n / 2; ++i)
        dc->DrawVLine(x0 + 14 + 24 * i, y0 + 10, y0 + 30);
    bool eighthFlags = g <= 2;
    bool sixteenthFlags = g == 0;
    if (g > 0) {
        for (int f = 0; f < n - 1; f += g) {
            dc->FillSolidRect(CRect(x0 + 14 + 12 * f, y0 + 40, x0 + 12 * (f + g) + 2, y0 + 44), 0);
            dc->FillSolidRect(CRect(x0 + 14 + 12 * f, y0 + 46, x0 + 12 * (f + g) + 2, y0 + 50), 0);
        }
        if (g > 2)
            for (int h = 0; h < n / 2 - 1; h += g / 2)
                dc->FillSolidRect(CRect(x0 + 14 + 24 * h, y0 + 10, x0 + 24 * (h + g / 2) - 10, y0 + 14), 0);
    }
    if (eighthFlags || sixteenthFlags) {
        LogFont lf;
        LogFontFromTextFont(lf, TextFont::TextFontFromDesc(30, "Tavrin", ""));
        const Font font(lf);
        dc->SelectFont(&font);
        dc->SetTextColor(0);
        dc->SetBkMode(1);   // transparent
        if (eighthFlags)
            for (int i = 0; i < n / 2; ++i)
                dc->DrawChar(x0 + 14 + 24 * i + 1, y0 + 17, "{");
        if (sixteenthFlags) {
            const char flag[2] = {static_cast<char>(127), 0};
            for (int i = 0; i < n; ++i)
                dc->DrawChar(x0 + 14 + 12 * i, y0 + 50, flag);
        }
        dc->RestoreFont();
    }
    return true;
}

// -- construction and layout

DlgMasterstaff::DlgMasterstaff(Piece* piece) : _pPiece(piece)
{
    _resizable = true;
    Init(_7_("Staves and voices", "Systeme und Stimmen", "", "", "", "", ""));
    int version20 = 0;
    IniReadIntDefault("version20", 0, version20);
    _extendedControls = version20 != 0;
    piece->RebuildVoiceList();
    for (int i = 0; i < piece->NumStaves(); ++i)
        _records.push_back(StaffEditRecord::FromStaff(*piece->GetStaff(i), i));
    _meters = piece->GetBarList().CollectMeters();
    if (_meters.empty())
        _meters.push_back(Meter());
    _initialStaffCount = piece->NumStaves();
}

bool DlgMasterstaff::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope all(*this);
        {
            BeginGroupVBox(_7_(" Staves ", " Systeme ", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            AddListBox("stafflist", "", {120, 1, 80, 1}, LBS_NOTIFY);
            AddStatic("", _7_("Marked Staff", "Markiertes System", "", "", "", "", ""), {});
            AddButton("del", _7_("Delete", "L\xF6schen", "", "", "", "", ""), {});
            AddButton("up", _7_("move up", "nach oben", "", "", "", "", ""), {});
            AddButton("dn", _7_("move down", "nach unten", "", "", "", "", ""), {});
            AddButton("instr", _7_("change instrument", "Instrument wechseln", "", "", "", "", ""), {});
            AddSpace(10, 0);
            AddButton("new", _7_("add instrument", "Instrument hinzuf\xFCgen", "", "", "", "", ""), {});
            AddButton("new1", _7_("add staff", "System hinzuf\xFCgen", "", "", "", "", ""), {});
        }
        BeginVBox(10, 10);
        BoxScope right(*this);
        {
            BeginHBox(10, 10);
            BoxScope stacks(*this);
            {
                BeginVBox(10, 10);
                BoxScope left(*this);
                {
                    BeginGroupVBox(_7_("Systemtitle", "Systemtitel", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    AddLabeledEdit("name", _7_("Name", "Name", "", "", "", "", ""), 100, 1, ES_AUTOHSCROLL);
                    AddLabeledEdit("abrv", _7_("Abbrev.", "Abk\xFCrzung", "", "", "", "", ""), 100, 1, ES_AUTOHSCROLL);
                    AddCheckbox("vcenter", _7_("set centered to lower staff", "zentriert zum unteren System", "", "", "", "", ""), {});
                    AddButton("font", _7_("Setup textstyle", "Textstil einstellen", "", "", "", "", ""), {});
                    AddButton("show", _7_("Display-options", "Anzeige-Optionen", "", "", "", "", ""), {});
                }
                {
                    BeginGroupHBox(_7_("Staff and Clef", "System und Schl\xFCssel", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    {
                        BeginVBox(10, 10);
                        BoxScope clefColumn(*this);
                        AddButton("theclef", "", {80, 0, 42, 0});
                        AddStatic("stf", "*************", {80, 0, 0, 0});
                        AddButton("maps", "MMMMMMMM", {80, 0, 0, 0});
                        AddSpace(0, 1);
                    }
                    AddSpace(8, 0);
                    BeginVBox(10, 10);
                    BoxScope checks(*this);
                    AddCheckbox("small", _7_("small staff", "kleines System", "", "", "", "", ""), {});
                    {
                        BeginHBox(10, 10);
                        BoxScope row(*this);
                        AddSpace(22, 0);
                        AddButton("setsiz", _7_("Setup size", "Gr\xF6\xDF" "e einstellen", "", "", "", "", ""), {});
                    }
                    AddCheckbox("hide", _7_("hide staff", "System ausblenden", "", "", "", "", ""), {});
                    AddCheckbox("vlt", _7_("volta brackets below", "Voltenklammern unten", "", "", "", "", ""), {});
                    AddCheckbox("barnum", _7_("print barnumbers", "Taktnummern drucken", "", "", "", "", ""), {});
                    {
                        BeginHBox(10, 10);
                        BoxScope row(*this);
                        AddStatic("", _7_("staffline-color", "Farbe der Notenlinien", "", "", "", "", ""), {});
                        AddSpace(6, 0);
                        AddColorButton("colstaff", "", {40, 0, 20, 0});
                    }
                    AddCheckbox("nostem", _7_("hide stems", "Notenh\xE4lse ausblenden", "", "", "", "", ""), {});
                    if (_extendedControls) {
                        AddCheckbox("donthide", _7_("Don't hide empty lines", "Leere Zeilen nicht ausblenden", "", "", "", "", ""), {});
                        AddCheckbox("hideclef", _7_("hide clef", "Schl\xFCssel ausblenden", "", "", "", "", ""), {});
                        AddCheckbox("hidemeter", _7_("hide meter", "Taktart ausblenden", "", "", "", "", ""), {});
                    }
                }
                {
                    BeginGroupHBox(_7_("Staff-transposition", "System-Transposition", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    {
                        BeginVBox(10, 10);
                        BoxScope lines(*this);
                        AddStatic("t1", "x", {160, 1, 0, 0});
                        AddStatic("t2", "x", {160, 1, 0, 0});
                        AddStatic("t3", "x", {160, 1, 0, 0});
                    }
                    AddButton("trn", _7_("Select...", "Ausw\xE4hlen...", "", "", "", "", ""), {});
                }
                {
                    BeginGroupHBox(_7_("Pitch range", "Tonumfang", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    AddStatic("", _7_("from ", "von ", "", "", "", "", ""), {30, 0, 0, 0});
                    AddButton("min", "", {36, 0, 23, 0});
                    AddStatic("", _7_(" to ", " bis ", "", "", "", "", ""), {30, 0, 0, 0});
                    AddButton("max", "", {36, 0, 23, 0});
                    AddSpace(0, 1);
                }
            }
            AddSpace(10, 0);
            BeginVBox(10, 10);
            BoxScope rightStack(*this);
            {
                BeginGroupVBox(_7_("Beam groups", "Balkengruppen", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                {
                    BeginHBox(10, 10);
                    BoxScope row(*this);
                    AddButton("lft1", "<", kStaffArrowButton);
                    AddSpace(0, 1);
                    AddButton("rgt1", ">", kStaffArrowButton);
                }
                {
                    BeginHBox(10, 10);
                    BoxScope row(*this);
                    AddSpace(0, 1);
                    auto preview = std::make_unique<ODBeamDrawController>(16, 4);
                    _beamPreview = preview.get();
                    AddODStatic("pic", std::move(preview), {220, 0, 80, 0});
                    AddSpace(0, 1);
                }
                AddButton("trns", _7_("Transfer setting to all other voices",
                                      "Einstellung auf alle anderen Stimmen \xFC" "bertragen", "", "", "", "", ""),
                          {0, 1, 20, 0});
            }
            {
                BeginGroupHBox(_7_("Voices", "Stimmen", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                {
                    BeginVBox(10, 10);
                    BoxScope listColumn(*this);
                    AddListBox("voicelist", "", {80, 0, 80, 0}, LBS_NOTIFY);
                    AddStatic("", _7_("Marked voice", "Markierte Stimme", "", "", "", "", ""), {});
                    AddButton("vcup", _7_("move up", "nach oben", "", "", "", "", ""), {});
                    AddButton("vcdn", _7_("move down", "nach unten", "", "", "", "", ""), {});
                }
                AddSpace(8, 0);
                BeginVBox(10, 10);
                BoxScope stems(*this);
                AddInfoButton("", _7_("Stem direction", "Halsrichtung", "", "", "", "", ""), {0, 1, 18, 0}, 2 << 4);
                AddRadioGroup("stemauto", std::string(_7_("automatic", "automatisch", "", "", "", "", "")) + "|" +
                                              _7_("manual", "manuell", "", "", "", "", ""),
                              {});
                {
                    BeginHBox(10, 10);
                    BoxScope row(*this);
                    AddSpace(22, 0);
                    BeginVBox(10, 10);
                    BoxScope radios(*this);
                    AddGroupRadios("userdir",
                                   std::string(_7_("all upwards", "alle nach oben", "", "", "", "", "")) + "|" +
                                       _7_("all downwards", "alle nach unten", "", "", "", "", "") + "|" +
                                       _7_("depending on pitch", "nach Tonh\xF6he", "", "", "", "", ""),
                                   {});
                }
                AddCheckbox("indep", _7_("hide from", "verbergen vor", "", "", "", "", ""), {});
                AddStatic("indep1", _7_("      other voices", "      anderen Stimmen", "", "", "", "", ""), {});
            }
            {
                BeginGroupVBox(_7_("Midi settings", "Midi-Einstellungen", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddButton("prog", "", {120, 0, 20, 0});
                AddCheckbox("drum", _7_("drum channel", "Schlagzeugkanal", "", "", "", "", ""), {});
                AddLabeledEdit("pitchshift", _7_("Pitch shift: ", "Tonh\xF6henverschiebung: ", "", "", "", "", ""), 30, 0);
                AddStatic("", _7_("Additional settings available\nin the mixer", "Weitere Einstellungen\nim Mixer", "", "", "", "", ""),
                          {});
            }
        }
        {
            BeginHBox(10, 10);
            BoxScope navigation(*this);
            AddSpace(0, 1);
            AddButton("prev", "<<", kStaffArrowButton);
            AddSpace(10, 0);
            AddButton("next", ">>", kStaffArrowButton);
            AddSpace(0, 1);
        }
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    FillStaffList();
    const int first = _currentStaff >= 0 && _currentStaff < static_cast<int>(_records.size()) ? _currentStaff : 0;
    _currentStaff = -1;
    if (!_records.empty())
        SelectStaff(first);
    UpdateButtons();
    UpdateStemControls();
    UpdateProgramButton();
    return result;
}

// -- the staff page

void DlgMasterstaff::FillStaffList()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("stafflist"));
    _filling = true;
    list->Clear();
    for (const StaffEditRecord& r : _records)
        list->AddString(r.label);
    if (_currentStaff >= 0)
        list->SetCurSel(_currentStaff);
    _filling = false;
}

void DlgMasterstaff::UpdateCentreBox()
{
    EnableWindow(GetItem("vcenter"), _currentStaff >= 0 && _currentStaff < static_cast<int>(_records.size()) - 1);
}

void DlgMasterstaff::SelectStaff(int row)
{
    if (row == _currentStaff)
        return;
    if (_currentStaff >= 0 && _currentStaff < static_cast<int>(_records.size())) {
        SelectVoice(-1);
        _exchangeMode = 2;
        ExchangeStaffPage(_currentStaff, false);
    }
    _currentStaff = row;
    if (row >= 0) {
        StaffEditRecord& r = Current();
        if (r.currentVoice < 0 && r.voiceCount > 0)
            r.currentVoice = 0;
        _exchangeMode = 1;
        ExchangeStaffPage(row, false);
        _filling = true;
        dynamic_cast<ovListBox*>(GetControl("stafflist"))->SetCurSel(row);
        _filling = false;
        UpdateCentreBox();
        if (r.currentVoice >= 0)
            ExchangeVoicePage(r.currentVoice);
    }
    UpdateProgramButton();
}

void DlgMasterstaff::ExchangeStaffPage(int row, bool keepVoiceList)
{
    StaffEditRecord& r = _records[static_cast<size_t>(row)];
    ExchangeString("name", r.name);
    ExchangeString("abrv", r.abbreviation);
    int centred = r.centred, hidden = r.hidden, volta = r.voltaBelow, bars = r.showBarNumbers, stems = r.hideStems;
    ExchangeCheck("vcenter", centred);
    ExchangeCheck("hide", hidden);
    ExchangeCheck("vlt", volta);
    ExchangeCheck("barnum", bars);
    ExchangeCheck("nostem", stems);
    COLORREF colour = r.lineColour;
    ExchangeColor("colstaff", colour);
    int hideClef = r.hideClef, hideMeter = r.hideMeter, dontSuppress = r.dontSuppress;
    if (_extendedControls) {
        ExchangeCheck("hideclef", hideClef);
        ExchangeCheck("hidemeter", hideMeter);
        ExchangeCheck("donthide", dontSuppress);
    }
    int shift = static_cast<signed char>(r.midi.shift);
    ExchangeInt("pitchshift", shift);
    int drum = r.midi.channel == 9;
    ExchangeCheck("drum", drum);
    int small = r.sizeMode == 1;
    ExchangeCheck("small", small);
    if (_exchangeMode == 2) {
        r.centred = centred != 0;
        r.hidden = hidden != 0;
        r.voltaBelow = volta != 0;
        r.showBarNumbers = bars != 0;
        r.hideStems = stems != 0;
        r.lineColour = colour;
        r.hideClef = hideClef != 0;
        r.hideMeter = hideMeter != 0;
        r.dontSuppress = dontSuppress != 0;
        r.midi.shift = static_cast<unsigned char>(std::clamp(shift, -128, 127));
        // Only the drum channel is the box's to give or take: another channel stays.
        if (drum)
            r.midi.channel = 9;
        else if (r.midi.channel == 9)
            r.midi.channel = 0;
        // An own height is neither of the two the box knows: it stays.
        if (small)
            r.sizeMode = 1;
        else if (r.sizeMode == 1)
            r.sizeMode = 0;
        if (_clefEntry >= 0) {
            r.clef = GetClefChoice(_clefEntry).clef;
            r.staffType = GetClefChoice(_clefEntry).staffType;
        }
        if (!keepVoiceList) {
            auto* voices = dynamic_cast<ovListBox*>(GetControl("voicelist"));
            const int selected = voices->GetCurSel();
            if (selected >= 0)
                r.currentVoice = selected;
        }
        return;
    }
    ShowTransposition();
    const int entry = FindClefChoice(r.clef, r.staffType);
    if (entry < 0) {
        ReportProblem("Data-error in staff '%s' (Inconsistent clef/staffype)", r.name.c_str());
    } else {
        _clefEntry = entry;
        SetWindowText(GetItem("theclef"), ClefChoiceText(entry));
    }
    ShowStaffType();
    if (!keepVoiceList) {
        auto* voices = dynamic_cast<ovListBox*>(GetControl("voicelist"));
        _filling = true;
        voices->Clear();
        for (const std::string& label : r.voiceLabels)
            voices->AddString(label);
        if (r.currentVoice >= 0)
            voices->SetCurSel(r.currentVoice);
        _filling = false;
    }
    const std::vector<std::string>& names = MidiNoteNames();
    const auto noteText = [&names](int pitch) {
        return pitch >= 0 && pitch < 128 ? names[static_cast<size_t>(pitch)] : std::to_string(pitch);
    };
    SetWindowText(GetItem("min"), noteText(r.lowestPitch));
    SetWindowText(GetItem("max"), noteText(r.highestPitch));
    SetWindowText(GetItem("prog"), ProgramButtonText(r.midi.sound));
    RefreshBeamPreview();
}

void DlgMasterstaff::ShowStaffType()
{
    if (_currentStaff < 0)
        return;
    StaffEditRecord& r = Current();
    if (r.staffType == 0) {
        SetWindowText(GetItem("stf"), "");
        ShowWindow(GetItem("maps"), false);
    } else if (r.staffType == 2) {
        SetWindowText(GetItem("stf"), _7_("Drummap", "Drummap", "", "", "", "", ""));
        if (r.drummapName.empty())
            r.drummapName = DrummapList().GetDefault().name;
        SetWindowText(GetItem("maps"), r.drummapName);
        ShowWindow(GetItem("maps"), true);
    } else {
        SetWindowText(GetItem("stf"), _7_("Percussion", "Perkussion", "", "", "", "", ""));
        ShowWindow(GetItem("maps"), false);
    }
}

void DlgMasterstaff::ShowTransposition()
{
    if (_currentStaff < 0)
        return;
    std::string lines[3];
    DescribeTransposition(Current().transposition.Reversed(), lines, true);
    SetWindowText(GetItem("t1"), lines[0]);
    SetWindowText(GetItem("t2"), lines[1].empty() ? _7_("no staff-transposition", "keine Systemtransposition", "", "", "", "", "")
                                                  : lines[1]);
    SetWindowText(GetItem("t3"), lines[2]);
}

void DlgMasterstaff::UpdateProgramButton()
{
    EnableWindow(GetItem("prog"), IsDlgButtonChecked(_window.Handle(), GetId("drum")) != BST_CHECKED);
}

void DlgMasterstaff::UpdateButtons()
{
    const int staves = static_cast<int>(_records.size());
    EnableWindow(GetItem("up"), _currentStaff > 0);
    EnableWindow(GetItem("dn"), _currentStaff >= 0 && _currentStaff < staves - 1);
    EnableWindow(GetItem("del"), staves >= 2);
    const int voice = _currentStaff >= 0 ? Current().currentVoice : -1;
    const int voices = _currentStaff >= 0 ? Current().voiceCount : 0;
    EnableWindow(GetItem("vcup"), voice > 0);
    EnableWindow(GetItem("vcdn"), voice >= 0 && voice < voices - 1);
}

// -- voices and beams

void DlgMasterstaff::SelectVoice(int index)
{
    if (_currentStaff < 0)
        return;
    StaffEditRecord& r = Current();
    if (index == r.currentVoice)
        return;
    if (r.currentVoice >= 0) {
        _exchangeMode = 2;
        ExchangeVoicePage(r.currentVoice);
    }
    if (index >= 0) {
        r.currentVoice = index;
        _exchangeMode = 1;
        ExchangeVoicePage(index);
        _filling = true;
        dynamic_cast<ovListBox*>(GetControl("voicelist"))->SetCurSel(index);
        _filling = false;
    }
}

void DlgMasterstaff::ExchangeVoicePage(int index)
{
    StaffEditRecord& r = Current();
    if (index < 0 || index >= static_cast<int>(r.voices.size()))
        return;
    VoiceEditRecord& v = r.voices[static_cast<size_t>(index)];
    int hide = v.hideFromOthers;
    ExchangeCheck("indep", hide);
    v.hideFromOthers = hide != 0;
    if (_exchangeMode == 1) {
        int automatic = v.stemMode == 1 || v.stemMode == 2 ? 0 : 1;
        ExchangeRadio("stemauto", automatic, 2);
        SetGroupSelection("userdir", v.stemDirection == 1 ? 0 : v.stemDirection == 2 ? 1 : 2);
    } else {
        int choice = 0;
        ExchangeRadio("stemauto", choice, 2);
        if (choice == 0) {
            v.stemMode = 1;
        } else {
            v.stemMode = 3;
            const int direction = GetGroupSelection("userdir");
            v.stemDirection = direction == 0 ? 1 : direction == 1 ? 2 : 0;
        }
    }
}

void DlgMasterstaff::UpdateStemControls()
{
    int choice = 0;
    const int mode = _exchangeMode;
    _exchangeMode = 2;
    ExchangeRadio("stemauto", choice, 2);
    _exchangeMode = mode;
    const bool manual = choice == 1;
    EnableGroup("userdir", manual);
    EnableWindow(GetItem("indep"), manual);
    EnableWindow(GetItem("indep1"), manual);
}

int DlgMasterstaff::BeamingDownFrom(int beaming)
{
    if (beaming == -1)
        return -127;
    if (beaming >= 0)
        return std::min(beaming - 1, 1);
    return beaming;
}

int DlgMasterstaff::BeamingUpFrom(int beaming)
{
    if (beaming == -127)
        return -1;
    return std::min(beaming + 1, 1);
}

int DlgMasterstaff::BeamGroupSixteenths(const Meter& meter, int beaming)
{
    return beaming == -127 ? 0 : meter.GetBeamGroupLength(beaming) / 240;
}

void DlgMasterstaff::RefreshBeamPreview()
{
    if (_currentStaff < 0 || !_beamPreview)
        return;
    const Meter& meter = _meters[static_cast<size_t>(_meterIndex)];
    _beamPreview->Init(meter.GetBarLength() / 240, BeamGroupSixteenths(meter, Current().beaming));
    InvalidateRect(GetItem("pic"), nullptr, true);
}

// -- commands

void DlgMasterstaff::ChoosePitch(bool highest)
{
    StaffEditRecord& r = Current();
    int pitch = highest ? r.highestPitch : r.lowestPitch;
    const std::vector<std::string>& names = MidiNoteNames();
    if (!SelectMidiPitch(pitch, GetItem(highest ? "max" : "min"), names, 9, 0))
        return;
    (highest ? r.highestPitch : r.lowestPitch) = pitch;
    SetWindowText(GetItem(highest ? "max" : "min"), names[static_cast<size_t>(pitch)]);
}

void DlgMasterstaff::ChooseDrummap()
{
    StaffEditRecord& r = Current();
    const std::vector<std::string> names = DrummapList().GetNames();
    int checked = -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == r.drummapName)
            checked = static_cast<int>(i);
    const int chosen = ShowPopupMenuBelow(GetItem("maps"), PaletteMenu(names, 1, checked));
    if (chosen < 1 || chosen > static_cast<int>(names.size()))
        return;
    r.drummapName = names[static_cast<size_t>(chosen - 1)];
    ShowStaffType();
}

void DlgMasterstaff::ChooseClef()
{
    std::vector<std::string> texts;
    for (int i = 0; i < kClefChoiceCount; ++i)
        texts.push_back(ClefChoiceText(i));
    const int chosen = ShowPopupMenuBelow(GetItem("theclef"), PaletteMenu(texts, 2, _clefEntry));
    if (chosen >= 1 && chosen <= kClefChoiceCount)
        OnClefPicked(chosen - 1);
}

void DlgMasterstaff::OnClefPicked(int entry)
{
    if (entry < 0 || entry >= kClefChoiceCount || _currentStaff < 0)
        return;
    _clefEntry = entry;
    const ClefChoice& choice = GetClefChoice(entry);
    SetWindowText(GetItem("theclef"), ClefChoiceText(entry));
    StaffEditRecord& r = Current();
    r.clef = choice.clef;
    r.staffType = choice.staffType;
    CheckDlgButton(_window.Handle(), GetId("drum"),
                   choice.staffType == 1 || choice.staffType == 2 ? BST_CHECKED : BST_UNCHECKED);
    UpdateProgramButton();
    ShowStaffType();
}

void DlgMasterstaff::ChooseTransposition()
{
    StaffEditRecord& r = Current();
    Interval interval = r.transposition;
    const int result = ShowTranspositionMenu(GetItem("trn"), interval, true);
    if (result == 1) {
        r.transposition = interval.Reversed();
    } else if (result == 2) {
        DlgTranspose dialog(_pPiece, r.transposition.Reversed());
        if (dialog.DoModal(_window) == 1)
            r.transposition = dialog.GetInterval().Reversed();
    }
    ShowTransposition();
}

void DlgMasterstaff::AddStaff(bool fromWizard)
{
    if (static_cast<int>(_records.size()) >= kStaffDialogMaxStaves) {
        ShowMessageF(_7_("Maximum %d staves possible!", "Maximal %d Systeme m\xF6glich!", "", "", "", "", ""),
                     kStaffDialogMaxStaves);
        return;
    }
    if (_currentStaff < 0)
        return;
    StaffEditRecord record;
    std::string label;
    if (fromWizard) {
        DlgScoreWizard wizard(1);
        if (wizard.DoModal(_window) != 1 || wizard.Chosen().empty())
            return;
        const InstrumentDef& instrument = LoadedInstruments().GetByKey(wizard.Chosen().front().id);
        record = StaffEditRecord::FromInstrument(instrument);
        label = InstrumentName(instrument);
    } else {
        // The plain staff of the instrument table, else a treble staff of its own.
        const InstrumentTable& table = LoadedInstruments();
        record = StaffEditRecord::FromInstrument(InstrumentDef());
        for (const InstrumentDef& def : table._instruments)
            if (def.key == "Sys")
                record = StaffEditRecord::FromInstrument(def);
        label = std::to_string(_records.size() + 1) + ". System";
    }
    // The page shown is stored before the list changes under it.
    SelectStaff(-1);
    _ops.push_back({3, -1});
    record.label = label;
    _records.push_back(record);
    FillStaffList();
    SelectStaff(static_cast<int>(_records.size()) - 1);
    UpdateCentreBox();
}

void DlgMasterstaff::DeleteStaff()
{
    const int r = _currentStaff;
    const int count = static_cast<int>(_records.size());
    if (r < 0 || count < 2)
        return;
    _ops.push_back({0, r});
    SelectStaff(-1);
    _records.erase(_records.begin() + r);
    FillStaffList();
    SelectStaff(r >= count - 1 ? r - 1 : r);
    UpdateCentreBox();
}

void DlgMasterstaff::MoveStaff(int direction)
{
    const int r = _currentStaff;
    const int other = r + direction;
    if (r < 0 || other < 0 || other >= static_cast<int>(_records.size()))
        return;
    SelectStaff(-1);
    std::swap(_records[static_cast<size_t>(r)], _records[static_cast<size_t>(other)]);
    _ops.push_back({direction < 0 ? 1 : 2, r});
    FillStaffList();
    SelectStaff(other);
    UpdateCentreBox();
}

void DlgMasterstaff::MoveVoice(int direction)
{
    if (_currentStaff < 0)
        return;
    StaffEditRecord& r = Current();
    const int v = r.currentVoice;
    const int other = v + direction;
    if (v < 0 || other < 0 || other >= r.voiceCount)
        return;
    _exchangeMode = 2;
    ExchangeVoicePage(v);
    std::swap(r.voices[static_cast<size_t>(v)], r.voices[static_cast<size_t>(other)]);
    std::swap(r.voiceLabels[static_cast<size_t>(v)], r.voiceLabels[static_cast<size_t>(other)]);
    r.voiceMoves.push_back({direction < 0 ? 1 : 2, v});
    r.currentVoice = other;
    auto* list = dynamic_cast<ovListBox*>(GetControl("voicelist"));
    _filling = true;
    list->Clear();
    for (const std::string& label : r.voiceLabels)
        list->AddString(label);
    list->SetCurSel(other);
    _filling = false;
    _exchangeMode = 1;
    ExchangeVoicePage(other);
}

void DlgMasterstaff::ChangeInstrument()
{
    if (_currentStaff < 0)
        return;
    DlgScoreWizard wizard(1);
    if (wizard.DoModal(_window) != 1 || wizard.Chosen().empty())
        return;
    const InstrumentDef& instrument = LoadedInstruments().GetByKey(wizard.Chosen().front().id);
    StaffEditRecord fresh = StaffEditRecord::FromInstrument(instrument);
    StaffEditRecord& r = Current();
    // The instrument's settings with the staff's own voices.
    fresh.voiceMoves = r.voiceMoves;
    fresh.voiceCount = r.voiceCount;
    fresh.currentVoice = r.currentVoice;
    fresh.voiceLabels = r.voiceLabels;
    fresh.voices = r.voices;
    fresh.label = InstrumentName(instrument);
    r = fresh;
    _exchangeMode = 1;
    ExchangeStaffPage(_currentStaff, true);
    FillStaffList();
    UpdateProgramButton();
}

namespace {

std::function<MidiSong*(const Piece&)>& StaffDialogPlayedSong()
{
    static std::function<MidiSong*(const Piece&)> song;
    return song;
}

// The staves' tracks in the song built from the piece take their new settings, so
// that what plays and what the mixer shows follow at once. A staff keeps the
// address of the track it was last built into, and songs built for an export are
// gone again: only a track the played song still holds is touched.
void GiveTracksTheStaffSettings(Piece& piece)
{
    MidiSong* song = StaffDialogPlayedSong() ? StaffDialogPlayedSong()(piece) : nullptr;
    if (!song)
        return;
    std::set<const MidiTrack*> tracks;
    for (int i = 0; i < song->NumTracks(); ++i)
        tracks.insert(song->GetTrack(i));
    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        if (staff->_pMidiTrack && tracks.count(staff->_pMidiTrack))
            staff->_pMidiTrack->SetStaffSettings(staff->_midi);
    }
}

} // namespace

void DlgMasterstaff::SetPlayedSong(std::function<MidiSong*(const Piece&)> song)
{
    StaffDialogPlayedSong() = std::move(song);
}

void DlgMasterstaff::ApplyChanges()
{
    Piece& piece = *_pPiece;
    PieceUndoStep(piece, _7_("Setup staff-properties", "Systemeigenschaften einstellen", "", "", "", "", ""), [&] {
        piece.ClearSelection();
        SelectVoice(-1);
        ReplayStaffOps(piece, _ops);
        SelectStaff(-1);
        for (int i = 0; i < piece.NumStaves() && i < static_cast<int>(_records.size()); ++i)
            _records[static_cast<size_t>(i)].ApplyTo(i, piece);
        // With one staff left there is nothing to bracket or brace; emptied
        // inside the step so that undo brings the groups back.
        if (piece.NumStaves() == 1 && _initialStaffCount > 1) {
            piece._braceGroup->Clear();
            piece._bracketGroup->Clear();
            piece.UpdateStaffGroupings();
        }
        piece.RebuildVoiceList();
        piece.RebuildShownVoices();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.InvalidateAllStaffBars();
        piece.UpdateStaffHeights();
        GiveTracksTheStaffSettings(piece);
    });
    piece._midiTracksValid = false;
}

bool DlgMasterstaff::OnCommand(int id, int notifyCode)
{
    const auto is = [this, id](const char* name) { return id == GetId(name); };
    if (is("font")) {
        // The staff names' styles live in the document's style list.
        if (Doc* doc = _doc ? _doc : (_pPiece ? _pPiece->_pDoc : nullptr))
            EditTextStyles(*doc, _window);
        return true;
    }
    if (_filling)
        return true;
    if (is("stafflist")) {
        if (notifyCode == LBN_SELCHANGE)
            SelectStaff(dynamic_cast<ovListBox*>(GetControl("stafflist"))->GetCurSel());
        UpdateButtons();
    } else if (is("voicelist")) {
        if (notifyCode == LBN_SELCHANGE)
            SelectVoice(dynamic_cast<ovListBox*>(GetControl("voicelist"))->GetCurSel());
        UpdateButtons();
    } else if (notifyCode == BN_CLICKED && _currentStaff >= 0) {
        const int count = static_cast<int>(_records.size());
        if (is("next"))
            SelectStaff((_currentStaff + 1) % count);
        else if (is("prev"))
            SelectStaff((_currentStaff + count - 1) % count);
        else if (is("min"))
            ChoosePitch(false);
        else if (is("max"))
            ChoosePitch(true);
        else if (is("prog")) {
            int program = Current().midi.sound;
            if (SelectMidiProgram(program, GetItem("prog"))) {
                Current().midi.sound = static_cast<unsigned char>(program);
                SetWindowText(GetItem("prog"), ProgramButtonText(program));
            }
        } else if (is("drum"))
            UpdateProgramButton();
        else if (is("maps"))
            ChooseDrummap();
        else if (is("theclef"))
            ChooseClef();
        else if (is("trn"))
            ChooseTransposition();
        else if (is("colstaff")) {
            auto* button = dynamic_cast<ovColorButton*>(GetControl("colstaff"));
            COLORREF colour = button->GetColor();
            if (ChooseColorDialog(_window.Handle(), colour, colour))
                button->SetColor(colour);
        } else if (is("setsiz") || is("show")) {
            // Runs at once on the piece as its own undo step, outside the working copy.
            DlgEngravingOptions options(*_pPiece, is("setsiz") ? DlgEngravingOptions::kPageStaves
                                                              : DlgEngravingOptions::kPagePartNames);
            options.DoModal(_window);
        }
        else if (is("instr"))
            ChangeInstrument();
        else if (is("del"))
            DeleteStaff();
        else if (is("up"))
            MoveStaff(-1);
        else if (is("dn"))
            MoveStaff(1);
        else if (is("new"))
            AddStaff(true);
        else if (is("new1"))
            AddStaff(false);
        else if (is("vcup"))
            MoveVoice(-1);
        else if (is("vcdn"))
            MoveVoice(1);
        else if (is("lft1") || is("rgt1")) {
            int& beaming = Current().beaming;
            beaming = is("lft1") ? BeamingDownFrom(beaming) : BeamingUpFrom(beaming);
            RefreshBeamPreview();
        } else if (is("trns")) {
            const int beaming = Current().beaming;
            for (StaffEditRecord& r : _records)
                r.beaming = beaming;
        }
        if (!is("next") && !is("prev"))
            UpdateButtons();
    }
    if (id == IDOK)
        ApplyChanges();
    UpdateStemControls();
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgMasterstaff::DataExchange()
{
    // Everything moved into the piece in the OK step.
}

int RunStaffDialog(Doc& doc, Piece& piece, int firstStaff)
{
    DlgMasterstaff dialog(&piece);
    dialog._currentStaff = firstStaff;
    const int result = dialog.DoModal();
    if (result == 1)
        doc.Reformat();
    return result;
}
