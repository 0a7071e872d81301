// OptionsDialogs.cpp: the program options and the load folders.
#include "dialogs/OptionsDialogs.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupChoice.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/app/ProcessServices.h"
#include "core/files/DirListing.h"
#include "core/files/FileDialog.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "interchange/print/PrintSettings.h"

namespace {

bool OptionsExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

void ExchangeOptionCheck(WindowManager& manager, const char* name, bool& value, bool inverted = false)
{
    int checked = (value != inverted) ? 1 : 0;
    manager.ExchangeCheck(name, checked);
    if (manager._exchangeMode == 2)
        value = (checked != 0) != inverted;
}

// The printer chosen last is forgotten: the next print starts on the
// desktop's default printer with its defaults. The calibration offsets of
// each printer stay.
void ForgetStoredPrinter()
{
    const std::string path = GetIniFilePath();
    if (path.empty())
        return;
    IniFile ini(path);
    for (const char* key : {"Devicename", "Paper", "Orientation", "Duplex"})
        ini.DeleteKey(PrintSettings::kSection, key);
}

bool OpenFolderOfShell(const std::string& folder)
{
    return OpenFolderInShell(nullptr, folder);
}

DlgPath::FolderOpener& InstalledFolderOpener()
{
    static DlgPath::FolderOpener opener = &OpenFolderOfShell;
    return opener;
}

const SizeSpec kOptionsSmallEdit{28, 0, 20, 0};

} // namespace

// ---------------------------------------------------------------- DlgOptions

DlgOptions::DlgOptions()
{
    Init(_7_("Program options", "Programmoptionen", "Programma-opties", "Programindstillinger",
             "Programinst\xE4llningar", "Options du programme", "Mo\x9Enosti programu"));
    _contextMenu = _7_("Context menu", "Kontextmen\xFC", "Contextmenu", "Genvejsmenu", "Snabbmeny",
                       "Menu contextuel", "Kontextov\xE1 nab\xED" "dka");
    _delete = _7_("Delete", "L\xF6schen", "Verwijderen", "Slet", "Ta bort", "Supprimer", "Smazat");
}

std::vector<std::pair<std::string, std::string>> DlgOptions::FavoriteTemplates()
{
    std::vector<std::pair<std::string, std::string>> list;
    const App* app = ovGetApp();
    if (!app)
        return list;
    DirListing listing(app->GetFavoritesFolder(), "*.tvn", false);
    for (size_t i = 0; i < listing.GetCount(); ++i)
        list.emplace_back(GetFileTitleFromPath(listing.GetName(i)), listing.GetFullPath(i));
    return list;
}

bool DlgOptions::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope columns(*this);
        {
            BeginVBox(10, 10);
            BoxScope column(*this);
            {
                BeginGroupVBox(_7_("Programstart", "Programmstart", "Programmastart", "Programstart", "Programstart",
                                   "D\xE9marrage", "Spu\x9Dt\xEDn\xED"),
                               {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                AddCheckbox("c6", _7_("Start in Scrollview", "In der Rollenansicht starten", "", "", "", "", ""), {});
                AddSpace(8, 0);
                AddCheckbox("c33", _7_("Load recent file", "Zuletzt benutzte Datei laden", "", "", "", "", ""), {});
                AddSpace(8, 0);
                AddCheckbox("updchk", _7_("Perform update check", "Auf Updates pr\xFC" "fen", "", "", "", "", ""), {});
            }
            AddSpace(10, 0);
            {
                BeginGroupHBox(_7_("Standard document", "Standarddokument", "", "", "", "", ""), {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                AddStatic("std", "", {0, 1, 0, 0});
                AddButton("selstd", "...", {20, 0, 0, 0});
            }
            AddSpace(10, 0);
            {
                BeginGroupVBox(_7_("Printing options", "Druckoptionen", "", "", "", "", ""), {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                AddCheckbox("prisys", _7_("Use the system print dialog", "Druckdialog des Systems verwenden", "", "",
                                          "", "", ""),
                            {});
                AddSpace(10, 0);
                {
                    BeginHBox(10, 10);
                    BoxScope row(*this);
                    AddSpace(0, 1);
                    AddButton("reset", _7_("Reset printer settings", "Druckereinstellungen zur\xFC" "cksetzen", "", "",
                                           "", "", ""),
                              {});
                    AddSpace(0, 1);
                }
                AddSpace(10, 0);
                AddCheckbox("pdfstrip", _7_("Strip Tavrin for PDF-Export", "Tavrin beim PDF-Export weglassen", "", "",
                                            "", "", ""),
                            {});
            }
            AddSpace(10, 0);
            BeginGroupVBox(_7_("Document save", "Dokument speichern", "", "", "", "", ""), {0, 1, 0, 0});
            DoubleBoxScope group(*this);
            AddCheckbox("c1", _7_("Create backup", "Sicherungskopie anlegen", "", "", "", "", ""), {});
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddSpace(20, 0);
                AddStatic("", _7_("Keep up to ", "Bis zu ", "", "", "", "", ""), {});
                AddEdit("bak", "", kOptionsSmallEdit);
                AddStatic("", _7_(" versions", " Versionen behalten", "", "", "", "", ""), {});
                AddSpace(0, 1);
            }
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddSpace(20, 0);
                AddCheckbox("sbtp", _7_("Save backups to user-documents", "Sicherungen in Eigene Dokumente", "", "",
                                        "", "", ""),
                            {});
            }
            AddCheckbox("c2", _7_("Ask before overwriting an existing file", "Vor dem \xDC" "berschreiben fragen", "", "",
                                  "", "", ""),
                        {});
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddCheckbox("c25", _7_("Save every ", "Speichern alle ", "", "", "", "", ""), {});
            AddEdit("minu", "", kOptionsSmallEdit);
            AddStatic("", _7_(" minutes", " Minuten", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
        AddSpace(10, 0);
        {
            BeginVBox(10, 10);
            BoxScope column(*this);
            {
                BeginGroupVBox(_7_("Scrollview", "Rollenansicht", "", "", "", "", ""), {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                AddCheckbox("ssn", _7_("Show staffnames ", "Systemnamen anzeigen ", "", "", "", "", ""), {});
            }
            AddSpace(10, 0);
            {
                BeginGroupVBox(_7_("Sounding mouse-input", "Klingende Mauseingabe", "", "", "", "", ""),
                               {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                AddRadioGroup("sndin", _7_("off|play single note|play complete chord",
                                           "aus|Einzelnote spielen|ganzen Akkord spielen", "", "", "", "", ""),
                              {});
            }
            {
                BeginGroupVBox(_7_("Note toolbox", "Noten-Werkzeugkasten", "", "", "", "", ""), {0, 1, 0, 0});
                DoubleBoxScope group(*this);
                AddCheckbox("c29", _7_("Show triple dots", "Dreifachpunktierung anzeigen", "", "", "", "", ""), {});
                AddSpace(10, 0);
                AddStatic("", _7_("Longest notevalue", "L\xE4ngster Notenwert", "", "", "", "", ""), {});
                AddSpace(8, 0);
                {
                    BeginHBox(10, 10);
                    BoxScope row(*this);
                    AddSpace(20, 0);
                    BeginVBox(10, 10);
                    BoxScope radios(*this);
                    AddRadioGroup("lng", _7_("Whole|Brevis|Lunga", "Ganze|Brevis|Longa", "", "", "", "", ""), {});
                }
                AddSpace(5, 0);
                AddCheckbox("c30", _7_("Beep when switching tie-tool", "Piepton beim Umschalten des Bogenwerkzeugs",
                                       "", "", "", "", ""),
                            {});
            }
            AddSpace(5, 0);
            BeginGroupVBox(_7_("Rightclick", "Rechtsklick", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            AddRadioButton("rclick", _7_("normal", "normal", "", "", "", "", ""), {}, WS_GROUP);
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddSpace(18, 0);
                BeginGridBox(2, 1, 0);
                BoxScope grid(*this);
                AddStatic("", _7_("Rightclick:", "Rechtsklick:", "", "", "", "", ""), {150, 0, 0, 0});
                AddStatic("f1", "", {150, 0, 0, 0});
                AddStatic("", _7_("[Shift]+Rightclick:", "[Umschalt]+Rechtsklick:", "", "", "", "", ""),
                          {150, 0, 0, 0});
                AddStatic("f2", "", {150, 0, 0, 0});
            }
            AddSpace(0, 1);
            AddSpace(6, 0);
            AddRadioButton("rclick2", _7_("swapped", "vertauscht", "", "", "", "", ""), {});
        }
        AddSpace(10, 0);
        BeginVBox(10, 10);
        BoxScope column(*this);
        {
            BeginGroupVBox(_7_("User interface", "Bedienung", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            AddCheckbox("qmen", _7_("Easy-opening selection-menu", "Leicht \xF6" "ffnendes Auswahlmen\xFC", "", "", "",
                                    "", ""),
                        {});
            {
                BeginHBox(10, 10);
                BoxScope row(*this);
                AddSpace(20, 0);
                BeginVBox(10, 10);
                BoxScope lines(*this);
                AddStatic("", _7_("(key 'S' works without Alt,", "(Taste 'S' wirkt ohne Alt,", "", "", "", "", ""),
                          {});
                AddStatic("", _7_(" if a selection is active)", " wenn eine Auswahl besteht)", "", "", "", "", ""),
                          {});
            }
            AddSpace(4, 0);
            AddCheckbox("smartacc", "Smart Accidentals", {});
            AddSpace(4, 0);
            AddCheckbox("imageclick", _7_("Images clickable on full area", "Bilder auf voller Fl\xE4" "che anklickbar",
                                          "", "", "", "", ""),
                        {});
        }
        AddSpace(5, 0);
        {
            BeginGroupVBox(_7_("Check wrong barlength", "Falsche Taktl\xE4nge pr\xFC" "fen", "", "", "", "", ""),
                           {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            AddStatic("", _7_("Treatment of polyphonic staves:", "Behandlung mehrstimmiger Systeme:", "", "", "", "",
                              ""),
                      {});
            AddSpace(4, 0);
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(10, 0);
            BeginVBox(10, 10);
            BoxScope radios(*this);
            AddRadioGroup("fill", _7_("normal (one exact voice is enough)|strict (all voices have to be correct)",
                                      "normal (eine exakte Stimme gen\xFCgt)|streng (alle Stimmen m\xFCssen stimmen)",
                                      "", "", "", "", ""),
                          {});
        }
        AddSpace(5, 0);
        {
            BeginGroupVBox(_7_("Keyboard layout", "Tastaturbelegung", "", "", "", "", ""), {0, 1, 0, 1});
            DoubleBoxScope group(*this);
            BeginGridBox(2, 1, 0);
            BoxScope grid(*this);
            AddRadioButton("qwert", "auto", {}, WS_GROUP);
            AddRadioButton("", "QUERTZ", {});
            AddRadioButton("", "QWERTY", {});
            AddRadioButton("", "AZERTY", {});
        }
        AddSpace(5, 0);
        AddCheckbox("lyr", _7_("Lyrics: Space-key skips rests", "Liedtext: Leertaste \xFC" "berspringt Pausen", "", "",
                               "", "", ""),
                    {});
        if (OptionsExtendedFunctions()) {
            AddSpace(2, 0);
            AddCheckbox("xmls", _7_("Activate special MusicXML-functions", "Spezielle MusicXML-Funktionen", "", "",
                                    "", "", ""),
                        {});
        }
        AddSpace(2, 0);
        AddCheckbox("scrollthread", _7_("Enhanced scrolling compatibility", "Erweiterte Scroll-Kompatibilit\xE4t", "",
                                        "", "", "", ""),
                    {});
        AddSpace(2, 0);
        AddCheckbox("showvelocity", _7_("Show velocity by grayscale", "Velocity durch Graustufen anzeigen", "", "",
                                        "", "", ""),
                    {});
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    UpdateControls();
    return result;
}

void DlgOptions::DataExchange()
{
    using S = AppSettings;
    ExchangeOptionCheck(*this, "c6", S::_startinRollView);
    ExchangeOptionCheck(*this, "c33", S::_startWithRecentFile);
    ExchangeOptionCheck(*this, "updchk", S::_autoUpdateCheck);
    ExchangeOptionCheck(*this, "prisys", S::_printUsingSystemDialog);
    ExchangeOptionCheck(*this, "pdfstrip", S::_pdfPrintStripProgramName);
    ExchangeOptionCheck(*this, "c1", S::_createBackup);
    ExchangeOptionCheck(*this, "sbtp", S::_saveBackupsToPath);
    ExchangeOptionCheck(*this, "c2", S::_confirmOverwrite);
    ExchangeOptionCheck(*this, "c25", S::_autoSave);
    ExchangeOptionCheck(*this, "ssn", S::_showStaffNames);
    ExchangeOptionCheck(*this, "c29", S::_tripleDots);
    ExchangeOptionCheck(*this, "c30", S::_notiebeep, true);
    ExchangeOptionCheck(*this, "qmen", S::_quickMenu);
    ExchangeOptionCheck(*this, "smartacc", S::_smartAccidentals);
    ExchangeOptionCheck(*this, "imageclick", S::_upd25);
    ExchangeOptionCheck(*this, "lyr", S::_lyricsSkipRests);
    if (OptionsExtendedFunctions())
        ExchangeOptionCheck(*this, "xmls", S::_xmlSpecial);
    ExchangeOptionCheck(*this, "scrollthread", S::_threadScroll, true);
    ExchangeOptionCheck(*this, "showvelocity", S::_showVelocity);

    ExchangeInt("bak", S::_backupDepth);
    ExchangeInt("minu", S::_saveInterval);

    int strict = S::_strongBarFillControl ? 1 : 0;
    ExchangeRadio("fill", strict, 2);
    int longest = S::_longestValue >= 0 && S::_longestValue <= 2 ? S::_longestValue : 0;
    ExchangeRadio("lng", longest, 3);

    const int first = GetId("rclick");
    const int second = GetId("rclick2");
    int sound = !S::_playMouseInput ? 0 : !S::_playCompleteChord ? 1 : 2;
    ExchangeRadio("sndin", sound, 3);
    int layout = S::_keyboardLayout + 1;
    if (layout < 0 || layout > 3)
        layout = 0;
    ExchangeRadio("qwert", layout, 4);

    if (_exchangeMode == 1) {
        FindButton(first)->SetCheck(!S::_quickDelete);
        FindButton(second)->SetCheck(S::_quickDelete);
        // The standard document: the one set, or the first favourite
        // template when none of them is set. It is taken only with OK.
        _defaultDoc = S::_defaultDoc;
        const auto templates = FavoriteTemplates();
        bool known = false;
        for (const auto& entry : templates)
            known = known || entry.first == _defaultDoc;
        if (!known && !templates.empty())
            _defaultDoc = templates.front().first;
        WriteText(GetId("std"), _defaultDoc);
    } else if (_exchangeMode == 2) {
        S::_quickDelete = FindButton(second)->IsChecked();
        S::_strongBarFillControl = strict == 1;
        S::_longestValue = longest;
        S::_playMouseInput = sound > 0;
        S::_playCompleteChord = sound == 2;
        S::_keyboardLayout = layout - 1;
        if (S::_backupDepth < 1)
            S::_backupDepth = 1;
        S::_defaultDoc = _defaultDoc;
    }
}

void DlgOptions::ShowRightClickTexts()
{
    const bool swapped = FindButton(GetId("rclick2"))->IsChecked();
    WriteText(GetId("f1"), swapped ? _delete : _contextMenu);
    WriteText(GetId("f2"), swapped ? _contextMenu : _delete);
}

void DlgOptions::UpdateControls()
{
    const bool backup = GetButton("c1")->IsChecked();
    EnableWindow(GetItem("bak"), backup);
    EnableWindow(GetItem("sbtp"), backup);
    EnableWindow(GetItem("minu"), GetButton("c25")->IsChecked());
    ShowRightClickTexts();
}

bool DlgOptions::OnCommand(int id, int notifyCode)
{
    if (id == GetId("selstd")) {
        const auto templates = FavoriteTemplates();
        PopupMenuBuilder menu;
        for (const auto& entry : templates)
            menu.AddItem(entry.first);
        const int chosen = ShowPopupMenuBelow(GetItem("selstd"), menu);
        if (chosen >= 1 && static_cast<size_t>(chosen) <= templates.size()) {
            _defaultDoc = templates[static_cast<size_t>(chosen - 1)].first;
            WriteText(GetId("std"), _defaultDoc);
        }
    } else if (id == GetId("reset")) {
        ForgetStoredPrinter();
    }
    if (_window.Handle())
        UpdateControls();
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgPath

void DlgPath::SetFolderOpener(FolderOpener opener)
{
    InstalledFolderOpener() = opener ? opener : &OpenFolderOfShell;
}

const char* DlgPath::Key(int type)
{
    static const char* const keys[kTypes] = {"loadtavrin", "loadoxel", "loadmidi", "loadmusicxml"};
    return type >= 0 && type < kTypes ? keys[type] : "";
}

DlgPath::DlgPath(const Doc& doc) : _doc(doc)
{
    _resizable = true;
    Init(_7_("Program-folder for loading files", "Programmordner zum Laden von Dateien", "", "", "", "", ""));
}

bool DlgPath::OnInitDialog()
{
    EnableTooltips(_window);
    BeginLayout();
    {
        BeginGridBox(3, 1, 0);
        BoxScope grid(*this);
        const char* labels[kTypes] = {
            _7_("Load Tavrin-files", "Tavrin-Dateien laden", "", "", "", "", ""),
            _7_("Load Oxel-files", "Oxel-Dateien laden", "", "", "", "", ""),
            _7_("Load Midi-files", "Midi-Dateien laden", "", "", "", "", ""),
            _7_("Load MusicXML-files", "MusicXML-Dateien laden", "", "", "", "", ""),
        };
        for (int i = 0; i < kTypes; ++i) {
            AddStatic("", labels[i], {});
            _editIds[i] = AddEdit(std::string("path") + std::to_string(i), "", {350, 1, 20, 0})->GetId();
            _buttonIds[i] = AddButton(std::string("sel") + std::to_string(i), "...", {20, 0, 20, 0})->GetId();
            SetLastTooltip(_7_("Select path", "Pfad ausw\xE4hlen", "", "", "", "", ""));
        }
    }
    AddSpace(20, 0);
    {
        BeginGroupVBox(_7_(" Open Folder ", " Ordner \xF6" "ffnen ", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        BeginGridBox(4, 1, 0);
        BoxScope grid(*this);
        AddButton("appdata", _7_("Application-Data...", "Programmdaten...", "", "", "", "", ""), {});
        AddButton("userdata", _7_("My Documents...", "Eigene Dokumente...", "", "", "", "", ""), {});
        AddButton("doc", _7_("Document...", "Dokument...", "", "", "", "", ""), {});
        AddButton("app", _7_("Program...", "Programm...", "", "", "", "", ""), {});
    }
    AddSpace(20, 0);
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    EnableWindow(GetItem("doc"), _doc.GetFileName() != Doc::GetUnnamedDocText());
    return result;
}

void DlgPath::DataExchange()
{
    App* app = ovGetApp();
    if (!app)
        return;
    for (int i = 0; i < kTypes; ++i)
        ExchangeStringById(_editIds[i], app->_recentFolders[i]);
}

bool DlgPath::OnCommand(int id, int notifyCode)
{
    for (int i = 0; i < kTypes; ++i)
        if (id == _buttonIds[i]) {
            std::string folder = ReadText(_editIds[i], 1024);
            if (BrowseForFolder(folder, folder, Key(i)))
                WriteText(_editIds[i], folder);
            return true;
        }
    const App* app = ovGetApp();
    std::string folder;
    if (id == GetId("appdata"))
        folder = app ? app->GetUserConfigFolder() : "";
    else if (id == GetId("userdata"))
        folder = app ? app->GetUserFolder() : "";
    else if (id == GetId("doc"))
        folder = GetPathOnly(_doc.GetPathOrName());
    else if (id == GetId("app"))
        folder = app ? app->GetProgramFolder() : "";
    else
        return ovDialog::OnCommand(id, notifyCode);
    if (!folder.empty())
        (void)InstalledFolderOpener()(folder);
    return true;
}
