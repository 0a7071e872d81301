// PartExtractionDialog.cpp: the part extraction dialog.
#include "dialogs/PartExtractionDialog.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/PartExtractionData.h"
#include "document/Piece.h"

namespace {

// A list of staves several of which may be chosen (LBS_EXTENDEDSEL).
constexpr DWORD kExtendedSelection = 0x800;
// The smallest staff height of a part, 1/100 mm.
constexpr int kSmallestPartStaff = 200;
const SizeSpec kPartField{50, 0, 0, 0};

void AddPartGridEdit(ovDialog& d, const char* name, const char* label)
{
    d.AddStatic("", label, {});
    d.AddEdit(name, "", kPartField);
}

const char* PartNameChoices()
{
    return _7_("no display|abbreviated|full name", "keine Anzeige|abgek\xFCrzt|voller Name", "", "", "", "", "");
}

} // namespace

DlgPartExtraction::DlgPartExtraction(Piece* piece, PartDefinition* selection, PartExtractionSettings* settings)
    : _piece(piece), _selection(selection), _settings(settings)
{
    _resizable = true;
    // Its own button row with "Accept changes".
    _buttonKind = 0;
    SetTitle(_7_("Part extraction", "Stimmenauszug", "", "", "", "", ""));
    BuildTemplate();
}

std::string DlgPartExtraction::StaffRowText(const std::string& name, int number)
{
    return name.empty() ? "System " + std::to_string(number) : name;
}

bool DlgPartExtraction::OnInitDialog()
{
    BeginLayout();
    {
        MarginScope frame(*this, 17, 17);
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginHBox(10, 10);
            BoxScope top(*this);
            {
                // Columns shorter than the middle one keep their height at the top.
                BeginVBox(10, 0);
                BoxScope left(*this);
                BeginGroupVBox(_7_(" Systems", " Systeme", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddListBox("staves", "", {120, 0, 160, 0}, kExtendedSelection);
                AddSpace(0, 4);
                AddButton("all", _7_("select all", "alle w\xE4hlen", "", "", "", "", ""), {0, 1, 20, 0});
                AddButton("none", _7_("select none", "keine w\xE4hlen", "", "", "", "", ""), {0, 1, 20, 0});
                AddSpace(0, 1);
            }
            {
                BeginVBox(10, 10);
                BoxScope middle(*this);
                {
                    BeginGroupVBox(_7_("Action ", "Aktion ", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    AddStatic("", _7_("Marked systems", "Markierte Systeme", "", "", "", "", ""), {});
                    AddRadioGroup("combine", _7_("extract as single voices|extract as group",
                                                 "als einzelne Stimmen ausziehen|als Gruppe ausziehen", "", "", "", "",
                                                 ""),
                                  {});
                    AddCheckbox("folder", _7_("Save in subfolder 'parts'", "Im Unterordner 'Stimmen' speichern", "", "",
                                              "", "", ""),
                                {});
                }
                {
                    BeginGroupVBox(_7_("Partname", "Stimmenname", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    AddCheckbox("showpart", _7_("Display partname on first page",
                                                "Stimmenname auf der ersten Seite anzeigen", "", "", "", "", ""),
                                {});
                    BeginHBox(10, 10);
                    BoxScope indent(*this);
                    AddSpace(20, 0);
                    AddRadioGroup("partlr", _7_("left|right", "links|rechts", "", "", "", "", ""), {});
                }
                {
                    BeginGroupVBox(_7_("Staves", "Notenzeilen", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    {
                        BeginHBox(10, 10);
                        BoxScope row(*this);
                        AddCheckbox("h1", _7_("Change height:  ", "H\xF6he \xE4ndern:  ", "", "", "", "", ""), {});
                        AddEdit("h2", "", {40, 0, 0, 0});
                        AddStatic("", " mm", {});
                    }
                    AddStatic("", _7_("Display partnames", "Stimmennamen anzeigen", "", "", "", "", ""), {});
                    BeginHBox(10, 10);
                    BoxScope names(*this);
                    {
                        BeginVBox(10, 10);
                        BoxScope first(*this);
                        AddStatic("", _7_("First line:", "Erste Zeile:", "", "", "", "", ""), {});
                        AddRadioGroup("name1", PartNameChoices(), {});
                    }
                    {
                        BeginVBox(10, 10);
                        BoxScope rest(*this);
                        AddStatic("", _7_("Other lines:", "Weitere Zeilen:", "", "", "", "", ""), {});
                        AddRadioGroup("name2", PartNameChoices(), {});
                    }
                }
                {
                    BeginGroupVBox(_7_("Systemspacing, collision handling", "Systemabstand, Kollisionen", "", "", "",
                                       "", ""),
                                   {});
                    DoubleBoxScope group(*this);
                    {
                        BeginHBox(10, 10);
                        BoxScope row(*this);
                        AddLabeledEditWithUnit("sysdist",
                                               _7_("Standarddistance ", "Standardabstand ", "", "", "", "", ""),
                                               _7_(" spaces", " Zwischenr\xE4ume", "", "", "", "", ""), 30, 0);
                        AddSpace(0, 1);
                    }
                    AddStatic("", _7_("If symbols in adjacent staves collide",
                                      "Wenn Symbole benachbarter Notenzeilen kollidieren", "", "", "", "", ""),
                              {});
                    AddCheckbox("coll", _7_("enlarge distance", "Abstand vergr\xF6\xDF" "ern", "", "", "", "", ""), {});
                    {
                        BeginHBox(10, 10);
                        BoxScope indent(*this);
                        AddSpace(20, 0);
                        AddLabeledEditWithUnit("minsep",
                                               _7_("minimum free space: ", "freier Mindestabstand: ", "", "", "", "", ""),
                                               " mm", 30, 0);
                    }
                    AddCheckbox("stretch", _7_("stretch staves to bottom", "Notenzeilen bis unten verteilen", "", "", "",
                                               "", ""),
                                {});
                }
                AddSpace(0, 1);
            }
            {
                BeginVBox(10, 0);
                BoxScope right(*this);
                {
                    BeginGroupVBox(_7_("Layout", "Layout", "", "", "", "", ""), {});
                    DoubleBoxScope layout(*this);
                    {
                        BeginGroupVBox(_7_("Sheet format", "Blattformat", "", "", "", "", ""), {});
                        DoubleBoxScope sheet(*this);
                        {
                            BeginGridBox(2, 10, 10);
                            BoxScope grid(*this);
                            AddPartGridEdit(*this, "w", _7_("Width", "Breite", "", "", "", "", ""));
                            AddPartGridEdit(*this, "h", _7_("Height", "H\xF6he", "", "", "", "", ""));
                        }
                        BeginGridBox(3, 10, 10);
                        BoxScope papers(*this);
                        for (int i = 0; i < kPaperFormatCount; ++i)
                            AddButton(GetPaperFormat(i).control, GetPaperFormatName(i), {0, 1, 22, 0});
                    }
                    {
                        BeginGroupVBox(_7_("Borders (mm)", "R\xE4nder (mm)", "", "", "", "", ""), {});
                        DoubleBoxScope borders(*this);
                        {
                            BeginGridBox(2, 10, 10);
                            BoxScope grid(*this);
                            AddPartGridEdit(*this, "rl", _7_("Left", "Links", "", "", "", "", ""));
                            AddPartGridEdit(*this, "rr", _7_("Right", "Rechts", "", "", "", "", ""));
                            AddPartGridEdit(*this, "rt", _7_("Top", "Oben", "", "", "", "", ""));
                            AddPartGridEdit(*this, "rb", _7_("Bottom", "Unten", "", "", "", "", ""));
                        }
                        AddCheckbox("symm", _7_("Symmetric layout", "Symmetrisches Layout", "", "", "", "", ""), {});
                    }
                }
                {
                    BeginGroupVBox(_7_("Other options", "Weitere Optionen", "", "", "", "", ""), {});
                    DoubleBoxScope other(*this);
                    AddStatic("", _7_("Bar rests", "Taktpausen", "", "", "", "", ""), {});
                    AddCheckbox("multirest",
                                _7_("Display as multibarrests", "Als Mehrtaktpausen darstellen", "", "", "", "", ""),
                                {});
                    {
                        BeginHBox(10, 10);
                        BoxScope indent(*this);
                        AddSpace(20, 0);
                        AddStatic("", _7_("if at least ", "ab ", "", "", "", "", ""), {});
                        AddComboEdit("minbars", "", {45, 0, 0, 0});
                        AddStatic("", _7_(" bars", " Takten", "", "", "", "", ""), {});
                    }
                    AddCheckbox("old", _7_("old style rests", "Pausen im alten Stil", "", "", "", "", ""), {});
                    {
                        BeginHBox(10, 10);
                        BoxScope lastRow(*this);
                        AddCheckbox("delbrk",
                                    _7_("remove break-commands", "Umbruchbefehle entfernen", "", "", "", "", ""), {});
                        AddSpace(10, 1);
                        AddButton("bnd", _7_("Barnumbers...", "Taktzahlen...", "", "", "", "", ""), {});
                    }
                }
                AddSpace(0, 1);
            }
        }
        AddSpace(0, 10);
        {
            BeginHBox(10, 10);
            BoxScope buttons(*this);
            AddSpace(0, 1);
            AddButton("take", _7_("Accept changes", "\xC4nderungen \xFC" "bernehmen", "", "", "", "", ""), {0, 0, 25, 0});
            AddSpace(10, 0);
            AddDefaultButton("IDOK", "OK", {70, 0, 25, 0});
            AddSpace(10, 0);
            AddButton("IDCANCEL", CancelText(), {70, 0, 25, 0});
        }
    }
    EndLayout(0);
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("staves")))
        for (int i = 0; i < _piece->NumStaves(); ++i)
            list->AddString(StaffRowText(_piece->GetStaff(i)->_name, i + 1));
    if (auto* minimum = dynamic_cast<ovComboBox1*>(GetControl("minbars"))) {
        minimum->AddString("1");
        minimum->AddString("2");
    }
    const bool result = ovDialog::OnInitDialog();
    UpdateControls();
    return result;
}

std::vector<int> DlgPartExtraction::SelectedRows() const
{
    std::vector<int> rows;
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("staves")))
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->IsSelected(i))
                rows.push_back(i);
    return rows;
}

void DlgPartExtraction::UpdateControls()
{
    const auto checked = [this](const char* name) {
        return IsDlgButtonChecked(_window.Handle(), GetId(name)) == BST_CHECKED;
    };
    EnableWindow(GetItem("h2"), checked("h1"));
    const int first = GetId("partlr");
    for (int i = 0; i < 2; ++i)
        EnableWindow(GetDlgItem(_window.Handle(), first + i), checked("showpart"));
    EnableWindow(GetItem("minsep"), checked("coll"));
}

void DlgPartExtraction::DataExchange()
{
    PartDefinition& part = *_selection;
    PartExtractionSettings& s = *_settings;
    if (_exchangeMode == 1) {
        // Every opening starts from the first staff alone, whatever the last
        // extraction chose.
        if (auto* list = dynamic_cast<ovListBox*>(GetControl("staves"))) {
            list->DeselectAll();
            if (list->GetCount() > 0)
                list->SetSelected(0, true);
        }
    }
    int combine = part.mode == 1 ? 1 : 0;
    int folder = part.useSubfolder ? 1 : 0;
    int changeHeight = s.changeHeight, showPart = s.showPartName, collisions = s.autoSystemDist;
    int stretch = s.stretchPieceFrames, symmetric = s.symmetricLayout, old = s.oldStyleMultiRests;
    int multiRests = s.flag ? 1 : 0;
    if (_exchangeMode == 1) {
        _barNumbers.frequency = s.formatValue;
        _barNumbers.atLine = s.formatFlag ? 1 : 0;
    }
    int deleteBreaks = s.deleteBreaks;
    int partSide = s.locatePartName, firstName = s.firstName, restName = s.restName;
    int height = s.normalHeight, systemDist = s.systemDist, minSep = s.systemMinSep;
    int width = s.pageW, pageHeight = s.pageH;
    int left = s.leftMargin, right = s.rightMargin, top = s.topMargin, bottom = s.bottomMargin;
    std::string minBars = std::to_string(s.startJoinFrom);
    ExchangeRadio("combine", combine, 2);
    ExchangeCheck("folder", folder);
    ExchangeCheck("h1", changeHeight);
    ExchangeHundredths("h2", height);
    ExchangeCheck("multirest", multiRests);
    ExchangeCheck("old", old);
    ExchangeRadio("name1", firstName, 3);
    ExchangeRadio("name2", restName, 3);
    ExchangeCheck("coll", collisions);
    ExchangeHundredths("sysdist", systemDist);
    ExchangeHundredths("minsep", minSep);
    ExchangeHundredths("w", width);
    ExchangeHundredths("h", pageHeight);
    ExchangeHundredths("rl", left);
    ExchangeHundredths("rr", right);
    ExchangeHundredths("rt", top);
    ExchangeHundredths("rb", bottom);
    ExchangeCheck("symm", symmetric);
    ExchangeCheck("showpart", showPart);
    ExchangeRadio("partlr", partSide, 2);
    ExchangeCheck("delbrk", deleteBreaks);
    ExchangeCheck("stretch", stretch);
    ExchangeString("minbars", minBars);
    if (_exchangeMode == 1) {
        UpdateControls();
        return;
    }
    if (_exchangeMode != 2)
        return;
    const std::vector<int> rows = SelectedRows();
    std::string trace = "Gew\xE4hlte Ausz\xFCge: ";
    for (int row : rows)
        trace += std::to_string(row) + " ";
    Trace("%s\n", trace.c_str());
    part.selection.assign(rows.begin(), rows.end());
    part.mode = combine;
    part.useSubfolder = folder != 0;
    s.changeHeight = changeHeight != 0;
    s.normalHeight = height;
    s.oldStyleMultiRests = old != 0;
    s.flag = multiRests != 0;
    s.formatValue = _barNumbers.frequency;
    s.formatFlag = _barNumbers.atLine != 0;
    s.firstName = static_cast<signed char>(firstName);
    s.restName = static_cast<signed char>(restName);
    s.autoSystemDist = collisions != 0;
    s.autoStaffDist = s.autoSystemDist;
    s.systemDist = systemDist;
    s.systemMinSep = minSep;
    s.pageW = width;
    s.pageH = pageHeight;
    s.leftMargin = left;
    s.rightMargin = right;
    s.topMargin = top;
    s.bottomMargin = bottom;
    s.symmetricLayout = symmetric != 0;
    s.showPartName = showPart != 0;
    s.locatePartName = static_cast<unsigned char>(partSide);
    s.deleteBreaks = deleteBreaks != 0;
    s.stretchPieceFrames = stretch != 0;
    s.stretchLastPieceFrame = s.stretchPieceFrames;
    s.startJoinFrom = Val(minBars);
    if (s.normalHeight < kSmallestPartStaff) {
        s.normalHeight = kSmallestPartStaff;
        ReportProblem("staff size to small (corrected to 2mm)");
    }
}

void DlgPartExtraction::Store(const char* caption)
{
    CommandHolder holder;
    if (_piece->_pDoc)
        holder.BeginDocDataCommand(_piece->_pDoc, caption);
    _exchangeMode = 2;
    DataExchange();
    if (holder.IsPending())
        holder.Finish();
}

bool DlgPartExtraction::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED) {
        auto* list = dynamic_cast<ovListBox*>(GetControl("staves"));
        if (id == GetId("all") && list)
            list->SelectAll();
        else if (id == GetId("none") && list)
            list->DeselectAll();
        else if (id == GetId("bnd")) {
            DlgBarnum1 numbers(_barNumbers);
            numbers.DoModal(_window);
        } else if (id == GetId("take"))
            Store(_7_("Set partextraction-options", "Stimmenauszug-Optionen setzen", "", "", "", "", ""));
        else if (id == GetId("IDOK") || id == IDOK) {
            // Nothing is stored without a staff to extract.
            _noneSelected = SelectedRows().empty();
            if (!_noneSelected)
                Store(_7_("Setup partextraction", "Stimmenauszug einstellen", "", "", "", "", ""));
            EndDialog(1);
            return true;
        } else if (id == GetId("IDCANCEL") || id == IDCANCEL) {
            EndDialog(0);
            return true;
        } else {
            for (int i = 0; i < kPaperFormatCount; ++i)
                if (id == GetId(GetPaperFormat(i).control)) {
                    int width = GetPaperFormat(i).width, height = GetPaperFormat(i).height;
                    _exchangeMode = 1;
                    ExchangeHundredths("w", width);
                    ExchangeHundredths("h", height);
                }
        }
    }
    UpdateControls();
    return ovDialog::OnCommand(id, notifyCode);
}

bool RunPartExtractionDialog(Piece& piece, PartDefinition& selection, PartExtractionSettings& settings)
{
    DlgPartExtraction dialog(&piece, &selection, &settings);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return false;
    if (dialog.NoneSelected()) {
        ShowMessage(_7_("No parts selected!", "Keine Stimmen ausgew\xE4hlt!", "", "", "", "", ""));
        return false;
    }
    return true;
}
