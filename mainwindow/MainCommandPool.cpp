// MainCommandPool.cpp: loading, saving, exporting and the batch commands of the program.
#include "mainwindow/MainCommandPool.h"

#include "diagnostics/SelfTest.h"
#include "mainwindow/ExternalEditors.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/Process.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManagerList.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/AutoRestore.h"
#include "core/app/ExitException.h"
#include "core/app/Output.h"
#include "core/diag/StopWatch.h"
#include "core/diag/Trace.h"
#include "core/app/DebugSwitches.h"
#include "core/files/DirListing.h"
#include "core/files/FileDialog.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/RecentFiles.h"
#include "core/files/SafeFileWriter.h"
#include "core/lua/CLua.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/MidiExportDialog.h"
#include "document/Doc.h"
#include "commands/selection/LyricsCommands.h"
#include "document/DocCommandMethods.h"
#include "document/Piece.h"
#include "document/DocVisitors.h"
#include "layout/shapes/SnapCollector.h"
#include "text/TextStyleManager.h"
#include "files/FileTypes.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSave.h"
#include "files/native/ZipContainer.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "mainwindow/CommandLine.h"
#include "midi/piece/PieceMidiExport.h"
#include "mainwindow/FolderBatch.h"
#include "platform/UiServices.h"
#include "mainwindow/ProgramWindow.h"
#include "mainwindow/SettingSwitch.h"
#include "platform/FileOps.h"

extern "C" {
#include <lua.h>
}

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

std::string FileNameOf(const std::string& path)
{
    return GetFileNameFromPath(path);
}

const char* kIncreaseNameTag =
    "function increasenametag(a) if a:match('_%d+$') then \tlocal n = tonumber(a:match('%d+$')) \tn = n+1 \ta = "
    "a:gsub('%d+$',tostring(n)) else \ta = a..'_2' end return a end";

// The title with its number tag increased, by the embedded rule; unchanged
// (and traced) when the rule fails.
std::string IncreaseNameTag(const std::string& title)
{
    LuaStatePtr L = CLua::NewState(CLua::kLevelConfig);
    if (!L)
        return title;
    const CommentedInt loaded = CLua::DoString(L, kIncreaseNameTag);
    if (loaded.code != 0 || !L) {
        Trace("error %s\n", loaded.comment.c_str());
        return title;
    }
    std::string result;
    if (CLua::CallFunction(L.get(), "increasenametag", "s>S", title.c_str(), &result) != 0) {
        Trace("error %s\n", lua_tostring(L.get(), -1) ? lua_tostring(L.get(), -1) : "");
        return title;
    }
    return result;
}

// The document's state that a load may change besides its content.
struct DocNames
{
    std::string path, name, source;
    bool modified = false;

    explicit DocNames(const Doc& doc)
        : path(doc._path), name(doc._name), source(doc._sourcePath), modified(doc._modified)
    {
    }
    void Restore(Doc& doc) const
    {
        doc._path = path;
        doc._name = name;
        doc._sourcePath = source;
        doc._modified = modified;
    }
};

// The filter description of text-style collections.
const char* TextStyleCollectionFilterText()
{
    return _7_("Textstyle-collection", "Textstilsammlung", "", "", "", "", "");
}

bool IsBatch(const CommandLineOptions& options)
{
    return options.batchMode;
}

// The name a native save writes for `name`: another document type's
// extension ("song.mxl", "t2.oxel") gives way to ".tvn"; a name without one,
// or with a dot of its own ("Sonata No. 5"), gets ".tvn" added.
std::string NativeSaveName(const std::string& name)
{
    const std::string extension = GetExtensionFromPath(name);
    if (NCEqual(extension, ".tvn"))
        return name;
    if (!extension.empty() && TheFileTypes().IsLoadable(name))
        return ChangeExtension(name, ".tvn");
    return name + ".tvn";
}

} // namespace

void MakeUniqueName(std::string& fileName, std::set<std::string>& used)
{
    const size_t dot = ExtensionStart(fileName);
    std::string title = fileName.substr(0, dot);
    const std::string extension = fileName.substr(dot);
    while (used.count(title) != 0) {
        const std::string next = IncreaseNameTag(title);
        if (next == title)
            break;   // the rule failed: keep the name rather than loop
        title = next;
    }
    used.insert(title);
    fileName = title + extension;
}

std::string ArchiveCopyPath(const std::string& path, int counter, int year, int month, int day, int hour,
                            int minute)
{
    char tag[64];
    std::snprintf(tag, sizeof tag, " (%03d %04d-%02d-%02d %02d-%02d)", counter, year, month, day, hour, minute);
    return WithTextBeforeExtension(path, tag);
}

std::string SinglePieceFileName(const Doc& doc, int pieceIndex)
{
    const Piece& piece = *doc.GetPiece(pieceIndex);
    std::string name = piece.GetTitleText();
    RemoveInvalidFileNameChars(name);
    Trim(name);
    if (name.empty()) {
        std::string words = GetLyricsText(piece, 0);
        RemoveInvalidFileNameChars(words);
        Trim(words);
        if (words.size() > 40)
            words.resize(40);
        Trim(words);
        name = words;
    }
    if (name.empty())
        name = "Piece.oxel";
    if (Upper(GetExtensionFromPath(name)) != ".OXEL")
        name += ".oxel";
    return name;
}

OxelExportOptions WholeDocumentOxelOptions()
{
    return OxelExportOptions();
}

OxelExportOptions IncipitOxelOptions()
{
    OxelExportOptions options;
    options.value = 5;
    options.incipitsOnly = true;
    return options;
}

// -- the document's source files in the user's editors

// An imported document's source or its converted Oxel text, opened in the
// editor "editors.lua" names for it (each path one argument of the program).
static void EditSourceFile(const std::string& path)
{
    if (path.empty() || !FileExist(path))
        return;
    const int type = TheFileTypes().GetTypeFromExtension(Upper(GetExtensionFromPath(path)));
    if (type == kFileTypeMusicXML)
        StartXmlEditor(path);
    else if (type == kFileTypeMxl)
        ShowMxlAsXml(path);
    else if (type == kFileTypeOxel)
        OpenInTextEditor(path);
    else if (type == kFileTypeCapella && !OpenWithDesktop(path))
        // The file is there: the desktop has no program for it.
        ShowErrorF(_7_("Error %d occurred when opening the File\n%s!", "Fehler %d beim Aufruf der Datei\n%s!", "", "", "",
                       "", ""),
                   31, path.c_str());
}

void EditImportFileAt(const Doc& doc, long start, long length)
{
    const std::string path = doc.GetImportSourcePath();
    if (path.empty() || !FileExist(path))
        return;
    // Only a plain score file has the offsets the note was read at.
    if (TheFileTypes().GetTypeFromExtension(Upper(GetExtensionFromPath(path))) == kFileTypeMusicXML)
        StartXmlEditor(path, start, start + length);
    else
        EditSourceFile(path);
}

// -- the command table

const CommandItem<MainCommandPool> MainCommandPool::kCommands[] = {
    {[](MainCommandPool& p) { p.NewDocument(0); }, {}, "File_NewEmpty"},
    {[](MainCommandPool& p) { p.NewDocument(1); }, {}, "File_New"},
    {[](MainCommandPool& p) { p.NewDocumentEx(); }, {}, "File_NewEx"},
    {[](MainCommandPool& p) { p.SaveDocument(false); }, {}, "File_Save"},
    {[](MainCommandPool& p) { p.SaveAs(false); }, {}, "File_Save_As"},
    {[](MainCommandPool& p) { p.SaveAs(true); }, {}, "File_Save_As_Template"},
    {[](MainCommandPool& p) { p.SaveArchive(); }, {}, "File_Save_Archive"},
    {[](MainCommandPool& p) {
         const std::vector<std::string> written = p.ExportPiecesToSingleFiles(OxelExportOptions());
         (void)written;
     },
     {}, "File_Export_Pieces_OXEL"},
    {[](MainCommandPool& p) { p.LoadWithDialog(); }, {}, "File_Load"},
    {[](MainCommandPool& p) { p.AppendWithDialog(); }, {}, "File_Append"},
    {[](MainCommandPool& p) { p.Reload(); }, {}, "File_Reload"},
    {[](MainCommandPool& p) { p.ExportMusicXMLWithDialog(); }, {}, "File_Export_XML"},
    {[](MainCommandPool& p) { p.ExportMidiWithDialog(); }, {}, "File_Export_MIDI"},
    {[](MainCommandPool& p) {
         OxelExportOptions options;
         options.stripDocumentSettings = true;
         options.activePieceOnly = true;
         p.ExportOxelWithDialog(options);
     },
     {}, "File_Export_Piece_OXEL"},
    {[](MainCommandPool& p) {
         if (p.RequireSavedDocument())
             p.ExportOxelWithChoice();
     },
     {}, "File_Export_OXEL"},
    {[](MainCommandPool& p) {
         CreateFolderPath(ovGetApp()->GetStylesFolder());
         FileDialog dialog;
         dialog._title = _7_("Select style-file", "Stil-Datei ausw\xE4hlen", "", "", "", "", "");
         dialog._folder = ovGetApp()->GetStylesFolder();
         dialog.AddFilter(TextStyleCollectionFilterText(), "*.tss");
         if (!dialog.Run())
             return;
         if (const int result = p.LoadTextStyleCollection(dialog._path); result != 0)
             ShowMessageF(_7_("Error %d while loading textstyles", "Fehler %d beim Laden der Textstile", "", "", "", "",
                              ""),
                          result);
     },
     {}, "LoadStyleSlotManager"},
    {[](MainCommandPool& p) {
         CreateFolderPath(ovGetApp()->GetStylesFolder());
         FileDialog dialog;
         dialog._save = true;
         dialog._title = _7_("Select style-file for saving", "Stil-Datei zum Speichern ausw\xE4hlen", "", "", "", "", "");
         dialog._folder = ovGetApp()->GetStylesFolder();
         dialog._defaultExtension = "tss";
         dialog.AddFilter(TextStyleCollectionFilterText(), "*.tss");
         if (!dialog.Run())
             return;
         std::string path = dialog._path;
         ReplaceExtension(path, ".tss");
         p.SaveTextStyleCollection(path);
     },
     {}, "SaveStyleSlotManager"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(0); }, {}, "LoadUStyle0"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(1); }, {}, "LoadUStyle1"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(2); }, {}, "LoadUStyle2"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(3); }, {}, "LoadUStyle3"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(4); }, {}, "LoadUStyle4"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(5); }, {}, "LoadUStyle5"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(6); }, {}, "LoadUStyle6"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(7); }, {}, "LoadUStyle7"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(8); }, {}, "LoadUStyle8"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(9); }, {}, "LoadUStyle9"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(10); }, {}, "LoadUStyle10"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(11); }, {}, "LoadUStyle11"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(12); }, {}, "LoadUStyle12"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(13); }, {}, "LoadUStyle13"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(14); }, {}, "LoadUStyle14"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(15); }, {}, "LoadUStyle15"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(16); }, {}, "LoadUStyle16"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(17); }, {}, "LoadUStyle17"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(18); }, {}, "LoadUStyle18"},
    {[](MainCommandPool& p) { p.LoadTextStyleCollectionByIndex(19); }, {}, "LoadUStyle19"},
    {[](MainCommandPool& p) { p.BatchSaveTavrin(); }, {}, "Batch_Save_Tavrin"},
    {[](MainCommandPool& p) { p.BatchExportOxel(); }, {}, "Batch_Export_OXEL"},
    {[](MainCommandPool& p) { p.BatchExportIncipit(); }, {}, "Batch_Export_Incipit"},
    {[](MainCommandPool& p) { p.BatchExportMidi(); }, {}, "Batch_Export_MIDI"},
    {[](MainCommandPool& p) { p.BatchSnapPages(); }, {}, "BatchSnapPages"},
    {[](MainCommandPool& p) { p.BatchSnapRects(); }, {}, "BatchSnapRects"},
    {[](MainCommandPool& p) { p.DoPrintDocument(); }, {}, "DoPrintDocument"},
    {[](MainCommandPool& p) {
         // Ctrl and Shift together choose the other way of printing.
         const bool invert = TheUi().IsCtrlDown() && TheUi().IsShiftDown();
         if (AppSettings::_printUsingSystemDialog != invert)
             p.PrintWithSystemDialog();
         else
             p.PrintDocument();
     },
     {}, "File_Print"},
    {[](MainCommandPool&) {
         DlgAbout about;
         about.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
     },
     {}, "Program_About"},
    {[](MainCommandPool& p) {
         // Ends the program at once, with a failure code: it runs after an error was trapped.
         p.EmergencySaveAndReport();
         p._exitCode = 1;
         throw ovExitException();
     },
     {}, "EmergencyExit"},
    {[](MainCommandPool& p) { p.ExitProgram(); }, {}, "Program_Exit"},
    {[](MainCommandPool& p) { p.ListFiles(); }, {}, "ListFiles"},
    {[](MainCommandPool& p) { p.ProgramOptions(); }, {}, "Dlg_Options"},
    {[](MainCommandPool& p) { p.SnapPages(); }, {}, "SnapPages"},
    {[](MainCommandPool& p) { p.HtmlExport(false); }, {}, "Dlg_HTML"},
    {[](MainCommandPool& p) { p.HtmlExport(true); }, {}, "File_Export_HTML"},
    {[](MainCommandPool& p) { EditSourceFile(p.GetDoc().GetImportSourcePath()); }, {}, "EditImportFile"},
    {[](MainCommandPool& p) { EditSourceFile(p.GetDoc()._sourcePath); }, {}, "EditIntermediateFile"},
    // The program's own unit tests, with the report CTest shows.
    {[](MainCommandPool&) { ShowMessageStr(RunSelfTestsReport()); }, {}, "RunSelfTests"},
    // The update check (off until an address is set): a second start while one runs is refused.
    {[](MainCommandPool&) { StartUpdateCheck(false, TheUi().IsShiftDown()); }, {}, "Program_CheckUpdate"},
    {[](MainCommandPool&) { StartUpdateCheck(true, TheUi().IsShiftDown()); }, {}, "Program_CheckUpdateBeta"},
    {[](MainCommandPool& p) { FinishUpdateCheck(p); }, {}, "FinishUpdateCheck"},
    {[](MainCommandPool&) { HandleAutomaticUpdateResult(); }, {}, "DoOfferUpdate"},
    {[](MainCommandPool&) { ShowMessageStr(TheUpdateStatus()._errorText); }, {}, "ReportUpdateError"},
    {[](MainCommandPool& p) { p.LoadFolders(); }, {}, "Dlg_Path"},
    {[](MainCommandPool& p) { p.DebugOptions(); }, {}, "Dlg_Debug"},
    {[](MainCommandPool& p) { p.TesterOptions(); }, {}, "Dlg_TestOptions"},
    {[](MainCommandPool& p) { p.DoPartExtraction(); }, {}, "DoPartExtraction"},
    {{}, {}, nullptr},
};

MainCommandPool::MainCommandPool(Doc& doc, const CommandLineOptions& options) : _doc(doc), _options(options)
{
    _table = std::make_unique<CommandManager<MainCommandPool>>(this, kCommands, nullptr);
    CommandManagerList::Get().Add(_table.get());
    _listTable = std::make_unique<CommandManager<MainCommandPool>>(this, ListCommands().data(), &ListCommandText);
    CommandManagerList::Get().Add(_listTable.get());
    _notationDialogTable =
        std::make_unique<CommandManager<MainCommandPool>>(this, NotationDialogCommands().data(), nullptr);
    CommandManagerList::Get().Add(_notationDialogTable.get());
    _formattingDialogTable =
        std::make_unique<CommandManager<MainCommandPool>>(this, FormattingDialogCommands().data(), nullptr);
    CommandManagerList::Get().Add(_formattingDialogTable.get());
    _midiTable = std::make_unique<CommandManager<MainCommandPool>>(this, MidiCommands().data(), nullptr);
    CommandManagerList::Get().Add(_midiTable.get());
    _textDialogTable = std::make_unique<CommandManager<MainCommandPool>>(this, TextDialogCommands().data(), nullptr);
    CommandManagerList::Get().Add(_textDialogTable.get());
    _notationChooserTable =
        std::make_unique<CommandManager<MainCommandPool>>(this, NotationChooserCommands().data(), nullptr);
    CommandManagerList::Get().Add(_notationChooserTable.get());
}

MainCommandPool::~MainCommandPool()
{
    // The document closes with the pool: its steps must not outlive it.
    TheUndoManager().Clear();
    CommandManagerList::Get().Remove(_notationChooserTable.get());
    CommandManagerList::Get().Remove(_midiTable.get());
    CommandManagerList::Get().Remove(_textDialogTable.get());
    CommandManagerList::Get().Remove(_formattingDialogTable.get());
    CommandManagerList::Get().Remove(_notationDialogTable.get());
    CommandManagerList::Get().Remove(_listTable.get());
    CommandManagerList::Get().Remove(_table.get());
}

bool MainCommandPool::HasCommand(const std::string& name)
{
    for (int i = 0; kCommands[i]._exec; ++i)
        if (Upper(name) == Upper(kCommands[i]._name))
            return true;
    return false;
}

void MainCommandPool::Fail(const std::string& text)
{
    _failures.push_back(text);
}

bool MainCommandPool::ExecuteCommand(const std::string& name)
{
    // The document's command pool first: its commands are undoable steps.
    DocFlexCommmander& flex = DocFlexCommmander::Get();
    if (flex.FindCommand(name.c_str()) != DocFlexCommmander::kNoKey) {
        bool ran = true;
        RunReported([&] { ran = flex.ExecuteByName(name.c_str(), &_doc); });
        return ran;
    }
    CommandManagerList& list = CommandManagerList::Get();
    const CommandRef ref = list.Find(name);
    if (ref.IsNone()) {
        ShowErrorF("Command-Error:\nKommando '%s' unbekannt!", name.c_str());
        Fail("Command-Error: Kommando '" + name + "' unbekannt!");
        return false;
    }
    return ExecuteCommandRef(ref);
}

bool MainCommandPool::ExecuteCommandRef(CommandRef ref)
{
    RunReported([ref] { CommandManagerList::Get().Execute(ref); });
    return true;
}

void MainCommandPool::RunReported(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ovExitException&) {
        throw;
    } catch (const std::exception& e) {
        // No crash dialog here: it would block a batch run, and the program
        // has no main window to show it over. The failure is reported and
        // counted, so a batch run ends with a failure exit code.
        const std::string text = std::string("RuntimeError:") + e.what();
        Fail(text);
        if (IsBatch(_options))
            WriteLog("%s\n", text.c_str());
        else
            ShowError(text.c_str());
    }
}

void MainCommandPool::ExitProgram()
{
    if (!AskSaveChanges(false))
        return;
    if (_window) {
        _window->SavePlacement();
        _window->EndMessageLoop();
    }
}

void MainCommandPool::UpdateTitle()
{
    if (_window)
        _window->UpdateTitle();
}

void MainCommandPool::AddRecent(const std::string& path)
{
    if (_options.noRecentFiles || path.empty())
        return;
    RecentFiles recent(RecentFiles::Kind::Recent);
    recent.AddRecent(path);
}

// -- loading

bool MainCommandPool::LoadWithoutReport(const FileLoadInfo& info)
{
    // The load is tried on the open document; if it fails, the document is put
    // back as it was, so a failed load or append never loses unsaved work.
    const DocNames names(_doc);
    const std::string before = WriteNativeBytes(_doc, true);
    const std::string folder = GetCurrentFolder();
    try {
        const std::string pathFolder = GetPathOnly(info._path);
        if (!pathFolder.empty())
            SetCurrentFolder(pathFolder);
        if (IsTraceLineOn()) {
            TraceLine("<<const bool isNewDocTemplate = fli._isTemplateDoc;");
            TraceLine(">>\n");
        }
        LoadByFileType(_doc, info);
    } catch (...) {
        SetCurrentFolder(folder);
        NativeReadOptions restore;
        restore.undo = true;
        try {
            ReadNativeBytes(_doc, before, restore);
        } catch (...) {
            // The snapshot was written by this program a moment ago; should it
            // not read back, the error of the load is still the one to report.
        }
        names.Restore(_doc);
        _doc.ValidateActivePiece();
        throw;
    }
    if (info._isTemplateDoc) {
        SetCurrentFolder(folder);
        _doc.SetUnnamed();
        _doc._created.SetNow(App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber());
        _doc._changed = _doc._created;
    }
    return true;
}

bool MainCommandPool::LoadDocument(const FileLoadInfo& info)
{
    bool loaded = false;
    // Piece view is left for the load (the pieces are read onto pages) and
    // shown again afterwards, as it is when the settings ask for it.
    bool pieceView = false;
    if (_window && !info._appendMode) {
        pieceView = _window->LeavePieceView();
        pieceView = pieceView || AppSettings::_startinRollView;
    }
    try {
        loaded = LoadWithoutReport(info);
    } catch (const ovExitException&) {
        throw;
    } catch (const LoadCancelled&) {
        // Cancelled, or the reader told the user itself: the document is as it was.
    } catch (const std::exception& e) {
        if (IsBatch(_options))
            throw;
        Fail(e.what());
        const std::string text = std::string(e.what()) == "failed" ? std::string() : e.what();
        if (!text.empty())
            ErrorBox(text.c_str());
    } catch (const char* text) {
        Fail(text ? text : "");
        if (text && std::string(text) != "failed")
            ErrorBox(FormatBounded(4096, _7_("ERROR loading file:\n  %s", "Fehler beim Laden der Datei:\n  %s", "", "",
                                            "", "", ""),
                                   text)
                         .c_str());
    } catch (...) {
        if (IsBatch(_options))
            throw;
        Fail("Unknown error while loading");
        ErrorBox(_7_("Unknown error while loading", "Unbekannter Fehler beim Laden der Datei", "", "", "", "", ""));
    }
    if (loaded) {
        // A document opened in place of another starts its own history: the
        // old steps hold the old document's voices and pieces, which restored
        // into this one would overwrite its notes or fail to read.
        if (!info._appendMode)
            TheUndoManager().Clear();
        // Listed only once the file was read: a file that failed to load is
        // not one to offer again.
        if (!info._appendMode && !info._isTemplateDoc)
            AppSettings::_recentFile = info._path;
        if (!info._isTemplateDoc && !info._noRecentEntry)
            AddRecent(info._path);
        _doc.Reformat();
        _doc.RunDeferredCommands([this](const std::string& name) { ExecuteCommand(name); });
    }
    UpdateTitle();
    if (pieceView && _window && _doc.NumPieces() > 0)
        _window->EnterPieceView(true);
    return loaded;
}

bool MainCommandPool::LoadDocumentByPath(const std::string& path)
{
    return LoadDocument(FileLoadInfo(path));
}

bool MainCommandPool::AppendFileUndoable(const std::string& path)
{
    auto command = std::make_unique<DocWrapCommand>(&_doc, _7_("Append file", "Datei anh\xE4ngen", "", "", "", "", ""));
    FileLoadInfo info(path);
    info._appendMode = true;
    if (!LoadDocument(info))
        return false;   // the document is as it was: nothing to undo
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
    return true;
}

bool MainCommandPool::AskSaveChanges(bool shutdown)
{
    if (!_doc._modified)
        return true;
    const std::string name = _doc.GetFileName();
    const std::string question =
        shutdown ? FormatBounded(4096,
                                 "Der Computer soll heruntergefahren werden. Die letzten \xC4nderungen in der Datei\n\t%s\n"
                                 "sind noch nicht gespeichert. Sollen sie gespeichert werden?\n\n"
                                 "  [ja] - \xC4nderungen speichern und Computer herunterfahren\n"
                                 "  [nein] - \xC4nderungen NICHT speichern und Computer herunterfahren\n"
                                 "  [Abbruch] - Computer nicht herunterfahren",
                                 name.c_str())
                 : FormatBounded(4096, _7_("Save changes to %s?", "\xC4nderungen in %s speichern?", "", "", "", "", ""),
                                 name.c_str());
    const MessageAnswer answer = TheUi().ShowMessage(question, "Tavrin", MessageButtons::YesNoCancel,
                                                     MessageIcon::Question, MessageAnswer::Cancel);
    if (answer == MessageAnswer::Yes) {
        SaveDocument(false);
        return !_doc._modified;
    }
    if (answer == MessageAnswer::No) {
        RemoveAutoRestoreInfo();
        return true;
    }
    return false;
}

std::vector<std::string> MainCommandPool::TemplatePaths() const
{
    DirListing listing(ovGetApp()->GetFavoritesFolder(), "*.tvn", false);
    listing.SortByName();
    std::vector<std::string> paths;
    for (size_t i = 0; i < listing.GetCount(); ++i)
        paths.push_back(listing.GetFullPath(i));
    return paths;
}

int MainCommandPool::FindDefaultTemplateIndex() const
{
    const std::vector<std::string> paths = TemplatePaths();
    if (paths.empty())
        return -1;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!AppSettings::_defaultDoc.empty() && GetFileTitleFromPath(paths[i]) == AppSettings::_defaultDoc)
            return static_cast<int>(i);
    return 0;
}

void MainCommandPool::NewDocument(int kind)
{
    if (!AskSaveChanges(false))
        return;
    const bool pieceView = _window && _window->LeavePieceView();
    const auto showAgain = [&] {
        if (pieceView && _window && _doc.GetActivePiece())
            _window->EnterPieceView(false);
    };
    if (kind == 1) {
        const std::string folder = ovGetApp()->GetTemplateFolder();
        for (const char* name : {"standarddoc.oxel", "standarddoc.tvn"}) {
            const std::string path = folder + name;
            if (!FileExist(path))
                continue;
            FileLoadInfo info(path);
            info._noRecentEntry = true;
            if (LoadDocument(info)) {
                _doc.SetUnnamed();
                UpdateTitle();
                showAgain();
                return;
            }
            break;
        }
    }
    _doc.Reset();
    TheUndoManager().Clear();
    _doc.SetUnnamed();
    if (kind == 1)
        _doc.AddDefaultPiece("");
    _doc._modified = false;
    _doc.Reformat();
    UpdateTitle();
    showAgain();
}

void MainCommandPool::NewDocumentEx()
{
    const int index = FindDefaultTemplateIndex();
    if (index < 0) {
        NewDocument(1);
        return;
    }
    if (!AskSaveChanges(false))
        return;
    FileLoadInfo info(TemplatePaths().at(static_cast<size_t>(index)));
    info._isTemplateDoc = true;
    if (!LoadDocument(info))
        NewDocument(1);
}

// -- saving

bool MainCommandPool::ReportSaveError(const std::string& reason)
{
    const std::string text = SaveErrorText(reason);
    Fail(text);
    ShowMessageStr(text);
    return false;
}

bool MainCommandPool::ConfirmOverwrite(const std::string& path)
{
    // Nobody answers in a batch run: the key that asked for the file is the answer, and no
    // question box is put up that nobody can close.
    if (!AppSettings::_confirmOverwrite || !FileExist(path) || IsBatch(_options))
        return true;
    const std::string question = FormatBounded(
        4096, _7_("File %s already exists.\nOverwrite anyway?", "Datei %s existiert bereits.\n\xDC" "berschreiben?", "", "",
                  "", "", ""),
        path.c_str());
    return TheUi().ShowMessage(question, "Tavrin", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No)
           == MessageAnswer::Yes;
}

bool MainCommandPool::SaveNative(const std::string& givenPath, bool keepPath)
{
    std::string path = givenPath;
    ReplaceExtension(path, ".tvn");
    if (!ConfirmOverwrite(path))
        return false;
    // The file keeps the pieces' page layout: piece view is left for the write
    // and comes back where it was.
    struct PieceViewPause
    {
        ProgramWindow* window;
        bool paused;
        ~PieceViewPause()
        {
            if (paused)
                window->ResumePieceView();
        }
    } pause{_window, _window && _window->PausePieceView()};
    try {
        _doc.Reformat();
        RemoveAutoRestoreInfo();
        SaveNativeDocument(_doc, path, keepPath);
    } catch (const ovExitException&) {
        throw;
    } catch (const std::exception& e) {
        return ReportSaveError(e.what());
    }
    if (!keepPath) {
        _doc.SetPath(path);
        // Undo back to this state leaves the document unmodified; past it, modified.
        TheUndoManager().MarkSaved();
    }
    UpdateTitle();
    return true;
}

bool MainCommandPool::SaveDocument(bool autosave)
{
    if (_saving)
        return false;
    if (!_doc._modified && !AppSettings::_saveAlways)
        return false;
    _saving = true;
    struct Guard
    {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_saving};
    if (autosave) {
        const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
        const std::string folder = ovGetApp()->GetAutosaveFolder();
        CreateFolderPath(folder);
        const bool modified = _doc._modified;
        const bool written = SaveNative(ovGetApp()->GetAutosavePath(), true);
        _doc._modified = modified;
        if (written)
            WriteAutoRestoreInfo(ChangeExtension(_doc.GetPathOrName(), ".tvn"));
        return written;
    }
    if (_doc.IsUnnamed() || _doc._path.empty()) {
        if (!_doc.IsUnnamed() && !_doc._name.empty())
            _doc._path = ChangeExtension(_doc._name, ".tvn");   // an import: offer its name
        const bool wasImport = !_doc.IsUnnamed();
        const bool saved = SaveAs(false);
        if (!saved && wasImport && _doc._modified)
            _doc._path.clear();
        return saved;
    }
    if (_doc._newerVersionLoaded) {
        const MessageAnswer answer = TheUi().ShowMessage(
            _7_("This file has been created by a newer version\nof Tavrin. If you save it now, there might\n"
                "be data-loss. Proceed anyway?",
                "Diese Datei wurde mit einer neueren Version von Tavrin erzeugt.\nWenn sie jetzt \xFC"
                "berschrieben wird, k\xF6nnen u.U. Daten verlorengehen.\nWollen Sie trotzdem abspeichern?",
                "", "", "", "", ""),
            "Tavrin", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No);
        if (answer != MessageAnswer::Yes)
            return false;
    }
    bool written = false;
    {
        const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
        written = SaveNative(_doc._path, false);
    }
    if (!written)
        return false;   // no recent entry and no Oxel copy for a file that was not written
    if (RecentFiles::IsPendingEntry())
        AddRecent(_doc._path);
    if (AppSettings::_saveBothFormats)
        WriteOxel(_doc._path, OxelExportOptions(), false);
    return true;
}

bool MainCommandPool::SaveAs(bool asTemplate)
{
    FileDialog dialog;
    dialog._save = true;
    dialog._title = _7_("Save as...", "Datei speichern unter...", "", "", "", "", "");
    dialog._folder = asTemplate ? ovGetApp()->GetTemplateFolder() : ovGetApp()->GetLoadFolder();
    std::string offered = _doc.IsUnnamed() ? std::string() : GetFileNameFromPath(_doc.GetPathOrName());
    if (offered.empty())
        offered = _doc.SuggestFileName(true);
    // The name follows the type the dialog writes: an imported "song.mxl" is offered as "song.tvn".
    dialog._fileName = NativeSaveName(offered);
    dialog._defaultExtension = "tvn";
    dialog.AddFilter("Tavrin", "*.tvn");
    dialog.AddAllFilesFilter();
    // The question names the file that is written, which may not be the name
    // typed ("t2.oxel" is saved as "t2.tvn"): it is asked below, not by the dialog.
    dialog._askOverwrite = false;
    if (!dialog.Run())
        return false;
    const std::string path = NativeSaveName(dialog._path);
    if (!asTemplate)
        ovGetApp()->SetLoadFolder(path);
    const SettingSwitch alwaysAsk(AppSettings::_confirmOverwrite, true);
    if (!SaveNative(path, asTemplate))
        return false;
    if (!asTemplate)
        AddRecent(path);
    if (AppSettings::_saveBothFormats)
        WriteOxel(_doc.GetPathOrName(), OxelExportOptions(), false);
    return true;
}

bool MainCommandPool::SaveArchive()
{
    if (_doc.IsUnnamed() || _doc._path.empty())
        return false;
    _doc.CountArchiveCopy();
    const DateTime& when = _doc._archiveDate;
    const std::string archive = ArchiveCopyPath(_doc._path, _doc._archiveNumber, when.year + 1900, when.mon + 1,
                                                when.mday, when.hour, when.min);
    _doc.AppendArchiveNote(archive);
    const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
    if (!SaveNative(archive, true))
        return false;
    return SaveNative(_doc._path, false);
}

bool MainCommandPool::EmergencySaveAndReport()
{
    const bool wasModified = _doc._modified;
    const bool saved = SaveDocument(false) || (!wasModified && !_doc._modified);
    if (saved && !_doc._modified)
        ShowMessage(_7_("The document has been saved. Tavrin is shut down now.",
                        "Das Dokument wurde abgespeichert, Tavrin wird jetzt beendet.", "", "", "", "", ""));
    else
        ShowMessage(_7_("The document could not be saved. Tavrin is shut down now.",
                        "Das Dokument konnte nicht gespeichert werden, Tavrin wird jetzt beendet.", "", "", "", "",
                        ""));
    return saved && !_doc._modified;
}

// -- exports

bool MainCommandPool::RequireSavedDocument()
{
    if (!_doc.RequireSaved())
        return true;
    Fail("The document has to be saved first.");
    return false;
}

bool MainCommandPool::PrepareExport(const std::string& path, SafeFileWriter& writer)
{
    if (!ConfirmOverwrite(path))
        return false;
    if (!writer.Prepare()) {
        Fail("File write failed: " + path);
        return false;
    }
    return true;
}

bool MainCommandPool::WriteOxel(const std::string& givenPath, const OxelExportOptions& options, bool keepExtension)
{
    std::string path = givenPath;
    if (!keepExtension)
        ReplaceExtension(path, ".oxix");
    SafeFileWriter writer(path, AppSettings::_createBackup ? 1 : 0);
    if (!PrepareExport(path, writer))
        return false;
    try {
        {
            StopWatch writing("Gesamtzeit f\xFCr Oxel-Export: %d ms\n", DebugSwitches::_time1 != 0);
            WriteDocOxelFile(_doc, writer.GetTempPath(), path, options);
            writing.Report();
        }
        if (AppSettings::_compressData) {
            StopWatch packing("Gesamtzeit f\xFCr Oxel-Komprimierung: %d ms\n", DebugSwitches::_time1 != 0);
            std::time_t now = std::time(nullptr);
            std::tm when{};
            localtime_r(&now, &when);
            const std::string archive = ZipSingleEntry(FileNameOf(path), ReadFileToString(writer.GetTempPath()), when);
            std::string error;
            if (!WriteFileAtomically(ToDiskPath(writer.GetTempPath()), archive, &error))
                throw std::runtime_error(error);
            packing.Report();
        }
    } catch (const ovExitException&) {
        throw;
    } catch (const std::exception& e) {
        return ReportSaveError(e.what());
    }
    if (!writer.Commit())
        return ReportSaveError(writer.GetError());
    return true;
}

std::vector<std::string> MainCommandPool::ExportPiecesToSingleFiles(const OxelExportOptions& givenOptions)
{
    std::vector<std::string> written;
    std::string folder = _doc.GetFolder();
    if (folder.empty() || !IsAbsolutePath(folder)) {
        std::string current = GetCurrentFolder();
        AddTrailingSeparator(current);
        folder = current + folder;
    }
    AddTrailingSeparator(folder);
    folder += _doc.GetFileTitle() + _7_(" - single pieces/", " - einzelne St\xFC" "cke/", "", "", "", "", "");
    CreateFolderPath(folder);
    OxelExportOptions options = givenOptions;
    options.activePieceOnly = true;
    options.stripDocumentSettings = true;
    std::set<std::string> used;
    const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
    for (int i = 0; i < _doc.NumPieces(); ++i) {
        _doc.SetActivePiece(i);
        std::string name = SinglePieceFileName(_doc, i);
        MakeUniqueName(name, used);
        if (WriteOxel(folder + name, options, true))
            written.push_back(folder + name);
    }
    return written;
}

bool MainCommandPool::ExportMusicXML(const std::string& path)
{
    const bool packed = Upper(GetExtensionFromPath(path)) == ".MXL";
    SafeFileWriter writer(path, AppSettings::_createBackup ? 1 : 0);
    if (!PrepareExport(path, writer))
        return false;
    MusicXMLExportResult result;
    {
        StopWatch writing("Gesamtzeit f\xFCr MusicXML-Export: %d ms\n", DebugSwitches::_time1 != 0);
        result = ::ExportMusicXML(_doc, writer.GetTempPath(), packed);
        writing.Report();
    }
    if (!result.ok)
        return ReportSaveError(result.message);
    if (!writer.Commit())
        return ReportSaveError(writer.GetError());
    return true;
}

bool MainCommandPool::ExportMidi(const std::string& givenPath)
{
    // A MIDI file is always made again from the score, so the one it replaces is kept in no backup.
    std::string path = givenPath;
    ReplaceExtension(path, ".mid");
    SafeFileWriter writer(path, 0);
    if (!PrepareExport(path, writer))
        return false;
    std::string error;
    {
        StopWatch writing("Gesamtzeit f\xFCr MIDI-Export: %d ms\n", DebugSwitches::_time1 != 0);
        if (!ExportDocumentAsMidiFile(_doc, writer.GetTempPath(), &error))
            return ReportSaveError(error);
        writing.Report();
    }
    if (!writer.Commit())
        return ReportSaveError(writer.GetError());
    return true;
}

void MainCommandPool::ExportMidiWithDialog()
{
    // The format chosen here is the program's for the next export too.
    int format = AppSettings::_midiExportFormat0 ? 0 : 1;
    DlgMidiExport formatDialog(_doc, format, _doc.GetPathOrName());
    if (formatDialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return;
    AppSettings::_midiExportFormat0 = format == 0;
    FileDialog dialog;
    dialog._save = true;
    dialog._title = _7_("Save MIDI-file", "MIDI-Datei speichern", "", "", "", "", "");
    dialog._folder = ovGetApp()->GetLoadFolder();
    dialog._defaultExtension = ".mid";
    dialog._fileName = GetFileNameFromPath(ChangeExtension(_doc.GetPathOrName(), ".mid"));
    dialog.AddFilter(_7_("MIDI-Files", "MIDI-Dateien", "", "", "", "", ""), "*.mid");
    dialog.AddAllFilesFilter();
    if (!dialog.Run())
        return;
    std::string path = dialog._path;
    ovGetApp()->SetLoadFolder(path);
    if (GetExtensionFromPath(path).empty())
        path += ".mid";
    ExportMidi(path);
}

// -- batch commands

void MainCommandPool::LockFormatIfAsked()
{
    if (!_options.lockFormat)
        return;
    _doc.RebuildAllPieces();
    DocCommands::FixAllLines(_doc);
}

void MainCommandPool::BatchSaveTavrin()
{
    const std::string path = _doc.GetPathOrName();
    const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
    LockFormatIfAsked();
    SaveNative(path, false);
}

void MainCommandPool::BatchExportOxel()
{
    const std::string path = _doc.GetPathOrName();
    LockFormatIfAsked();
    WriteOxel(path, WholeDocumentOxelOptions(), false);
}

void MainCommandPool::BatchExportIncipit()
{
    std::string path = _doc.GetPathOrName();
    AppendToFileTitle(path, "-incipit");
    WriteOxel(path, IncipitOxelOptions(), false);
}

void MainCommandPool::BatchExportMidi()
{
    std::string path = _doc.GetPathOrName();
    ReplaceExtension(path, ".mid");
    // A batch export is always a file of format 1, whatever was chosen last by hand.
    const SettingSwitch formatOne(AppSettings::_midiExportFormat0, false);
    ExportMidi(path);
}

void MainCommandPool::BatchSnapRects()
{
    // The list goes into the working folder, which is the folder of the last
    // loaded document; it is appended to, so that batch runs over several
    // documents gather one list of every snapshot picture and its document.
    const std::string own = _doc.IsUnnamed() ? std::string() : _doc.GetPathOrName();
    std::string folder = own.empty() ? GetCurrentFolder() : GetPathOnly(own);
    AddTrailingSeparator(folder);
    const std::string list = folder + "snaplist-tmp.lua";
    SnapCollector1 collector;
    DocWalks::VisitShapes(_doc, collector);
    if (collector.Write(list, _doc.GetPathOrName()))
        return;
    const std::string text = _7_("The list of snapshot rectangles could not be written to ",
                                 "Die Liste der Ausschnitte konnte nicht geschrieben werden: ", "", "", "", "", "") +
                             list;
    Fail(text);
    ShowMessageStr(text);
}

// -- commands with the open and save dialogs

namespace {

void AddLoadableFilters(FileDialog& dialog)
{
    dialog.AddFilter(_7_("All loadable filetypes", "Alle ladbaren Dateitypen", "", "", "", "", ""),
                     "*.tvn;*.zok;*.oxel;*.xml;*.musicxml;*.mxl;*.cap;*.capx;*.gp?;*.mid");
    dialog.AddFilter("Tavrin", "*.tvn");
    dialog.AddFilter(_7_("Tavrin backup-files", "Tavrin-Sicherungsdateien", "", "", "", "", ""), "*.tvk");
    dialog.AddFilter("Oxel", "*.oxel");
    dialog.AddFilter("capella", "*.cap;*.capx");
    dialog.AddFilter("GuitarPro", "*.gp?");
    dialog.AddFilter(_7_("ZOK-files", "ZOK-Dateien", "", "", "", "", ""), "*.zok");
    dialog.AddAllFilesFilter();
}

} // namespace

void MainCommandPool::LoadWithDialog()
{
    if (!AskSaveChanges(false))
        return;
    FileDialog dialog;
    dialog._multiple = true;
    dialog._title = _7_("Open file", "Datei \xF6" "ffnen", "", "", "", "", "");
    dialog._folder = ovGetApp()->GetLoadFolder();
    AddLoadableFilters(dialog);
    if (!dialog.Run())
        return;
    if (dialog._names.size() <= 1) {
        ovGetApp()->SetLoadFolder(dialog._path);
        LoadDocumentByPath(dialog._path);
        return;
    }
    std::string folder = dialog._folder;
    AddTrailingSeparator(folder);
    ovGetApp()->SetLoadFolder(folder);
    const size_t n = dialog._names.size();
    if (!LoadDocumentByPath(folder + dialog._names[n - 1]))
        return;
    for (size_t i = n - 1; i-- > 0;) {
        FileLoadInfo info(folder + dialog._names[i]);
        info._appendMode = true;
        LoadDocument(info);
    }
}

void MainCommandPool::AppendWithDialog()
{
    FileDialog dialog;
    dialog._multiple = true;
    dialog._title = _7_("Open file", "Datei \xF6" "ffnen", "", "", "", "", "");
    dialog._folder = ovGetApp()->GetLoadFolder();
    dialog.AddFilter("Tavrin", "*.tvn");
    dialog.AddFilter(_7_("Tavrin backup-files", "Tavrin-Sicherungsdateien", "", "", "", "", ""), "*.tvk");
    dialog.AddFilter("Oxel", "*.oxel");
    dialog.AddFilter(_7_("ZOK-files", "ZOK-Dateien", "", "", "", "", ""), "*.zok");
    dialog.AddAllFilesFilter();
    if (!dialog.Run())
        return;
    if (dialog._names.size() <= 1) {
        AppendFileUndoable(dialog._path);
        return;
    }
    std::string folder = dialog._folder;
    AddTrailingSeparator(folder);
    ovGetApp()->SetLoadFolder(folder);
    // The files join the document as one step, as a single file does: an
    // earlier step undone later then finds the document it was made on.
    auto command = std::make_unique<DocWrapCommand>(&_doc, _7_("Append file", "Datei anh\xE4ngen", "", "", "", "", ""));
    bool appended = false;
    for (size_t i = dialog._names.size(); i-- > 0;) {
        FileLoadInfo info(folder + dialog._names[i]);
        info._appendMode = true;
        appended = LoadDocument(info) || appended;
    }
    if (!appended)
        return;
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
}

void MainCommandPool::Reload()
{
    if (_doc.IsUnnamed() || _doc._path.empty()) {
        SaveAs(false);
        return;
    }
    const std::string path = _doc._path;
    {
        const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
        const SettingSwitch noOxel(AppSettings::_saveBothFormats, false);
        if (!SaveNative(path, false))
            return;   // never read back a file that was not written
    }
    LoadDocumentByPath(path);
}

void MainCommandPool::ExportMusicXMLWithDialog()
{
    if (!RequireSavedDocument())
        return;
    const char* standard = AppSettings::_compressedMusicXML ? ".mxl" : ".xml";
    FileDialog dialog;
    dialog._save = true;
    dialog._title = _7_("Save MusicXML-file", "MusicXML-Datei speichern", "", "", "", "", "");
    dialog._folder = ovGetApp()->GetLoadFolder();
    dialog._fileName = GetFileNameFromPath(ChangeExtension(_doc.GetPathOrName(), standard));
    dialog.AddFilter(_7_("XML-Files", "XML-Dateien", "", "", "", "", ""), "*.xml;*.musicxml;*.mxl");
    dialog.AddAllFilesFilter();
    if (!dialog.Run())
        return;
    std::string path = dialog._path;
    // The dialog asked already; a name whose extension is changed here has
    // not been asked about, so then the question comes whatever the setting.
    bool ask = false;
    const std::string extension = Upper(GetExtensionFromPath(path));
    if (extension != ".MXL" && extension != ".XML") {
        ReplaceExtension(path, standard);
        ask = true;
    }
    const SettingSwitch question(AppSettings::_confirmOverwrite, ask);
    ovGetApp()->SetLoadFolder(path);
    if (ExportMusicXML(path))
        AddRecent(path);
}

void MainCommandPool::ExportOxelWithDialog(const OxelExportOptions& options)
{
    if (!RequireSavedDocument())
        return;
    FileDialog dialog;
    dialog._save = true;
    dialog._title = _7_("Save Oxel-file", "OXEL-Datei speichern", "", "", "", "", "");
    dialog._folder = ovGetApp()->GetLoadFolder();
    dialog._defaultExtension = ".oxel";
    std::string offered = ChangeExtension(GetFileNameFromPath(_doc.GetPathOrName()), ".oxel");
    if (options.value > 0)
        AppendToFileTitle(offered, "-incipit");
    dialog._fileName = offered;
    dialog.AddFilter(_7_("OXEL-Files", "OXEL-Dateien", "", "", "", "", ""), "*.oxel");
    dialog.AddAllFilesFilter();
    if (!dialog.Run())
        return;
    std::string path = dialog._path;
    ovGetApp()->SetLoadFolder(path);
    if (GetExtensionFromPath(path).empty())
        path += ".oxel";
    if (WriteOxel(path, options, true))
        AddRecent(path);   // only a file that was written is offered again
}

// -- text-style collections

int MainCommandPool::LoadTextStyleCollection(const std::string& path)
{
    return _doc.ImportTextStyles(path);
}

std::vector<std::pair<std::string, std::string>> MainCommandPool::TextStyleCollectionList()
{
    DirListing listing(ovGetApp()->GetStylesFolder(), "*.tss", false);
    listing.SortByName();
    std::vector<std::pair<std::string, std::string>> list;
    for (size_t i = 0; i < listing.GetCount(); ++i) {
        const std::string name = listing.GetName(i);
        list.emplace_back(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0), listing.GetFullPath(i));
    }
    return list;
}

void MainCommandPool::LoadTextStyleCollectionByIndex(int index)
{
    const auto list = TextStyleCollectionList();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("invalid vector<T> subscript");
    LoadTextStyleCollection(list[static_cast<size_t>(index)].second);
}

bool MainCommandPool::SaveTextStyleCollection(const std::string& path)
{
    SafeFileWriter writer(path, 0);
    if (!writer.Prepare()) {
        Fail("File write failed: " + path);
        return false;
    }
    try {
        std::string bytes;
        BinaryStream stream;
        stream.OpenWriteMemory(&bytes);
        _doc._pTextStyles->SaveCollection(stream);
        stream.Close();
        std::string error;
        if (!WriteFileAtomically(ToDiskPath(writer.GetTempPath()), bytes, &error))
            throw std::runtime_error(error);
    } catch (const std::exception& e) {
        return ReportSaveError(e.what());
    }
    if (!writer.Commit())
        return ReportSaveError(writer.GetError());
    return true;
}
