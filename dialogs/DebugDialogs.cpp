// DebugDialogs.cpp: the debug-switch dialog and the tester options.
#include "dialogs/DebugDialogs.h"

#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/files/FileDialog.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"

#include <cstring>
#include <stdexcept>

namespace {

// Headings are drawn in bold: their natural size, measured in the plain
// font, would clip them.
SizeSpec HeadingSize(const std::string& text)
{
    return {static_cast<int>(text.size()) * 9 + 16, 1, 0, 0};
}

int* DebugFlag(const std::string& name)
{
    for (const auto* rows : {&DebugSwitches::DebugRows(), &DebugSwitches::TraceRows(), &DebugSwitches::DumpRows()})
        for (const DebugSwitches::Row& row : *rows)
            if (name == row.key)
                return row.variable;
    return nullptr;
}

const AppSettingRow* SettingRow(const char* key)
{
    for (const AppSettingRow& row : AppSettingRows())
        if (std::strcmp(row.key, key) == 0)
            return &row;
    // A key the table does not know is our own mistake, found by the tests.
    throw std::logic_error(std::string("no setting ") + key);
}

// A check box exchanged with a bool.
void ExchangeCheckBool(WindowManager& manager, const std::string& name, bool& value)
{
    int checked = value ? 1 : 0;
    manager.ExchangeCheck(name, checked);
    if (manager._exchangeMode == 2)
        value = checked != 0;
}

// A check box or edit exchanged with the setting of `key`.
void ExchangeSetting(WindowManager& manager, const std::string& name, const char* key)
{
    const AppSettingRow* row = SettingRow(key);
    if (row->kind == AppSettingRow::Bool)
        ExchangeCheckBool(manager, name, *static_cast<bool*>(row->variable));
    else if (row->kind == AppSettingRow::Int)
        manager.ExchangeInt(name, *static_cast<int*>(row->variable));
    else
        manager.ExchangeString(name, *static_cast<std::string*>(row->variable));
}

// ---------------------------------------------------------------- DlgDebug

const char* const kDebugProfilerRows[] = {"dontDrawBarcontent", "dontDrawSpans", "dontDrawSlurs",
                                          "dontDrawBeams",      "dontDrawTies",  "drawAllBars"};
const char* const kDebugTraceRows[] = {
    "overfill",     "linebreak",   "totalfit",    "beamnotes",   "beamslope", "format",
    "tool",         "parser",      "paint",       "painttime",   "totalfittime", "vformattime",
    "hformattime",  "time1",       "time2",       "time3",       "time4",     "syslinestretch",
    "MidiInDevice", "MidiOutDevice", "capimport", "vkey",        "commands"};

// ---------------------------------------------------------------- DlgTestOptions

int& TestOptionsLastPage()
{
    static int page = 0;
    return page;
}

enum class TestKind { Check, Edit, Header, Static, Hint };

// One line of a tester page: a control, its label and its setting (none:
// handled by the dialog itself).
struct TestRow
{
    TestKind kind;
    const char* name;
    const char* label;
    const char* key;
};

struct TestPage
{
    const char* english;
    const char* german;
    std::vector<TestRow> rows;
};

const std::vector<TestPage>& TestPages()
{
    using K = TestKind;
    static const std::vector<TestPage> pages = {
        {"Save document", "Dokument speichern",
         {{K::Check, "c3", "save also unchanged document (enforce saving)", "saveAlways"},
          {K::Check, "c23", "create additional oxix-file (for safety)", "saveBothFormats"},
          {K::Check, "c35", "markierte Bereiche beim Speichern behalten", nullptr}}},
        {"GUI", "Oberfl\xE4" "che",
         {{K::Check, "c14", "Popupauswahl f\xFCr Tonart", "useQuickPopupforKey"},
          {K::Check, "c15", "Popupauswahl f\xFCr Schl\xFCssel", "useQuickPopupforClef"},
          {K::Check, "c16", "Popupauswahl f\xFCr Taktart", "useQuickPopupforMeter"},
          {K::Check, "c17", "Popupauswahl f\xFCr Taktstrich", "useQuickPopupforBarline"},
          {K::Check, "xBV", "Seitenansicht: Mehr Optionen (Doppelreihe,..)", "extendedBookView"},
          {K::Check, "fBV", "Seitenansicht: links/rechts-Reihenfolge umk.", "flipBookView"},
          {K::Check, "ins", "Need ALT-key for inserting notes", "restrictedInsert"},
          {K::Check, "moveblock", "Blockmarkierung auf Kopie richten", "moveBlockMarksOnCopy"},
          {K::Check, "smartacc", "Smart Accidentals", "smartAccidentals"},
          {K::Check, "truestaff", "stafflines may be unequal spaced", "trueStaffScaling"}}},
        {"Functions for update 2.0", "Funktionen f\xFCr Update 2.0",
         {{K::Check, "version20", "einschalten", "version20"},
          {K::Check, "upd6", "Velocity der Einzelnoten abspielen", "upd6"},
          {K::Check, "upd1", "Textbreitensteuerung umstellbar", "upd1"},
          {K::Check, "upd3", "Script-Feld f\xFCr Dokumentinfo-Dialog", "upd3"},
          {K::Check, "upd25", "Bilder auf voller Fl\xE4" "che anklickbar", "upd25"},
          {K::Check, "upd7", "Instrumententransposition mit neuen Optionen", "upd7"},
          {K::Check, "upd9", "Partiturmodus klingend/transponiert umschaltbar", "upd9"},
          {K::Check, "upd13", "Erweiterter Systemselektor (klein, l\xF6schen)", "upd13"},
          {K::Check, "upd17", "Mehrtaktpausen direkt eingeben (Toolbox)", "upd17"},
          {K::Check, "upd18", "Gekoppelte Textverschiebung mit Leertaste einschalten", "upd18"}}},
        {"Sounding mouse-input", "Klingende Mauseingabe",
         {{K::Edit, "vel", "Velocity:", "playVelocity"},
          {K::Check, "c34", "Mouseinput: play complete chords", "playCompleteChord"},
          {K::Check, "playacc", "play accidental changes", "playAccidentals"}}},
        {"Export/Import", "Export/Import",
         {{K::Header, "", "ZOK-Import", nullptr},
          {K::Check, "c8", "Stimmen in Dateien aufspalten", "zokSplit"},
          {K::Check, "c9", "Lyrics als Textblock schreiben", "zokSeparateLyrics"},
          {K::Check, "c32", "Break-Kommandos in Liste schreiben", "exportBreaksAsList"},
          {K::Header, "", "Oxel-Export", nullptr},
          {K::Check, "oxel10", "R\xFC" "ckw\xE4rtskompatibel abspeichern", "oxelstoreBackwardsCompatible"},
          {K::Check, "c12", "Lyrics als Textblock schreiben", "exportSeparateLyrics"},
          {K::Check, "fullnote", "Noten immer \xFC" "ber Note{}-Befehl", "fullNoteOutput"},
          {K::Check, "c11", "compress oxel", "compressData"},
          {K::Header, "", "Midi-Import", nullptr},
          {K::Check, "exmid", "erweiterte Optionen im Dialog (debug)", "extMidiImport"},
          {K::Header, "", "XML-Export/Import", nullptr},
          {K::Check, "xmlc", "Save compressed MusicXML", "compressedMusicXML"},
          {K::Check, "xmlr", "Add error report to document", "musicxmlImportWithWarnings"},
          {K::Header, "", "capella-Import", nullptr},
          {K::Check, "capintern", "Capella-v3-Format mit internem Konverter laden", "capellaLoad"},
          {K::Check, "capdbg", "Capella-Import mit Debug-Funktionen", "capellaDebug"},
          {K::Check, "capdbgx", "Capella-Import mit erweiterten Debug-Fuunktionen.", "capellaDebugEx"}}},
        {"Colors", "Farben",
         {{K::Check, "drawmovedred", "benutzerverschobene Zeichen rot f\xE4rben", "drawMovedRed"},
          {K::Check, "simulateprint", "Simulate print", "simulatePrint"},
          {K::Check, "court", "courtesy accidentals red", "courtesyAccidentals"},
          {K::Check, "vel1", "Velocity durch Graustufen anzeigen", "showVelocity"},
          {K::Check, "upd12", "Schnellheftung anzeigen", "upd12"},
          {K::Check, "broken", "Markiere alle St\xFC" "cke mit Seitenumbruch.", "showBrokenPieces"}}},
        {"Notensatz", "Notensatz",
         {{K::Header, "", "Noten-Zeichensatz", nullptr},
          {K::Static, "fnt", "&Tavrin original|&Tavrin Jazzfont", nullptr},
          {K::Hint, "", "Hinweis: die \xC4nderung wird erst nach dem\nNeuladen des Dokuments wirksam.", nullptr},
          {K::Header, "", "Notensatz-Varianten", nullptr},
          {K::Check, "topsl", "B\xF6gen vorzugsweise ans Halsende", "topSlurs"},
          {K::Check, "flatsl", "B\xF6gen flacher", "flatSlurs"},
          {K::Check, "modbrev", "Brevis und Longa als runde K\xF6pfe", "modernBrevis"},
          {K::Check, "wdxtop", "Akzente nach oben (wdx)", "wdxTopAkzent"}}},
        {"Akkorderkennung", "Akkorderkennung",
         {{K::Check, "power", "Power-Chords erkennen", "includePowerChords"},
          {K::Check, "norep", "Akkordwiederholungen nicht schreiben", "suppressRepeatedChords"}}},
        {"Sonstiges", "Sonstiges",
         {{K::Check, "arpg", "Arpeggio VOR der Zeit spielen", "arpeggioStealTimePrevious"},
          {K::Edit, "tifopt", "TIF-Variante (1 bis 7) ", "tifmode"},
          {K::Static, "prio", "normal|hoch|maximal|time-critical", nullptr},
          {K::Edit, "sleep", "Sleep-Parameter", "playsleep"},
          {K::Check, "trans", "Snapshots \xFC" "bersetzen", "translateSnapshots"},
          {K::Check, "cust", "Men\xFC und Toolbar ohne Betatest-Eintr\xE4ge", "customerGUI"},
          {K::Check, "sortdate", "Dateibrowser: nach Datum sortieren", "fileBrowserSortDate"},
          {K::Check, "showprb", "Dateibrowser: zeige auch Backups", "fileBrowserShowBackups"},
          {K::Check, "noundo", "Undo-Funktion ausschalten", "noUndo"},
          {K::Check, "upd10", "Midinoten nach neuer Methode erzeugen", "upd10"},
          {K::Check, "wdxdrumfilter", "Schlagzeugkl\xE4nge filtern (wdx)", "wdxDrumFilter"},
          {K::Check, "wdxTextAnchor", "Textanker nach Selection (wdx)", "wdxTextAnchor"}}},
        {"Specialtest:", "Spezialtest:",
         {{K::Check, "nopath", "Fenstertitel mit get\xFCrktem Pfad", "hidePath"},
          {K::Check, "sw6", "Erweiterte Grafik-Toolpage", "switch6"},
          {K::Check, "sw7", "Midi-Import ohne extra Sequenzer", "switch7"},
          {K::Check, "c37", "Schalter 3 : weniger Hilfsgrafik", "switch3"},
          {K::Check, "upd19", "tvn-Dateien unkomprimiert speichern", "upd19"},
          {K::Edit, "smfres", "Midifile-Resolution", "SMFResolution"},
          {K::Check, "upd15", "Dokinfo-Dialog mit Spezialbutton ", "upd15"},
          {K::Static, "win10fix", "Windows 10 Midi-Anpassung:", "win10midifix"}}},
        {"Tavrin 2", "Tavrin 2", {{K::Static, "exe2", "", "version2exe"}}},
    };
    return pages;
}

const char* PageTitle(const TestPage& page)
{
    return GetLanguage() == 1 ? page.german : page.english;
}

// The thread priorities of the four "prio" buttons.
constexpr int kPriorities[] = {0, 1, 2, 15};

} // namespace

// ---------------------------------------------------------------- DlgDebug

DlgDebug::DlgDebug()
{
    Init("Debug-Optionen einstellen");
}

void DlgDebug::Check(const std::string& name)
{
    AddCheckbox(name, name, {});
    _all.push_back(name);
}

bool DlgDebug::OnInitDialog()
{
    BeginLayout();
    {
        ovTabControl* tabs = AddTabControl("tc", "", {});
        TabPageBuilder pages(*this, tabs);
        BeginZBox(1, 1);
        BoxScope pageBox(*this);
        pages.AddPage("Graphic");
        {
            BeginHBox(10, 10);
            BoxScope columns(*this);
            auto group = [this](const char* header, std::initializer_list<const char*> names) {
                if (header)
                    AddInfoButton("", header, HeadingSize(header));
                for (const char* name : names) {
                    Check(name);
                    _graphic.push_back(name);
                }
            };
            {
                BeginVBox(10, 10);
                BoxScope left(*this);
                group("Layout", {"layout", "pieceframe"});
                AddSpace(5, 0);
                group("System", {"sysframe", "bbelements", "bbstaffsep", "bbnotes", "barframe", "barlineSections",
                                 "timepos"});
                AddSpace(3, 0);
                group(nullptr, {"focusrect"});
                AddSpace(5, 0);
                group("Noten, Symbole", {"noteframe", "symbolframe", "symbolanchor", "trillframe"});
            }
            AddSpace(10, 0);
            BeginVBox(10, 10);
            BoxScope right(*this);
            group("Text", {"txtverticalpos", "txtrefpos", "txtbb", "lyricsbb", "lyricsex"});
            group("Bogen", {"bbslur", "slurpoints", "slurctrlpoints", "tiectrlpoints", "tiepoints"});
            group("Balken", {"hollowbeam", "beampoints"});
            AddSpace(5, 0);
            AddButton("all1", "&1 alle an/aus", {});
        }
        pages.AddPage("Trace");
        {
            BeginVBox(10, 10);
            BoxScope trace(*this);
            for (const char* name : kDebugTraceRows) {
                Check(name);
                _trace.push_back(name);
                AddSpace(3, 0);
            }
            AddButton("all2", "alle an/aus", {});
        }
        pages.AddPage("Profiler");
        {
            BeginVBox(10, 10);
            BoxScope profiler(*this);
            for (const char* name : kDebugProfilerRows)
                Check(name);
        }
        pages.AddPage("Dump");
        BeginVBox(10, 10);
        BoxScope dump(*this);
        {
            BeginHBox(10, 10);
            BoxScope range(*this);
            AddLabeledEdit("barFrom", "von", 50, 0);
            AddSpace(10, 0);
            AddLabeledEdit("barTo", "bis", 50, 0);
        }
        for (const char* name : {"barInitSpace", "barSyncList", "barPositions"})
            Check(name);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgDebug::DataExchange()
{
    for (const std::string& name : _all) {
        if (int* flag = DebugFlag(name)) {
            ExchangeCheck(name, *flag);
            continue;
        }
        ExchangeSetting(*this, name, name.c_str());
    }
    ExchangeInt("barFrom", DebugSwitches::_barFrom);
    ExchangeInt("barTo", DebugSwitches::_barTo);
}

void DlgDebug::Flip(const std::vector<std::string>& names, const std::string& leader, const std::string& first,
                    const std::string& last)
{
    const bool on = !GetButton(leader)->IsChecked();
    bool inside = false;
    for (const std::string& name : names) {
        if (name == first)
            inside = true;
        if (inside)
            GetButton(name)->SetCheck(on);
        if (name == last)
            break;
    }
}

bool DlgDebug::OnCommand(int id, int notifyCode)
{
    if (id == GetId("all1")) {
        Flip(_graphic, "layout", _graphic.front(), "beampoints");
        return true;
    }
    if (id == GetId("all2")) {
        Flip(_trace, "linebreak", "linebreak", "MidiOutDevice");
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgTestOptions

int DlgTestOptions::LastPage()
{
    return TestOptionsLastPage();
}

void DlgTestOptions::SetLastPage(int page)
{
    TestOptionsLastPage() = page;
}

int DlgTestOptions::PageCount() const
{
    return static_cast<int>(TestPages().size());
}

DlgTestOptions::DlgTestOptions(std::string& musicFont, bool& keepMarkedRanges)
    : _musicFont(musicFont), _keepMarkedRanges(keepMarkedRanges)
{
    SetTitle(_7_("Tester-Options", "Programmtest-Optionen einstellen", "", "", "", "", ""));
    _resizable = true;
    _buttonKind = 0;
    BuildTemplate();
}

bool DlgTestOptions::OnInitDialog()
{
    BeginLayout();
    {
        FrameScope frame(*this, 17, 17);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            ovListBox* list = AddListBox("page", "", {180, 0, 80, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
            for (const TestPage& page : TestPages())
                list->AddString(PageTitle(page));
            AddSpace(20, 0);
            BeginZBox(1, 1);
            BoxScope pageBox(*this);
            for (const TestPage& page : TestPages()) {
                BeginVBox(10, 10);
                BoxScope content(*this);
                AddInfoButton("", PageTitle(page), HeadingSize(PageTitle(page)));
                AddSpace(8, 0);
                for (const TestRow& r : page.rows) {
                    const std::string name = r.name;
                    switch (r.kind) {
                    case TestKind::Check:
                        AddCheckbox(name, r.label, {});
                        break;
                    case TestKind::Header:
                        AddSpace(6, 0);
                        AddInfoButton("", r.label, {0, 0, 0, 0}, 0x20);
                        break;
                    case TestKind::Hint:
                        AddStatic("", r.label, {});
                        break;
                    case TestKind::Edit: {
                        BeginHBox(0, 1);
                        BoxScope line(*this);
                        AddLabeledEdit(name, r.label, 60, 0);
                        AddSpace(0, 1);
                        break;
                    }
                    case TestKind::Static:
                        if (name == "fnt") {
                            AddRadioGroup("fnt", r.label, {});
                        } else if (name == "prio") {
                            AddStatic("", "Thread-Steuerung (Abspielen)", {});
                            AddRadioGroup("prio", r.label, {});
                        } else if (name == "win10fix") {
                            BeginHBox(0, 1);
                            BoxScope line(*this);
                            AddStatic("", r.label, {});
                            AddDropList("win10fix", "", {140, 0, 0, 0});
                            AddSpace(0, 1);
                        } else if (name == "exe2") {
                            BeginHBox(0, 1);
                            BoxScope line(*this);
                            AddEdit("exe2", "", {350, 1, 21, 0});
                            AddButton("selexe2", "...", {30, 0, 0, 0});
                        }
                        break;
                    }
                }
                AddSpace(0, 1);
            }
        }
        AddSpace(10, 0);
        BeginHBox(10, 10);
        BoxScope buttons(*this);
        AddDefaultButton("IDHELP", _7_("&Help", "&Hilfe", "&Help", "&Hj\xE6lp", "&Hj\xE4lp", "&Aide",
                                       "&N\xE1pov\xEC" "da"),
                         {70, 0, 25, 0});
        AddSpace(0, 1);
        AddDefaultButton("IDOK", "OK", {70, 0, 25, 0});
        AddSpace(10, 0);
        AddButton("IDCANCEL", CancelText(), {70, 0, 25, 0});
    }
    EndLayout();
    auto* drop = dynamic_cast<ovComboBox1*>(GetControl("win10fix"));
    for (const char* item : {"keine Anpassung", "Anpassung 1", "Anpassung 2"})
        drop->AddString(item);
    const bool result = ovDialog::OnInitDialog();
    int page = LastPage();
    if (page < 0 || page >= PageCount())
        page = 0;
    ShowPage(page);
    return result;
}

void DlgTestOptions::ShowPage(int page)
{
    if (!PageBox())
        return;
    auto& pages = PageBox()->Children();
    if (_shown >= 0 && static_cast<size_t>(_shown) < pages.size())
        pages[static_cast<size_t>(_shown)]->Hide();
    else
        for (auto& p : pages)
            p->Hide();
    if (page >= 0 && static_cast<size_t>(page) < pages.size())
        pages[static_cast<size_t>(page)]->Show();
    _shown = page;
    SetLastPage(page);
    auto* list = dynamic_cast<ovListBox*>(GetControl("page"));
    if (list->GetCurSel() != page)
        list->SetCurSel(page);
}

void DlgTestOptions::DataExchange()
{
    for (const TestPage& page : TestPages())
        for (const TestRow& r : page.rows) {
            if (r.kind == TestKind::Check || r.kind == TestKind::Edit) {
                if (r.key)
                    ExchangeSetting(*this, r.name, r.key);
            }
        }
    ExchangeCheckBool(*this, "c35", _keepMarkedRanges);
    ExchangeString("exe2", AppSettings::_version2exe);

    // The drop list holds the setting's value as its item index.
    auto* drop = dynamic_cast<ovComboBox1*>(GetControl("win10fix"));
    if (_exchangeMode == 1)
        drop->SetCurSel(AppSettings::_win10midifix >= 0 && AppSettings::_win10midifix < 3 ? AppSettings::_win10midifix
                                                                                          : -1);
    else if (_exchangeMode == 2 && drop->GetCurSel() >= 0)
        AppSettings::_win10midifix = drop->GetCurSel();

    const int prio = GetId("prio");
    const int font = GetId("fnt");
    if (_exchangeMode == 1) {
        for (int i = 0; i < 4; ++i)
            FindButton(prio + i)->SetCheck(kPriorities[i] == AppSettings::_threadpriority);
        _loadedFont = _musicFont == "Tavrin" ? 0 : _musicFont == "TavrinJazz" ? 1 : -1;
        for (int i = 0; i < 2; ++i)
            FindButton(font + i)->SetCheck(i == _loadedFont);
    } else if (_exchangeMode == 2) {
        for (int i = 0; i < 4; ++i)
            if (FindButton(prio + i)->IsChecked())
                AppSettings::_threadpriority = kPriorities[i];
        int chosen = -1;
        for (int i = 0; i < 2; ++i)
            if (FindButton(font + i)->IsChecked())
                chosen = i;
        // Only a changed choice is written: another font of the document
        // stays while neither button is pressed.
        if (chosen >= 0 && chosen != _loadedFont)
            _musicFont = chosen == 0 ? "Tavrin" : "TavrinJazz";
    }
}

bool DlgTestOptions::OnCommand(int id, int notifyCode)
{
    if (id == GetId("page") && notifyCode == LBN_SELCHANGE) {
        const int chosen = dynamic_cast<ovListBox*>(GetControl("page"))->GetCurSel();
        if (chosen >= 0)
            ShowPage(chosen);
    } else if (id == GetId("selexe2")) {
        FileDialog chooser;
        chooser._title = "Tavrin 2 suchen";
        chooser.AddFilter("Programmdateien", "*");
        chooser.AddAllFilesFilter();
        ovWindow owner = GetWindow();
        if (chooser.Run(&owner))
            WriteText(GetId("exe2"), chooser.GetPath());
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
