// PrintDialogs.cpp: the print dialog and the printer calibration dialog.
#include "dialogs/PrintDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/CalibrationPage.h"
#include "dialogs/MessageBoxes.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kScaleFactors[DlgPrint::kScaleChoices - 1] = {0.5f, 0.707f, 1.0f, 1.41f, 2.0f};
constexpr int kBlankChoices = 9;    // "0" to "8"
constexpr int kCopyChoices = 10;    // "1" to "10"
// Wider than the usual 70: "&Übernehmen" and its kin need the room.
const SizeSpec kButton{85, 0, 25, 0};

int Percent(float factor)
{
    return static_cast<int>(std::lround(factor * 100.0f));
}

int TextValue(const std::string& text)
{
    return std::atoi(text.c_str());
}

bool ExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

} // namespace

const char* DlgPrint::ScaleLabel(int index, float freeFactor)
{
    static std::string label;
    const float factor = index < kScaleChoices - 1 ? kScaleFactors[index] : freeFactor;
    label = std::to_string(static_cast<int>(factor * 100.0f + 0.5f)) + "%";
    return label.c_str();
}

DlgPrint::DlgPrint(PrintSettings& settings) : _settings(settings), _s(settings)
{
    SetTitle(_7_("Printing options", "Druckoptionen", "Afdrukopties", "Udskriftsindstillinger", "Utskriftsalternativ",
                 "Options d'impression", "Mo\x9enosti tisku"));
    _resizable = true;
    _buttonKind = 0;
    BuildTemplate();
    _printers = ThePrinterAccess().PrinterNames();
    if (_s._userScale < 0) {
        _s._userScale = 0;
        for (int i = 0; i < kScaleChoices - 1; ++i)
            if (std::fabs(kScaleFactors[i] - 1.0f) < 0.001f) {
                _s._userScale = i;
                break;
            }
    }
}

bool DlgPrint::OnInitDialog()
{
    _initialising = true;
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        {
            BeginGroupVBox(_7_("Printer", "Drucker", "Printer", "Printer", "Skrivare", "Imprimante", "Tisk\xE1rna"), {0, 1, 0, 0});
            DoubleBoxScope printer(*this);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddDropList("prn", "", {220, 1, 0, 0});
                AddSpace(5, 0);
                AddButton("opt", _7_("Settings...", "Einstellungen...", "Instellingen...", "Indstillinger...",
                                     "Inst\xE4llningar...", "R\xE9glages...", "Nastaven\xED..."),
                          {});
                AddSpace(10, 0);
                AddButton("test", _7_("Calibration...", "Kalibrierung...", "Kalibratie...", "Kalibrering...",
                                      "Kalibrering...", "Calibrage...", "Kalibrace..."),
                          {});
            }
            AddSpace(10, 0);
            BeginHBox(10, 10);
            BoxScope row(*this);
            {
                BeginGroupVBox(_7_("Paper", "Papier", "Papier", "Papir", "Papper", "Papier", "Pap\xEDr"), {});
                DoubleBoxScope paper(*this);
                AddRadioGroup("paper", "A5|A4|A3", {});
            }
            {
                BeginGroupVBox(_7_("Orientation", "Ausrichtung", "Ori\xEBntatie", "Retning", "Orientering",
                                   "Orientation", "Orientace"),
                               {});
                DoubleBoxScope orientation(*this);
                AddCheckbox("autoorient", "auto", {});
                AddSpace(10, 0);
                AddRadioGroup("orient", _7_("Portrait|Landscape", "Hochformat|Querformat", "Staand|Liggend",
                                            "St\xE5" "ende|Liggende", "St\xE5" "ende|Liggande", "Portrait|Paysage",
                                            "Na v\xFD\x9Aku|Na \x9A\xED\xF8ku"),
                              {});
            }
            BeginVBox(10, 10);
            BoxScope column(*this);
            AddSpace(10, 0);
            AddCheckbox("duplex", "Duplex", {});
            AddSpace(10, 0);
            BeginHBox(10, 10);
            BoxScope copies(*this);
            AddStatic("", _7_("Copies: ", "Exemplare: ", "Kopie\xEBn: ", "Kopier: ", "Kopior: ", "Copies : ",
                              "Kopie: "),
                      {});
            AddComboEdit("cps", "", {45, 0, 0, 0});
        }
        AddSpace(10, 0);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            {
                BeginGroupVBox(_7_("Page selection", "Seitenauswahl", "Paginaselectie", "Sidevalg", "Sidval",
                                   "S\xE9lection des pages", "V\xFD" "b\xECr stran"),
                               {0, 1, 0, 1});
                DoubleBoxScope pages(*this);
                AddListBox("lb1", "", {180, 1, 120, 1}, LBS_NOTIFY | 0x800 | LBS_NOINTEGRALHEIGHT);
                AddSpace(5, 0);
                {
                    BeginHBox(10, 10);
                    BoxScope buttons(*this);
                    AddButton("allSheets", _7_("All", "Alle", "Alle", "Alle", "Alla", "Toutes", "V\x9A" "e"), {});
                    AddButton("noSheets", _7_("None", "Keine", "Geen", "Ingen", "Inga", "Aucune", "\x8E\xE1" "dn\xE9"),
                              {});
                    AddSpace(0, 1);
                    AddButton("front", _7_("Odd pages", "Ungerade Seiten", "Oneven pagina's", "Ulige sider",
                                           "Udda sidor", "Pages impaires", "Lich\xE9 strany"),
                              {});
                    AddButton("back", _7_("Even pages", "Gerade Seiten", "Even pagina's", "Lige sider",
                                          "J\xE4mna sidor", "Pages paires", "Sud\xE9 strany"),
                              {});
                }
                AddCheckbox("rev", _7_("Reverse order", "Umgekehrte Reihenfolge", "Omgekeerde volgorde",
                                       "Omvendt r\xE6kkef\xF8lge", "Omv\xE4nd ordning", "Ordre inverse",
                                       "Obr\xE1" "cen\xE9 po\xF8" "ad\xED"),
                            {});
                if (ExtendedFunctions()) {
                    AddCheckbox("swd", "Reverse duplex-order", {});
                    AddCheckbox("altd", "Alternating duplex-order", {});
                }
                AddSpace(5, 0);
                BeginHBox(10, 10);
                BoxScope blank(*this);
                AddStatic("", _7_("Insert blank pages: ", "Leerseiten einf\xFCgen: ", "Lege pagina's invoegen: ",
                                  "Inds\xE6t tomme sider: ", "Infoga tomma sidor: ", "Ins\xE9rer des pages vides : ",
                                  "Vlo\x9Eit pr\xE1zdn\xE9 strany: "),
                          {});
                AddComboEdit("blank", "", {45, 0, 0, 0});
            }
            BeginVBox(10, 10);
            BoxScope groups(*this);
            {
                BeginGroupVBox(_7_("Multipage options", "Mehrseitige Optionen", "Meerdere pagina's", "Flere sider",
                                   "Flera sidor", "Plusieurs pages", "V\xED" "ce stran"),
                               {0, 1, 0, 0});
                DoubleBoxScope multi(*this);
                AddRadioGroup("multi", _7_("one page|2-up booklet sorting|multipage (repeated)|multipage (different)",
                                           "eine Seite|Brosch\xFCrensortierung|mehrseitig (wiederholt)|mehrseitig (verschieden)",
                                           "", "", "", "", "") +
                                           std::string("|Z-Fold|") +
                                           _7_("2-up booklet (6 pages)", "Brosch\xFCre (6 Seiten)", "", "", "", "", ""),
                              {});
                AddSpace(5, 0);
                BeginHBox(10, 10);
                BoxScope numpg(*this);
                AddSpace(10, 0);
                AddRadioGroup("numpg", "2|4|8|16", {});
            }
            {
                BeginGroupVBox(_7_("Scale", "Skalierung", "Schaal", "Skala", "Skala", "\xC9" "chelle", "M\xEC\xF8\xEDtko"),
                               {0, 1, 0, 0});
                DoubleBoxScope scale(*this);
                {
                    BeginHBox(10, 10);
                    BoxScope row(*this);
                    AddCheckbox("autoscale", "auto", {});
                    AddSpace(10, 0);
                    AddStatic("bestscale", " *** %     ", {70, 0, 0, 0});
                }
                BeginHBox(10, 10);
                BoxScope columns(*this);
                {
                    BeginVBox(10, 10);
                    BoxScope first(*this);
                    AddRadioButton("userscale", ScaleLabel(0, 1.0f), {}, WS_GROUP);
                    AddSpace(6, 0);
                    AddRadioButton("", ScaleLabel(1, 1.0f), {});
                    AddSpace(6, 0);
                    AddRadioButton("", ScaleLabel(2, 1.0f), {});
                }
                BeginVBox(10, 10);
                BoxScope second(*this);
                AddRadioButton("", ScaleLabel(3, 1.0f), {});
                AddSpace(6, 0);
                AddRadioButton("", ScaleLabel(4, 1.0f), {});
                AddSpace(6, 0);
                BeginHBox(10, 10);
                BoxScope free(*this);
                AddRadioButton("", "", {});
                AddEdit("freescale", "", {40, 0, 0, 0});
            }
            BeginGroupVBox(_7_("Guides", "Hilfslinien", "Hulplijnen", "Hj\xE6lpelinjer", "Hj\xE4lplinjer", "Rep\xE8res",
                               "Vod\xEDtka"),
                           {0, 1, 0, 0});
            DoubleBoxScope guides(*this);
            AddCheckbox("cut", _7_("cropmarks", "Schnittmarken", "Snijtekens", "Sk\xE6rem\xE6rker", "Sk\xE4rm\xE4rken",
                                   "Traits de coupe", "O\xF8" "ezov\xE9 zna\xE8ky"),
                        {});
            AddCheckbox("border", _7_("sheet-borders", "Blattr\xE4nder", "Bladranden", "Arkkanter", "Arkkanter",
                                      "Bords de feuille", "Okraje list\xF9"),
                        {});
        }
        AddSpace(17, 0);
        BeginHBox(10, 10);
        BoxScope buttons(*this);
        AddSpace(0, 1);
        AddDefaultButton("IDYES", _7_("&Print", "&Drucken", "&Afdrukken", "&Udskriv", "&Skriv ut", "&Imprimer",
                                      "&Tisk"),
                         kButton);
        AddSpace(10, 0);
        AddButton("accept", _7_("&Accept", "&\xDC" "bernehmen", "&Overnemen", "&Anvend", "&Verkst\xE4ll",
                                "&Appliquer", "&Pou\x9E\xEDt"),
                  kButton);
        AddSpace(10, 0);
        AddButton("IDCANCEL", CancelText(), kButton);
    }
    EndLayout();

    auto* printers = dynamic_cast<ovComboBox1*>(GetControl("prn"));
    for (const std::string& name : _printers)
        printers->AddString(name);
    MatchPrinter();
    auto* blank = dynamic_cast<ovComboBox1*>(GetControl("blank"));
    for (int i = 0; i < kBlankChoices; ++i)
        blank->AddString(std::to_string(i));
    auto* copies = dynamic_cast<ovComboBox1*>(GetControl("cps"));
    for (int i = 1; i <= kCopyChoices; ++i)
        copies->AddString(std::to_string(i));
    RefreshPrinter();
    RecomputeSheets();
    ExchangeInt("freescale", _s._freeScale, 1);
    RefreshOrientation();
    const bool result = ovDialog::OnInitDialog();
    _initialising = false;
    return result;
}

void DlgPrint::MatchPrinter()
{
    const std::string name = _s.HasPrinter() ? _s.GetPrinterName() : "???";
    auto* printers = dynamic_cast<ovComboBox1*>(GetControl("prn"));
    for (size_t i = 0; i < _printers.size(); ++i)
        if (_printers[i] == name) {
            printers->SetCurSel(static_cast<int>(i));
            return;
        }
    ShowMessageStr("Printername not found: " + name);
    WriteLog("Printername not found:\n");
    WriteLog("actual: <%s>\n", name.c_str());
    WriteLog("available:\n");
    std::string available = "AvailablePrinters:\n";
    for (size_t i = 0; i < _printers.size(); ++i) {
        WriteLog("%d: <%s>\n", static_cast<int>(i + 1), _printers[i].c_str());
        available += _printers[i] + "\n";
    }
    ShowMessageStr(available);
    printers->SetCurSel(0);
    // The record follows what the list shows, so that a print goes where the dialog says.
    if (!_printers.empty())
        _s.SelectPrinter(_printers[0]);
}

void DlgPrint::DataExchange()
{
    int blank = _s._blankPages;
    ExchangeInt("blank", blank);
    _s._blankPages = std::max(0, blank);
    ExchangeMulti();
    ExchangeDuplex();
    ExchangeOrientation();
    ExchangePaper();
    ExchangeScale();
    ExchangeSheets();
    int autoOrient = _s._autoOrient;
    ExchangeCheck("autoorient", autoOrient);
    _s._autoOrient = autoOrient != 0;
    ExchangeInt("cps", _s._copies);
    // A copy count below one prints nothing; one is the least a print makes.
    if (_exchangeMode == 2 && _s._copies < 1)
        _s._copies = 1;
    int reverse = _s._reverseOrder, crop = _s._cropMarks, borders = _s._sheetBorders;
    ExchangeCheck("rev", reverse);
    ExchangeCheck("cut", crop);
    ExchangeCheck("border", borders);
    _s._reverseOrder = reverse != 0;
    _s._cropMarks = crop != 0;
    _s._sheetBorders = borders != 0;
    if (ExtendedFunctions()) {
        int swap = _s._swapDuplex, alternate = _s._alternateDuplex;
        ExchangeCheck("swd", swap);
        ExchangeCheck("altd", alternate);
        _s._swapDuplex = swap != 0;
        _s._alternateDuplex = alternate != 0;
    } else {
        _s._swapDuplex = false;
    }
}

void DlgPrint::ExchangeMulti()
{
    if (_exchangeMode == 2) {
        int c = 0, n = 0;
        ExchangeRadio("multi", c, 6);
        ExchangeRadio("numpg", n, 4);
        const bool landscape = _s._pageHeight < _s._pageWidth;
        auto& layout = _s._layout;
        switch (c) {
        case 0: layout.Set(PrintSettings::PageLayout::OnePage, 0); break;
        case 1:
        case 5: layout.Set(c == 1 ? PrintSettings::PageLayout::Booklet : PrintSettings::PageLayout::Booklet6,
                           n == 1 ? 3 : n == 2 ? 5 : 1);
            break;
        case 2:
        case 3: {
            const int codes[4] = {landscape ? 2 : 1, 3, landscape ? 5 : 4, 6};
            layout.Set(c == 2 ? PrintSettings::PageLayout::MultiRepeated : PrintSettings::PageLayout::MultiDifferent,
                       codes[n]);
            break;
        }
        default: layout.Set(PrintSettings::PageLayout::ZFold, 7); break;
        }
    } else if (_exchangeMode == 1) {
        const int mode = _s._layout.GetMode();
        const int choiceOfMode[6] = {0, 3, 2, 1, 4, 5};
        int c = mode >= 0 && mode < 6 ? choiceOfMode[mode] : 0;
        ExchangeRadio("multi", c, 6);
        int n = -1;
        if (mode == 0 || mode == 3 || mode == 5)
            n = 0;
        else if (mode == 4)
            n = 3;
        else
            switch (_s._layout.GetPagesPerSheet()) {
            case 2: n = 0; break;
            case 4: n = 1; break;
            case 8: n = 2; break;
            case 16: n = 3; break;
            default: break;
            }
        if (n >= 0)
            ExchangeRadio("numpg", n, 4);
    }
    EnableNumPages();
}

void DlgPrint::EnableNumPages()
{
    const int mode = _s._layout.GetMode();
    const HWND window = _window.Handle();
    const int first = GetId("numpg");
    for (int i = 0; i < 4; ++i) {
        bool on = mode == 1 || mode == 2 || (mode == 3 && i < 3);
        EnableWindow(GetDlgItem(window, first + i), on);
    }
    if (mode == 3 && IsDlgButtonChecked(window, first + 3) == BST_CHECKED)
        CheckRadioButton(window, first, first + 3, first + 2);
}

void DlgPrint::ExchangeDuplex()
{
    int on = _s.IsDuplex();
    ExchangeCheck("duplex", on);
    if (_exchangeMode == 2 && _s.SupportsDuplex()) {
        _s.SetDuplex(on != 0);
        if (on)
            _s.ApplyDuplexMode();
    }
}

void DlgPrint::ExchangeOrientation()
{
    int index = _s.GetOrientation() == PaperOrientation::Portrait ? 0 : 1;
    ExchangeRadio("orient", index, 2);
    if (_exchangeMode == 2)
        _s.SetOrientation(index == 0 ? PaperOrientation::Portrait : PaperOrientation::Landscape);
}

void DlgPrint::ExchangePaper()
{
    static const char* const papers[3] = {"A5", "A4", "A3"};
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (_s.GetPaper() == papers[i])
            index = i;
    if (_exchangeMode == 1) {
        const int first = GetId("paper");
        if (index >= 0)
            CheckRadioButton(_window.Handle(), first, first + 2, first + index);
        else
            for (int i = 0; i < 3; ++i)
                CheckDlgButton(_window.Handle(), first + i, BST_UNCHECKED);
    } else if (_exchangeMode == 2) {
        ExchangeRadio("paper", index, 3);
        if (index >= 0)
            _s.SetPaper(papers[index]);
    }
}

void DlgPrint::ExchangeScale()
{
    int index = _s._userScale;
    if (_exchangeMode == 1)
        ExchangeRadio("userscale", index, kScaleChoices);
    int autoScale = _s._autoScale;
    ExchangeCheck("autoscale", autoScale);
    _s._autoScale = autoScale != 0;
    if (_s._userScale == kScaleChoices - 1)
        ExchangeInt("freescale", _s._freeScale);
    if (_exchangeMode == 2) {
        ExchangeRadio("userscale", index, kScaleChoices);
        _s._userScale = index;
        if (_s._autoScale) {
            _s._printScale = _bestScale;
        } else if (index == kScaleChoices - 1) {
            ExchangeInt("freescale", _s._freeScale);
            _s._printScale = static_cast<float>(_s._freeScale) / 100.0f;
            _s._scalePercent = _s._freeScale;
        } else {
            _s._scalePercent = Percent(kScaleFactors[index]);
            _s._printScale = kScaleFactors[index];
        }
    }
    const int first = GetId("userscale");
    for (int i = 0; i < kScaleChoices; ++i)
        EnableWindow(GetDlgItem(_window.Handle(), first + i), !_s._autoScale);
    EnableWindow(GetItem("freescale"), !_s._autoScale && index == kScaleChoices - 1);
}

void DlgPrint::ExchangeSheets()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    const int count = static_cast<int>(_s._sheets.size());
    if (_exchangeMode == 1) {
        for (int i = 0; i < count && i < list->GetCount(); ++i)
            list->SetSelected(i, _s._sheets[static_cast<size_t>(i)].selected);
    } else if (_exchangeMode == 2) {
        int selected = 0;
        for (int i = 0; i < count; ++i) {
            _s._sheets[static_cast<size_t>(i)].selected = list->IsSelected(i);
            selected += list->IsSelected(i) ? 1 : 0;
        }
        _s._selectedSheets.clear();
        if (selected < count)
            for (int i = 0; i < count; ++i)
                if (_s._sheets[static_cast<size_t>(i)].selected)
                    _s._selectedSheets.push_back(i);
    }
}

void DlgPrint::FillSheets()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    list->Clear();
    for (const PrintSheet& sheet : _s._sheets)
        list->AddString(sheet.label);
    list->SelectAll();
}

void DlgPrint::RecomputeSheets()
{
    _s.ComputeBookletOrder();
    FillSheets();
}

void DlgPrint::ShowBestScale()
{
    _bestScale = _s.GetBestScale();
    SetWindowText(GetItem("bestscale"), std::to_string(Percent(_bestScale)) + "%");
}

void DlgPrint::RefreshOrientation()
{
    if (_s._autoOrient) {
        _s.AutoOrient();
        ExchangeOrientation();
    }
    const int first = GetId("orient");
    for (int i = 0; i < 2; ++i)
        EnableWindow(GetDlgItem(_window.Handle(), first + i), !_s._autoOrient);
    _s.ApplyDuplexMode();
    ShowBestScale();
}

void DlgPrint::EnableDuplexControls()
{
    EnableWindow(GetItem("duplex"), _s.SupportsDuplex());
    _s.ApplyDuplexMode();
    EnableWindow(GetItem("front"), !_s.IsDuplex());
    EnableWindow(GetItem("back"), !_s.IsDuplex());
}

void DlgPrint::RefreshPrinter()
{
    const int mode = _exchangeMode;
    _exchangeMode = 1;
    ExchangePaper();
    ExchangeOrientation();
    ExchangeDuplex();
    _exchangeMode = mode;
    EnableWindow(GetDlgItem(_window.Handle(), GetId("paper") + 2), _s.HasA3());
    ShowBestScale();
    RefreshOrientation();
    EnableDuplexControls();
}

void DlgPrint::StoreAll()
{
    _exchangeMode = 2;
    DataExchange();
}

void DlgPrint::HandBack()
{
    _settings = _s;
}

bool DlgPrint::OnCommand(int id, int notifyCode)
{
    if (_initialising)
        return ovDialog::OnCommand(id, notifyCode);
    auto* list = dynamic_cast<ovListBox*>(GetControl("lb1"));
    const int storeMode = 2;
    auto store = [&](auto member) {
        const int mode = _exchangeMode;
        _exchangeMode = storeMode;
        (this->*member)();
        _exchangeMode = mode;
    };
    if (id == GetId("allSheets")) {
        list->SelectAll();
        return true;
    }
    if (id == GetId("noSheets")) {
        list->DeselectAll();
        return true;
    }
    if (id == GetId("front") || id == GetId("back")) {
        const int odd = id == GetId("front") ? 0 : 1;
        for (int i = 0; i < list->GetCount(); ++i)
            list->SetSelected(i, i % 2 == odd);
        return true;
    }
    if (id == GetId("blank")) {
        if (IsTraceLineOn())
            TraceLine("notifyCode=%d\n", notifyCode);
        if (notifyCode == CBN_SELCHANGE || notifyCode == CBN_EDITCHANGE) {
            const std::string text = GetWindowText(GetItem("blank"));
            _s._blankPages = std::max(0, TextValue(text));
            RecomputeSheets();
        }
        return true;
    }
    if ((id >= GetId("multi") && id < GetId("multi") + 6) ||
        (id >= GetId("numpg") && id < GetId("numpg") + 4)) {
        store(&DlgPrint::ExchangeMulti);
        RecomputeSheets();
        RefreshOrientation();
        return true;
    }
    if (id == GetId("opt")) {
        // The printer's own settings are the desktop's business here (CUPS
        // keeps them per printer); the dialog reads them again.
        _s.UpdatePaperInfo();
        RefreshPrinter();
        return true;
    }
    if (id == GetId("test")) {
        DlgCalibration calibration(_s);
        calibration.DoModal(_window);
        return true;
    }
    if (id == GetId("prn")) {
        if (notifyCode != CBN_SELCHANGE)
            return true;
        const bool duplexBefore = _s.IsDuplex();
        auto* printers = dynamic_cast<ovComboBox1*>(GetControl("prn"));
        const int index = printers->GetCurSel();
        if (index >= 0 && index < static_cast<int>(_printers.size()))
            _s.SelectPrinter(_printers[static_cast<size_t>(index)]);
        MatchPrinter();
        RefreshPrinter();
        if (_s.IsDuplex() != duplexBefore)
            RecomputeSheets();
        return true;
    }
    if (id == GetId("duplex")) {
        store(&DlgPrint::ExchangeDuplex);
        EnableDuplexControls();
        RecomputeSheets();
        return true;
    }
    if (id >= GetId("paper") && id < GetId("paper") + 3) {
        store(&DlgPrint::ExchangePaper);
        EnableWindow(GetDlgItem(_window.Handle(), GetId("paper") + 2), _s.HasA3());
        ShowBestScale();
        return true;
    }
    if (id == GetId("autoscale") || (id >= GetId("userscale") && id < GetId("userscale") + kScaleChoices)) {
        store(&DlgPrint::ExchangeScale);
        return true;
    }
    if (id == GetId("autoorient")) {
        int on = _s._autoOrient;
        ExchangeCheck("autoorient", on, 2);
        _s._autoOrient = on != 0;
        RefreshOrientation();
        return true;
    }
    if (id >= GetId("orient") && id < GetId("orient") + 2) {
        store(&DlgPrint::ExchangeOrientation);
        RefreshOrientation();
        return true;
    }
    if (id == GetId("accept")) {
        StoreAll();
        HandBack();
        EndDialog(0);
        return true;
    }
    if (id == IDYES) {
        const int copiesBefore = _s._copies;
        StoreAll();
        if (_s._confirmCopies && _s._copies == copiesBefore && _s._copies > 1) {
            const std::string question =
                FormatBounded(256, _7_("Do you really want to print %d copies?", "Wollen Sie wirklich %d Exemplare drucken?",
                                       "Wilt u echt %d kopie\xEBn afdrukken?", "", "", "", ""),
                              _s._copies);
            if (!AskYesNo(question.c_str())) {
                _s._copies = 1;
                _exchangeMode = 1;
                DataExchange();
                return true;
            }
        }
        _s._confirmCopies = false;
        const bool result = ovDialog::OnCommand(id, notifyCode);
        HandBack();
        return result;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgCalibration

namespace {

DlgCalibration::PagePrinter& CalibrationPrinter()
{
    static DlgCalibration::PagePrinter printer = nullptr;
    return printer;
}

} // namespace

void DlgCalibration::SetPagePrinter(PagePrinter printer)
{
    CalibrationPrinter() = printer;
}

DlgCalibration::DlgCalibration(PrintSettings& settings) : _s(settings)
{
    _resizable = true;
    Init(_7_("Printer calibration", "Druckerkalibrierung", "Printerkalibratie", "Printerkalibrering",
             "Skrivarkalibrering", "Calibrage de l'imprimante", "Kalibrace tisk\xE1rny"));
}

bool DlgCalibration::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope all(*this);
        {
            BeginGroupHBox(_7_("Printer", "Drucker", "Printer", "Printer", "Skrivare", "Imprimante", "Tisk\xE1rna"), {});
            DoubleBoxScope printer(*this);
            AddStatic("prn", "", {200, 1, 0, 0});
        }
        AddSpace(10, 0);
        {
            BeginGroupHBox(_7_("Offset (in mm)", "Versatz (in mm)", "Verschuiving (in mm)", "Forskydning (i mm)",
                               "F\xF6rskjutning (i mm)", "D\xE9" "calage (en mm)", "Posun (v mm)"),
                           {0, 1, 0, 0});
            DoubleBoxScope offsets(*this);
            // One column of a side: its label over the horizontal and vertical edits.
            auto side = [this](const char* labelName, const char* label, const char* x, const char* y) {
                BeginVBox(10, 10);
                BoxScope column(*this);
                AddStatic(labelName, label, {});
                AddSpace(3, 0);
                BeginGridBox(2, 10, 10);
                BoxScope grid(*this);
                AddLabeledEdit(x, _7_("horizontal", "horizontal", "horizontaal", "vandret", "v\xE5gr\xE4t",
                                      "horizontal", "vodorovn\xEC"),
                               60, 0);
                AddLabeledEdit(y, _7_("vertical", "vertikal", "verticaal", "lodret", "lodr\xE4t", "vertical", "svisle"),
                               60, 0);
            };
            side("", _7_("Front page:", "Vorderseite:", "Voorzijde:", "Forside:", "Framsida:", "Recto :",
                         "P\xF8" "edn\xED strana:"),
                 "x", "y");
            AddSpace(15, 0);
            side("back", _7_("Rear page (for duplex printers):", "R\xFC" "ckseite (f\xFCr Duplexdrucker):",
                             "Achterzijde (voor duplexprinters):", "Bagside (til duplexprintere):",
                             "Baksida (f\xF6r duplexskrivare):", "Verso (imprimantes recto-verso) :",
                             "Zadn\xED strana (pro duplexn\xED tisk\xE1rny):"),
                 "x1", "y1");
        }
        AddSpace(15, 0);
        AddStatic("exp",
                  _7_("Follow the instructions on the testpage in order\nto find the offsets for exact positioning.",
                      "Folgen Sie den Anweisungen auf der Testseite,\num die Versatzwerte f\xFCr eine genaue\n"
                      "Positionierung zu finden.",
                      "", "", "", "", ""),
                  {0, 1, 0, 0});
        AddSpace(0, 1);
        BeginHBox(10, 10);
        BoxScope test(*this);
        AddSpace(0, 1);
        AddButton("test", _7_("Print testpage", "Testseite drucken", "Testpagina afdrukken", "Udskriv testside",
                              "Skriv ut testsida", "Imprimer la page de test", "Vytisknout zku\x9A" "ebn\xED stranu"),
                  {});
        AddSpace(0, 1);
    }
    EndLayout();
    const bool duplex = _s.IsDuplex();
    for (const char* name : {"back", "x1", "y1"})
        EnableWindow(GetItem(name), duplex);
    SetWindowText(GetItem("prn"), _s.HasPrinter() ? _s.GetPrinterName() : "???");
    EnableWindow(GetItem("test"), _s.HasPrinter());
    return ovDialog::OnInitDialog();
}

void DlgCalibration::DataExchange()
{
    int x = _s._frontOffset.x, y = _s._frontOffset.y, x1 = _s._backOffset.x, y1 = _s._backOffset.y;
    ExchangeHundredths("x", x);
    ExchangeHundredths("y", y);
    ExchangeHundredths("x1", x1);
    ExchangeHundredths("y1", y1);
    if (_exchangeMode == 2) {
        _s._frontOffset = CPoint(x, y);
        _s._backOffset = CPoint(x1, y1);
        _s.SaveOffsets();
    }
}

bool DlgCalibration::OnCommand(int id, int notifyCode)
{
    if (id == GetId("test")) {
        if (CalibrationPrinter()) {
            CalibrationPrinter()(_s);
            return true;
        }
        const App* app = ovGetApp();
        std::string written;
        const std::string error = PrintCalibrationPage(_s, app ? app->GetDocumentsFolder() : std::string(), &written);
        if (!error.empty())
            ShowError(error.c_str());
        else if (!written.empty())
            ShowMessageF(_7_("The test page was written to %s.", "Die Testseite wurde in %s geschrieben.", "", "", "",
                             "", ""),
                         written.c_str());
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
