// ServiceCommands.cpp: help and web pages, support programs, data files in
// the text editor, the program language, the tool page's note value on the
// selection, two program switches and the developers' dumps.
#include "mainwindow/ServiceCommands.h"

#include "mainwindow/CommandLine.h"
#include "mainwindow/ExternalEditors.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NotesPage.h"
#include "mainwindow/PaletteWindow.h"

#include "Lib/Controls.h"
#include "Lib/widgets/FrameMenu.h"
#include "Lib/widgets/ShortcutFile.h"
#include "commands/selection/EventCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/WrapCommand.h"
#include "dialogs/BugReportDialogs.h"
#include "dialogs/NoteValueDialogs.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/diag/LogSink.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "core/text/StringUtils.h"
#include "core/text/TranslationTable.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/Piece.h"
#include "notation/ChordTable.h"
#include "notation/GridTable.h"
#include "platform/Process.h"
#include "platform/UiServices.h"
#include "text/MusicFontManager.h"
#include "text/TextFontManager.h"
#include "text/TextVisitor.h"
#include "voices/EventData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kShellNotFound = 2;
constexpr int kShellNoProgram = 31;
constexpr int kShellDone = 42;

int DesktopOpen(const std::string& target)
{
    const bool address = target.find("://") != std::string::npos;
    if (!address) {
        std::error_code error;
        if (!fs::exists(ToNativePath(target), error))
            return kShellNotFound;
    }
    return OpenWithDesktop(target) ? kShellDone : kShellNoProgram;
}

ShellOpener& Opener()
{
    static ShellOpener opener = &DesktopOpen;
    return opener;
}

bool gKeepIniFile = false;

std::string Formatted(const char* format, int code, const std::string& what)
{
    char text[2048];
    std::snprintf(text, sizeof text, format, code, what.c_str());
    return text;
}

void FileNotFound(const std::string& path)
{
    ShowErrorF(_7_("File %s not found!", "Datei %s nicht gefunden!", "", "", "", "", ""), path.c_str());
}

// The maker's pages; the paths and query keys after them are the program's own.
constexpr char kHomepage[] = "https://www.tavrin-music.org/";
constexpr char kDanishHomepage[] = "https://www.tavrin-music.dk/";
constexpr char kTesterPage[] = "https://beta.tavrin-music.org/index.php?testercode=";

std::string UserDataFile(const char* name)
{
    return ovGetApp() ? ovGetApp()->GetUserFilePath(name) : std::string();
}

std::string FileNotFoundText()
{
    return _7_("File not found", "Datei existiert nicht!", "Bestand niet gevonden", "Filen findes ikke",
               "Filen hittades inte", "", "Soubor nenalezen");
}

// The note value chosen on the palette's notes page.
NoteValue ToolPageValue(MainController& main)
{
    if (ToolPalette* palette = main.Palette())
        return palette->Notes().Model().Template().noteValue;
    return NoteValue(NVQuarter, 0, 1, 1);
}

Piece* ServicePiece(MainController& main)
{
    return main.GetDoc().GetActivePiece();
}

void ReformatActive(MainController& main)
{
    if (Piece* piece = ServicePiece(main))
        piece->SetUpdateFlags(60);
    main.GetDoc().Reformat();
    InvalidateRect(main.ClientWindow().Handle(), nullptr, false);
}

// Runs a change of the selection as one undo step over the document.
template <class Change>
void SelectionStep(MainController& main, const char* caption, Change change)
{
    CommandHolder holder;
    holder.BeginDocWrap(&main.GetDoc(), caption);
    if (Piece* piece = ServicePiece(main))
        change(*piece);
    ReformatActive(main);
    holder.Finish();
}

void OpenLogThen(const std::function<void()>& dump)
{
    OpenLogWin();
    dump();
}

// A remote-support program: the one its setting names, else the one of its
// name on the PATH. The user is told when there is none or it does not start.
void StartSupportProgram(const std::string& configured, const char* onPath, const char* product,
                         const char* settingKey)
{
    const std::string program = FindProgram(configured.empty() ? std::string(onPath) : configured);
    char text[1024];
    if (program.empty()) {
        std::snprintf(text, sizeof text,
                      _7_("%s was not found. Install it, or name its program in the setting \"%s\" (section "
                          "\"Support\") of Tavrin.ini.",
                          "%s wurde nicht gefunden. Installieren Sie es oder tragen Sie sein Programm in der "
                          "Einstellung \"%s\" (Abschnitt \"Support\") von Tavrin.ini ein.",
                          "", "", "", "", ""),
                      product, settingKey);
        ShowMessageStr(text);
        return;
    }
    std::string error;
    if (StartProcess(program, {}, &error))
        return;
    std::snprintf(text, sizeof text,
                  _7_("%s could not be started:\n%s", "%s konnte nicht gestartet werden:\n%s", "", "", "", "", ""),
                  product, error.c_str());
    ShowMessageStr(text);
}

void StartTeamViewer(MainController&)
{
    StartSupportProgram(AppSettings::_teamViewerProgram, "teamviewer", "TeamViewer", "teamViewerProgram");
}

void StartAnyDesk(MainController&)
{
    StartSupportProgram(AppSettings::_anyDeskProgram, "anydesk", "AnyDesk", "anyDeskProgram");
}

void EditMidiAsText(MainController& main)
{
    const std::string midiPath = MakeTempFilePath("mid");
    const std::string textPath = MakeTempFilePath("txt");
    if (!main.Pool().ExportMidi(midiPath))
        return;
    const std::string converter = FindProgram("midi2txt");
    if (converter.empty())
        return;
    const std::string error = RunProgramAndWait(converter, {midiPath, textPath}, -1, false);
    if (!error.empty()) {
        ShowMessageStr(error);
        return;
    }
    RemoveFile(midiPath);
    OpenInTextEditor(textPath);
}

void TestXml(MainController& main)
{
    const std::string path = MakeTempFilePath("xml");
    RemoveFile(path);
    if (main.Pool().ExportMusicXML(path))
        StartXmlEditor(path);
}

void RunSettingsScript(MainController&)
{
    if (!ovGetApp())
        return;
    const std::string path = ovGetApp()->GetScriptsFolder() + "gp2settings.lua";
    // The script belongs to the program's installation; it gets the
    // libraries a configuration script gets, no more.
    auto [state, result] = CLua::RunScriptFile(path, CLua::kLevelConfig);
    if (result.code != CLua::kOk)
        ShowMessageStr(result.comment);
}

void ScreenShot(MainController& main)
{
    const fs::path folder = GetLogFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    ovWindow window(main.Handle());
    if (!CaptureWindow(&window, (folder / "AppWindow.png").string()))
        ShowMessageStr(_7_("The picture of the window could not be written.",
                           "Das Bild des Fensters konnte nicht geschrieben werden.", "", "", "", "", ""));
}

} // namespace

void SetShellOpener(ShellOpener opener)
{
    Opener() = opener ? std::move(opener) : ShellOpener(&DesktopOpen);
}

bool OpenURL(const std::string& address)
{
    const int code = Opener()(address);
    if (code > 32)
        return true;
    const std::string text =
        Formatted(_7_("Error %d occurred when opening the URL\n%s!", "Fehler %d beim Aufruf der Internet-Adresse\n%s!",
                      "Fout %d bij het openen van de URL\n%s!", "Fejl %d ved \xE5" "bning af adressen\n%s!", "", "", ""),
                  code, address);
    if (code == kShellNotFound)
        ReportProblem("%s", text.c_str());
    else
        ShowErrorF("%s", text.c_str());
    return false;
}

bool OpenDocumentFile(const std::string& path)
{
    const int code = Opener()(path);
    if (code > 32)
        return true;
    std::string text = Formatted(_7_("Error %d occurred when opening \n%s!", "Fehler %d beim Aufruf von\n%s!", "", "", "",
                                     "", ""),
                                 code, path);
    if (code == kShellNotFound) {
        ReportProblem("%s", text.c_str());
        return false;
    }
    if (code == kShellNoProgram)
        text += std::string("\n") + _7_("There is no program for opening PDF-documents installed on this computer!",
                                        "Auf diesem Computer ist kein Programm zur Anzeige von PDF-Dokumenten "
                                        "installiert!",
                                        "", "", "", "", "");
    ShowErrorF("%s", text.c_str());
    return false;
}

std::string HelpTarget(const std::string& helpFile, int command, const std::string& suffix)
{
    if (command == 13)
        return helpFile + "#index";
    const std::string marker = "::/";
    if (suffix.compare(0, marker.size(), marker) != 0)
        return helpFile;
    std::string folder = helpFile;
    const size_t dot = folder.rfind('.');
    if (dot != std::string::npos && folder.find('/', dot) == std::string::npos)
        folder.erase(dot);
    return folder + "/" + suffix.substr(marker.size());
}

void OpenHelp(int command, const std::string& suffix)
{
    const std::string helpFile = ovGetApp() ? ovGetApp()->GetHelpFilePath() : std::string();
    if (command != 13 && !FileExist(helpFile)) {
        FileNotFound(helpFile);
        return;
    }
    OpenURL(HelpTarget(helpFile, command, suffix));
}

void OpenHelpPage(const std::string& helpFile, const std::string& page)
{
    if (!FileExist(helpFile)) {
        FileNotFound(helpFile);
        return;
    }
    OpenURL(HelpTarget(helpFile, 1, page.empty() ? std::string() : "::/" + page));
}

bool FilterByLanguagePrefix(std::string& title)
{
    const int language = GetLanguage();
    const std::string prefix = Upper(title.substr(0, 3));
    bool accepted = true;
    bool known = true;
    if (prefix == "NL-")
        accepted = language == kDutch;
    else if (language == kDutch)
        return false;
    else if (prefix == "DE-")
        accepted = language == kGerman;
    else if (prefix == "EN-")
        accepted = language != kGerman;
    else if (prefix == "DK-")
        accepted = language == kDanish;
    else
        known = false;
    if (accepted && known)
        title.erase(0, 3);
    return accepted;
}

void SetProgramLanguage(MainController* main, const std::string& code)
{
    const int index = GetLanguageIndex(code);
    if (index == GetLanguage())
        return;
    if (!ChangeLanguage(GetLanguageCode(index)))
        return;
    AppSettings::_guiLanguage = GetLanguageCode(index);
    if (main)
        main->RebuildLanguageTexts();
}

void SwapLanguages(MainController* main, const std::string& a, const std::string& b)
{
    SetPreviousLanguage(GetLanguage());
    SetProgramLanguage(main, GetLanguage() == GetLanguageIndex(a) ? b : a);
}

bool KeepIniFileAtExit()
{
    return gKeepIniFile;
}

void SetKeepIniFileAtExit(bool keep)
{
    gKeepIniFile = keep;
}

std::string FormattingFilePath(const std::string& documentPath)
{
    std::string path = documentPath;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + "-FORMAT.lua";
}

// The table's handlers.
struct ServiceCommandHandlers
{
    using M = MainController;

    static void Help(M&) { OpenHelp(TheUi().IsShiftDown() ? 1 : 0, ""); }
    static void HelpPage(const char* page)
    {
        OpenHelpPage(ovGetApp() ? ovGetApp()->GetHelpFilePath() : std::string(), page);
    }
    static void PdfManual(M&)
    {
        const std::string path = ovGetApp() ? ovGetApp()->GetManualPath() : std::string();
        if (FileExist(path))
            OpenDocumentFile(path);
        else
            FileNotFound(path);
    }
    static void ProgramFile(const char* name)
    {
        OpenDocumentFile((ovGetApp() ? ovGetApp()->GetProgramFolder() : std::string()) + name);
    }
    static void EditIniFile(M&)
    {
        const std::string path = GetIniFilePath();
        if (path.empty() || !FileExist(path))
            return;
        SetKeepIniFileAtExit(true);
        OpenInTextEditor(path);
    }
    static void EditIfPresent(const char* name)
    {
        const std::string path = UserDataFile(name);
        if (!path.empty() && FileExist(path))
            OpenInTextEditor(path);
    }
    static void EditMyShortcuts(M& m)
    {
        EditIfPresent("MyShortcuts.dat");
        if (m.Keys())
            ReloadProgramShortcuts(*m.Keys());
    }
    static void EditTable(const char* name, bool error)
    {
        const std::string path = UserDataFile(name);
        if (!path.empty() && FileExist(path)) {
            OpenInTextEditor(path);
            return;
        }
        if (error)
            ShowErrorF("%s", FileNotFoundText().c_str());
        else
            ShowMessageStr(FileNotFoundText());
    }
    static void ReloadTables(M&)
    {
        const std::string chords = UserDataFile("ChordTable.dat");
        const std::string grids = UserDataFile("FretboardTable.dat");
        if (chords.empty() || grids.empty() || !FileExist(chords) || !FileExist(grids))
            return;
        TheChordTable().InitFromFile(chords);
        TheGridTable().InitFromFile(grids);
    }
    static std::string DocumentPath(M& m)
    {
        Doc& doc = m.GetDoc();
        return doc._path.empty() ? doc._name : doc._path;
    }
    static void EditExportedFormatting(M& m)
    {
        const std::string path = FormattingFilePath(DocumentPath(m));
        {
            std::ofstream out(ToNativePath(path), std::ios::binary | std::ios::trunc);
            m.GetDoc().WriteFormattingValues(out);
            if (!out.flush()) {
                ShowErrorF(_7_("The file %s could not be written.", "Die Datei %s konnte nicht geschrieben werden.", "",
                               "", "", "", ""),
                           path.c_str());
                return;
            }
        }
        OpenInTextEditor(path);
    }
    static void ExportText(M& m)
    {
        std::string path = DocumentPath(m);
        ReplaceExtension(path, ".trn");
        bool failed = false;
        {
            TextExporter exporter(path);
            DocWalks::VisitTextObjects(m.GetDoc(), exporter);
            failed = exporter.Failed();
        }
        if (failed) {
            ShowErrorF(_7_("The file %s could not be written.", "Die Datei %s konnte nicht geschrieben werden.", "", "",
                           "", "", ""),
                       path.c_str());
            return;
        }
        OpenInTextEditor(path);
    }
    static void SwapRecent(M& m)
    {
        if (GetPreviousLanguage() != GetLanguage())
            SetProgramLanguage(&m, GetLanguageCode(GetPreviousLanguage()));
    }
    static int NeedsPiece(M& m) { return ServicePiece(m) ? 1 : 0; }
    static void ValueSetX(M& m)
    {
        Piece* piece = ServicePiece(m);
        if (!piece)
            return;
        SetSelectedNoteValues(*piece, ToolPageValue(m));
        ReformatActive(m);
    }
    // "SLValueSet": the dialog starts from the value chosen last in this run
    // (the palette's at first); OK sets it on the selection as "SLValueSetX"
    // does, as one step over the document named after the dialog's choice.
    static void ValueSet(M& m)
    {
        static NoteValue kept(NVUndefined, 0, 1, 1);
        if (!ServicePiece(m))
            return;
        if (kept == NoteValue(NVUndefined, 0, 1, 1))
            kept = ToolPageValue(m);
        DlgNoteValue dialog(&kept);
        if (dialog.DoModal(ovWindow(m.Handle())) != 1)
            return;
        SelectionStep(m, _7_("Set Notevalue", "Setze Notenwert", "Nootwaarde instellen", "S\xe6t nodev\xe6rdi",
                             "S\xe4tt notv\xe4rde", "", ""),
                      [&](Piece& piece) { SetSelectedNoteValuesInOpenStep(piece, kept); });
    }
    static void DivideX(M& m)
    {
        if (!ServicePiece(m))
            return;
        const NoteValue value = ToolPageValue(m);
        SelectionStep(m, _7_("Split notes/rests", "Noten/Pausen teilen", "", "", "", "", ""),
                      [&](Piece& piece) { DivideSelectedEvents(piece, value); });
    }
    static void AppendTiedCopy(M& m)
    {
        if (!ServicePiece(m))
            return;
        const NoteValue value = ToolPageValue(m);
        SelectionStep(m, _7_("Append tied copy of note", "Notenkopie mit Haltebogen", "", "", "", "", ""),
                      [&](Piece& piece) { AppendTiedCopies(piece, value, false); });
    }
    static void FilterValue(M& m)
    {
        Piece* piece = ServicePiece(m);
        if (!piece)
            return;
        piece->_filterNoteValue = ToolPageValue(m);
        piece->FilterSelection(2);
        InvalidateRect(m.ClientWindow().Handle(), nullptr, false);
    }
    static void TogglePitch(M& m)
    {
        SetConcertPitchWithUndo(m.GetDoc(), !m.GetDoc()._concertPitch);
        InvalidateRect(m.ClientWindow().Handle(), nullptr, false);
    }
    static int PitchState(M& m) { return m.GetDoc()._concertPitch ? 2 : 1; }
    static void ToggleLoop(M& m)
    {
        AppSettings::_loop = !AppSettings::_loop;
        if (Piece* piece = ServicePiece(m))
            piece->_midiTracksValid = false;
    }
    static int LoopState(M&) { return AppSettings::_loop ? 2 : 1; }
    static void ShowPlayOrder(M& m)
    {
        if (Piece* piece = ServicePiece(m))
            ShowMessageStr(piece->PlayOrderText());
    }
    static void OpenDocumentFolder(M& m)
    {
        std::string folder = GetPathOnly(DocumentPath(m));
        if (folder.empty())
            folder = ".";
        ovWindow owner(m.Handle());
        OpenFolderInShell(&owner, folder);
    }
    static void BatchExit(M& m)
    {
        if (!m.Pool().Options().batchMode)
            return;
        PostQuitMessage(0);
    }
    static void TesterHomepage(M&)
    {
        MailConfig account;
        account.Load(ovGetApp() ? ovGetApp()->GetUserFolder() : GetTempFolder());
        if (account.hpUser.empty()) {
            ShowErrorF("%s", _7_("First setup access-data.", "Zuerst Zugangsdaten einstellen.",
                                 "Eerst toegangsgegevens instellen.", "Indstil f\xF8rst adgangsdata.",
                                 "St\xE4ll f\xF6rst in \xE5tkomstdata.", "", "Nejprve nastavte p\xF8\xEDstupov\xE1 data."));
            return;
        }
        OpenURL(std::string(kTesterPage) + account.hpUser);
    }
};

const std::vector<CommandItem<MainController>>& MainController::ServiceCommands()
{
    using S = ServiceCommandHandlers;
    using M = MainController;
    static const std::vector<CommandItem<MainController>> table = {
        {&S::Help, {}, "Program_Help"},
        {[](M&) { OpenHelp(1, ""); }, {}, "Program_HelpContent"},
        {[](M&) { OpenHelp(1, "::/001001.html"); }, {}, "Program_HelpTopic"},
        {[](M&) { OpenHelp(13, ""); }, {}, "Program_HelpIndex"},
        {[](M&) { S::HelpPage("Was-ist-neu.html"); }, {}, "Program_HelpNews"},
        {[](M&) { S::HelpPage("Schnellreferenz.html"); }, {}, "Program_HelpQuickRef"},
        {[](M&) { S::HelpPage("Tastaturreferenz.html"); }, {}, "Program_HelpKeyboardRef"},
        {&S::PdfManual, {}, "Program_OpenPDFManual"},
        {[](M&) { S::ProgramFile("Tavrin_Update11.pdf"); }, {}, "Program_OpenPDFManual11"},
        {[](M&) { S::ProgramFile("TavrinBeta.pdf"); }, {}, "Program_OpenPDFBetaManual"},
        {[](M&) { OpenURL(std::string(kHomepage) + "?prg=1&lng=" + GetLanguageCode(GetLanguage())); }, {},
         "Program_Homepage"},
        {[](M&) { OpenURL(kDanishHomepage); }, {}, "Program_Homepage_DK"},
        {[](M&) { OpenURL(std::string(kHomepage) + "?prg=1&lng=nl"); }, {}, "Program_Homepage_NL"},
        {&S::TesterHomepage, {}, "Program_TesterHomepage"},
        {&StartTeamViewer, {}, "StartTeamViewer"},
        {&StartAnyDesk, {}, "StartAnyDesk"},
        {&S::EditIniFile, {}, "EditIniFile"},
        {[](M&) { S::EditIfPresent("Favorites.lua"); }, {}, "EditFavorites"},
        {&S::EditMyShortcuts, {}, "EditMyShortcuts"},
        {[](M&) { S::EditTable("ChordTable.dat", true); }, {}, "EditChordTable"},
        {[](M&) { S::EditTable("FretboardTable.dat", false); }, {}, "EditFretboardTable"},
        {&S::ReloadTables, {}, "LoadChordAndGridTable"},
        {&S::EditExportedFormatting, {}, "EditExportedFormatting"},
        {&S::ExportText, {}, "ExportText"},
        {[](M& m) { SetProgramLanguage(&m, "en"); }, {}, "SwitchLanguageEN"},
        {[](M& m) { SetProgramLanguage(&m, "de"); }, {}, "SwitchLanguageDE"},
        {[](M& m) { SetProgramLanguage(&m, "da"); }, {}, "SwitchLanguageDK"},
        {[](M& m) { SetProgramLanguage(&m, "nl"); }, {}, "SwitchLanguageNL"},
        {[](M& m) { SetProgramLanguage(&m, "sv"); }, {}, "SwitchLanguageSV"},
        {[](M& m) { SetProgramLanguage(&m, "fr"); }, {}, "SwitchLanguageFR"},
        {[](M& m) { SetProgramLanguage(&m, "cz"); }, {}, "SwitchLanguageCZ"},
        {[](M& m) { SwapLanguages(&m, "cz", "de"); }, {}, "SwapLanguagesCZDE"},
        {&S::SwapRecent, {}, "SwapRecentLanguages"},
        {&S::ValueSetX, &S::NeedsPiece, "SLValueSetX"},
        {&S::ValueSet, &S::NeedsPiece, "SLValueSet"},
        {&S::DivideX, &S::NeedsPiece, "SLDivideX"},
        {&S::AppendTiedCopy, &S::NeedsPiece, "SLAppendTiedCopy"},
        {&S::FilterValue, &S::NeedsPiece, "SLFilterValue"},
        {[](M&) { Piece::s_selectionMode = 0; }, {}, "SetSelmodeEvents"},
        {[](M&) { Piece::s_selectionMode = 1; }, {}, "SetSelmodeBars"},
        {&S::TogglePitch, &S::PitchState, "ToggleDisplayPitch"},
        {&S::ToggleLoop, &S::LoopState, "TogglePlayLoop"},
        {&S::ShowPlayOrder, &S::NeedsPiece, "ShowPlayOrder"},
        {&S::OpenDocumentFolder, {}, "OpenDocumentFolder"},
        {&S::BatchExit, {}, "BatchExit"},
        {[](M&) { OpenLogWin(); }, {}, "DumpParts"},
        {[](M& m) { OpenLogThen([&] { Trace("%s", m.GetDoc().DumpDistanceTablesText().c_str()); }); }, {},
         "DumpDistanceTable"},
        {[](M&) { OpenLogThen([] { TheChordTable().Dump(); }); }, {}, "DumpChordTable"},
        {[](M&) { OpenLogThen([] { TheGridTable().Dump(); }); }, {}, "DumpGridTable"},
        {[](M&) { OpenLogThen([] { TheTextFontManager().Dump(); }); }, {}, "DumpFontmanager"},
        {[](M& m) { OpenLogThen([&] { DocWalks::ReportStyleUse(m.GetDoc()); }); }, {}, "DumpTextStyleManager"},
        {[](M&) { OpenLogThen([] { TheMusicFontManager().DumpCharacters(); }); }, {}, "DumpMusicCharacters"},
        {[](M& m) { OpenLogThen([&] { m.GetDoc().DumpMusicMetric(); }); }, {}, "DumpMusicMetric"},
        {&TestXml, {}, "TestXML"},
        {&EditMidiAsText, {}, "EditMidiAsText"},
        {[](M&) { throw std::runtime_error("testexception"); }, {}, "ProduceException"},
        {&ScreenShot, {}, "ScreenShot"},
        {&RunSettingsScript, {}, "RunScript"},
        {{}, {}, nullptr},
    };
    return table;
}
