// MainCommandPool.h: the program's document commands: loading, new documents,
// saving with backups and archive copies, the exports and the batch commands,
// run by name on the one document of the program.
//
// Every file written goes through SafeFileWriter: a temporary file beside the
// target, the backups, then one rename; a failed write leaves the old file and
// its backups as they were. A command that fails tells the user and remembers
// the failure, so that a batch run can end with a failure exit code.
#pragma once

#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandRef.h"
#include "files/FileLoadInfo.h"
#include "files/oxel/document/DocWriter.h"
#include "interchange/print/PrintSettings.h"
#include "mainwindow/WebSiteExport.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Doc;
class ProgramWindow;
class SafeFileWriter;
struct PartDefinition;
struct PartExtractionSettings;
struct CommandLineOptions;

// A unique title among `used`: while the set holds the name's title, the title's
// number tag grows ("Adagio" -> "Adagio_2", "Adagio_2" -> "Adagio_3"). The final
// title joins the set; the name keeps its extension.
void MakeUniqueName(std::string& fileName, std::set<std::string>& used);

// The archive copy's name: the path with " (NNN YYYY-MM-DD HH-MM)" before its extension.
std::string ArchiveCopyPath(const std::string& path, int counter, int year, int month, int day, int hour,
                            int minute);

// The file name of one piece in a single-piece export: the title without the
// characters a file name cannot hold, else the start of the lyrics, else
// "Piece.oxel"; ".oxel" added when missing.
std::string SinglePieceFileName(const Doc& doc, int pieceIndex);

// The import source of `doc` in the user's XML editor at the place of one of its
// notes (the clickable "EditImportFile(start,length)" of an imported note).
void EditImportFileAt(const Doc& doc, long start, long length);

// The two fixed Oxel option records of the batch commands.
OxelExportOptions WholeDocumentOxelOptions();
OxelExportOptions IncipitOxelOptions();

struct GraphicExportSettings;

class MainCommandPool
{
public:
    MainCommandPool(Doc& doc, const CommandLineOptions& options);
    ~MainCommandPool();
    MainCommandPool(const MainCommandPool&) = delete;
    MainCommandPool& operator=(const MainCommandPool&) = delete;

    Doc& GetDoc() { return _doc; }
    const CommandLineOptions& Options() const { return _options; }
    void SetWindow(ProgramWindow* window) { _window = window; }
    ProgramWindow* Window() const { return _window; }

    // -- commands by name
    // Runs the named command; an unknown name shows "Command-Error:\nKommando
    // '%s' unbekannt!" and returns false. An exception other than
    // ovExitException is reported and counted as a failure (in batch mode it
    // goes to the error log; no dialog opens).
    bool ExecuteCommand(const std::string& name);
    // Runs a table command found already (a menu item's or a key's); a
    // failure is reported as ExecuteCommand reports it.
    bool ExecuteCommandRef(CommandRef ref);
    // Whether a command of that name exists.
    static bool HasCommand(const std::string& name);

    // -- failures of the commands (for batch runs)
    bool HasFailed() const { return !_failures.empty(); }
    const std::vector<std::string>& Failures() const { return _failures; }
    void ClearFailures() { _failures.clear(); }

    // -- loading
    // The load sequence. True when the document was loaded; on failure the
    // open document stays as it was, and the error is shown (in batch mode it
    // is passed on as std::runtime_error instead).
    bool LoadDocument(const FileLoadInfo& info);
    bool LoadDocumentByPath(const std::string& path);
    // An undoable append of one file ("Append file").
    bool AppendFileUndoable(const std::string& path);
    // The save question; true: go on. Never asks for an unmodified document.
    bool AskSaveChanges(bool shutdown);
    // 0 empty, 1 one default piece (or the standard document of the template folder).
    void NewDocument(int kind);
    // The default template of the favourites, or NewDocument(1).
    void NewDocumentEx();
    // The favourites' template whose title is "defaultDoc" (0 when none
    // matches), -1 when there are none.
    int FindDefaultTemplateIndex() const;
    std::vector<std::string> TemplatePaths() const;

    // -- saving
    // Writes the native file (extension ".tvn"); with keepPath false the
    // document takes the path as its own. True when written.
    bool SaveNative(const std::string& path, bool keepPath);
    // True when the file may be written: asks when "confirmOverwrite" is on and it exists.
    bool ConfirmOverwrite(const std::string& path);
    // "File_Save" (autosave false) and the automatic save (true). True when written.
    bool SaveDocument(bool autosave);
    // "File_Save_As" and "File_Save_As_Template"; false when cancelled or failed.
    bool SaveAs(bool asTemplate);
    // "File_Save_Archive": the archive copy, then the document itself.
    bool SaveArchive();
    // "EmergencyExit": tries "File_Save" and says whether it worked; the
    // caller ends the program.
    bool EmergencySaveAndReport();

    // -- exports
    bool WriteOxel(const std::string& path, const OxelExportOptions& options, bool keepExtension);
    // Every piece into its own Oxel file in "<title> - single pieces/"; the
    // paths written, in piece order.
    std::vector<std::string> ExportPiecesToSingleFiles(const OxelExportOptions& options);
    bool ExportMusicXML(const std::string& path);
    // The active piece as a MIDI file in the format of the settings.
    bool ExportMidi(const std::string& path);
    // False (after saying so) when the document has never been saved.
    bool RequireSavedDocument();

    // -- commands with the open and save dialogs
    // "File_Load": the save question, then one file, or several: the last one
    // named replaces the document and the others are appended, last to first.
    void LoadWithDialog();
    // "File_Append": the chosen files appended (one as an undoable step).
    void AppendWithDialog();
    // "File_Reload": saved to its own path and read again.
    void Reload();
    // "File_Export_XML": the save dialog, then ExportMusicXML; the extension
    // becomes ".mxl" or ".xml" unless one of them was typed.
    void ExportMusicXMLWithDialog();
    // "File_Export_MIDI": the format dialog, the save dialog, then ExportMidi.
    void ExportMidiWithDialog();
    // The save dialog of an Oxel export (or every piece into its own file).
    void ExportOxelWithDialog(const OxelExportOptions& options);

    // -- text-style collections (".tss" files in the styles folder)
    // Merges the collection into the document's styles as one undo step;
    // 0, or the file's error number with nothing changed.
    int LoadTextStyleCollection(const std::string& path);
    // Entry `index` of the styles folder's collections; beyond the list
    // std::out_of_range, which the command execution reports.
    void LoadTextStyleCollectionByIndex(int index);
    // The document's style slots as a collection file, through the safe writer.
    bool SaveTextStyleCollection(const std::string& path);
    // The collections of the styles folder by name: titles and paths.
    static std::vector<std::pair<std::string, std::string>> TextStyleCollectionList();

    // -- batch commands
    void BatchSaveTavrin();
    void BatchExportOxel();
    void BatchExportIncipit();
    void BatchExportMidi();
    void BatchSnapPages();
    void BatchSnapRects();
    // Prints with the stored settings and no dialog (PrintCommands.cpp).
    void DoPrintDocument();
    // "File_Print": the print dialog on the kept settings, then the print.
    void PrintDocument();
    // Prints the selected sheets of the print settings as their plan stands;
    // false (after saying why) when nothing or not everything was printed.
    bool PrintSelectedPages();
    PrintSettings& GetPrintSettings() { return _printSettings; }

    // The caption changed: the window shows it.
    void UpdateTitle();
    // -- the numbered list commands and the neighbours in the folder
    void LoadRecentByIndex(int index);     // beyond the list: std::out_of_range
    void LoadFavoriteByIndex(int index);   // beyond the list: nothing
    void LoadTemplateByIndex(int index);
    void LoadTutorialByIndex(int index);
    // The tutorials of the current language (titles without their language
    // prefix) and the examples: titles and paths, in the order of the menus.
    static std::vector<std::pair<std::string, std::string>> TutorialList();
    static std::vector<std::pair<std::string, std::string>> ExampleList();
    void LoadExampleByIndex(int index);
    // The next (+1) or previous (-1) loadable document of the document's folder, by name.
    void LoadNeighbourDocument(int step);
    // The loadable documents of a folder (full paths, by name): what the
    // neighbour commands step through and the toolbar's drop-down lists.
    static std::vector<std::string> ListFolderDocuments(const std::string& folder);
    // "File_Import_..." and "File_ImportAppend_...": the open dialog for one
    // file type (1 Oxel, 2 MIDI, 3 MusicXML, 4 QMB, 8 capella, 9 GuitarPro,
    // 10 capella XML), then the load or an undoable append.
    // True when a file was chosen.
    bool ImportByType(int type, bool append);
    // "File_LoadTemplate": a template chosen in the template folder, loaded as a template.
    void LoadTemplateWithDialog();
    // "AppendDefaultPiece" and "AppendPiece_from_Template": one undo step "Add new piece".
    void AppendDefaultPiece();
    void AppendPieceFromTemplate();
    // "File_Import_RecentType": the import of the last imported type, which then follows the file.
    void ImportRecentType();
    // "Program_Open_Welcome".
    void OpenWelcomeDocument();
    // "ImportImageForOMR": a scanned page chosen, placed as the document's
    // picture, then handed to the recognition.
    void ImportImageForRecognition();
    // "ReImportMidi": the document written as a MIDI file and read back as a further piece.
    void ReImportMidi();
    // "ShowRecentErrorMessage": the newest problem message, or all of them
    // (with Shift) in a report; the lines shown.
    static std::vector<std::string> ProblemReportLines(bool all);
    void ShowRecentErrorMessage();
    // "File_Print_SystemDialog": the system's print dialog, one page per sheet.
    void PrintWithSystemDialog();
    // The self-checks: 1 the Oxel text written beside the document, 2 written
    // and read back, 3 an Oxel cycle compared, 4 a native cycle compared.
    // Nothing is read after a failed write; the open document keeps its name.
    void SelfCheckOxel(int kind);
    // Empty when the two text files are equal, else where they first differ.
    static std::string CompareTextFiles(const std::string& first, const std::string& second);

    // -- part extraction
    // The part-extraction dialog: edits the document's part set and layout,
    // false when cancelled. Until the dialog exists none is installed and the
    // parts the document holds are extracted.
    using PartExtractionDialog = std::function<bool(Doc&, PartDefinition&, PartExtractionSettings&)>;
    static void SetPartExtractionDialog(PartExtractionDialog dialog);
    // "DoPartExtraction": the paths of the files written.
    std::vector<std::string> DoPartExtraction();
    // The file of one part: "<score title>-<part name>" (characters a file
    // name cannot hold become "_"), in the subfolder when the set asks for one.
    static std::string PartFilePath(const std::string& score, const std::string& partName, const PartDefinition& set);

    // -- the program's dialogs (ProgramDialogCommands.cpp)
    // "Dlg_Options" and "Dlg_Path": the program options and the load folders.
    void ProgramOptions();
    void LoadFolders();
    // "SnapPages": the pages of a saved document as picture files, chosen in
    // the graphic export dialog, then the list of files written; the main
    // window installs the page painter, which returns one line per file
    // ("ERROR: " and the path for a file it could not write).
    void SnapPages();
    using PageImageExporter = std::function<std::vector<std::string>(const GraphicExportSettings& settings)>;
    static void SetPageImageExporter(PageImageExporter exporter);
    // "File_Export_OXEL": the part of the document chosen in the Oxel export
    // dialog, then written (all pieces in single files, or one file).
    void ExportOxelWithChoice();
    // (HtmlExportCommand.cpp) "Dlg_HTML" edits the web-site export's
    // settings (one undo step when the document's settings changed);
    // "File_Export_HTML" starts with every page chosen, needs a saved
    // document, and after OK writes the site and does what the dialog's
    // switches ask. The pages are drawn by the writer the main window
    // installs (its score window), else without a window.
    void HtmlExport(bool exportAfterwards);
    static void SetWebSitePictureWriter(WebSitePictureWriter writer);
    // (ListDialogCommands.cpp) "Dlg_TextTools": the document's texts listed,
    // shown in the score, restyled or deleted, as one undo step. The main
    // window installs how a bar of a staff is scrolled into view.
    void TextList();
    using BarShower = std::function<void(int bar, int staff)>;
    static void SetBarShower(BarShower shower);
    // "Dlg_Debug": the debug switches.
    void DebugOptions();
    // "Dlg_TestOptions": the tester options; a changed music font is stored
    // in the document, which is rebuilt with it.
    void TesterOptions();

    // "ListFiles": the batch over a folder tree of documents (FolderBatch).
    void ListFiles();
    // "Program_Exit": the save question; when it allows, the main window ends its loop.
    void ExitProgram();

    // The exit code a command asked for when it ended the program (-2: none).
    int RequestedExitCode() const { return _exitCode; }
    void RequestExitCode(int code) { _exitCode = code; }

private:
    // After the document changed under piece view: the pieces go onto pages
    // and the active one is shown in piece view again.
    void RefreshPieceView();
    static const CommandItem<MainCommandPool> kCommands[];
    static const std::vector<CommandItem<MainCommandPool>>& ListCommands();
    static const char* ListCommandText(int id);
    // The loading commands of LoadCommands.cpp, added to the list table.
    static void AddLoadCommands(std::vector<CommandItem<MainCommandPool>>& items);
    // The commands that open the dialogs of notation, pieces and the document.
    static const std::vector<CommandItem<MainCommandPool>>& NotationDialogCommands();
    // The commands of the formatting and document-structure dialogs (FormattingDialogCommands.cpp).
    static const std::vector<CommandItem<MainCommandPool>>& FormattingDialogCommands();
    // The commands of the MIDI devices, import and playback settings (ProgramMidi.cpp).
    static const std::vector<CommandItem<MainCommandPool>>& MidiCommands();
    // The commands that open the dialogs of text styles, frame styles,
    // quick texts and favourites.
    static const std::vector<CommandItem<MainCommandPool>>& TextDialogCommands();
    // The commands of the small notation choosers and settings dialogs
    // (NotationChooserCommands.cpp).
    static const std::vector<CommandItem<MainCommandPool>>& NotationChooserCommands();
    static std::string FormatBoundedLine(int line, const std::string& a, const std::string& b);
    void LoadFromList(const std::string& path, bool asTemplate);
    void Fail(const std::string& text);
    // Runs a command; what it throws (but the program's end) is reported and counted.
    void RunReported(const std::function<void()>& run);
    bool ReportSaveError(const std::string& reason);
    void AddRecent(const std::string& path);
    void LockFormatIfAsked();
    bool LoadWithoutReport(const FileLoadInfo& info);
    // The overwrite question and the writer's preparation; false when the export stops.
    bool PrepareExport(const std::string& path, SafeFileWriter& writer);

    Doc& _doc;
    const CommandLineOptions& _options;
    ProgramWindow* _window = nullptr;
    std::unique_ptr<CommandManager<MainCommandPool>> _table;
    std::unique_ptr<CommandManager<MainCommandPool>> _listTable;
    std::unique_ptr<CommandManager<MainCommandPool>> _notationDialogTable;
    std::unique_ptr<CommandManager<MainCommandPool>> _formattingDialogTable;
    std::unique_ptr<CommandManager<MainCommandPool>> _midiTable;
    std::unique_ptr<CommandManager<MainCommandPool>> _textDialogTable;
    std::unique_ptr<CommandManager<MainCommandPool>> _notationChooserTable;
    std::vector<std::string> _failures;
    PrintSettings _printSettings;   // kept between prints for the whole run
    bool _saving = false;
    int _exitCode = -2;
};
