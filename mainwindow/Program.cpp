// Program.cpp: start-up in a fixed order, the first document, one batch
// command or the session, and the handlers that end the program.
#include "mainwindow/Program.h"

#include "mainwindow/EmergencyPath.h"

#include "notation/ChordTable.h"
#include "notation/GridTable.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/AutoRestore.h"
#include "core/app/ConsoleUi.h"
#include "core/app/DebugSwitches.h"
#include "core/app/ExitException.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/MidiDataDialogs.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/RecentFiles.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "files/FileTypes.h"
#include "files/oxel/document/PieceCompare.h"
#include "interchange/capella/CapellaToOxel.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "mainwindow/ExternalEditors.h"
#include "commands/ModelServices.h"
#include "commands/pool/PoolCommandRunner.h"
#include "mainwindow/DocumentDialogCommands.h"
#include "mainwindow/FormattingDialogCommands.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/MusicXmlImportWindow.h"
#include "mainwindow/PageOutput.h"
#include "mainwindow/ProgramMidi.h"
#include "text/MusicFontManager.h"
#include "mainwindow/ProgramWindow.h"
#include "mainwindow/ServiceCommands.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/gui/GuiSession.h"
#include "platform/gui/MusicFontRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

ProgramWindowFactory& WindowFactory()
{
    static ProgramWindowFactory factory;
    return factory;
}

bool gEndProcessAfterBatchJob = false;

// The end of a batch job whose output is written. The process's memory,
// files and locks go back to the system whole; taking the toolkit, its fonts
// and the command tables apart first only cost time (a tenth of a one-note
// print). Every file the program writes is closed when written; what waits
// in the console's buffers is flushed.
int EndBatchJob(int code)
{
    if (gEndProcessAfterBatchJob) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

// One traced start-up step: its text before and ">>" after it.
template <class Step>
void Traced(const char* text, Step step)
{
    if (IsTraceLineOn())
        TraceLine("%s", text);
    step();
    if (IsTraceLineOn())
        TraceLine(">>\n");
}

// Documents name the music faces "Tavrin" and "TavrinA"; they are served by
// the music font at every start. A failure's message, "" when there is none.
std::string RegisterMusicFacesQuietly(App& app)
{
    FontRegistrar registrar;
    registrar.isFontAvailable = [](const FontInstallRecord& record, int, int) {
        return IsRegisteredFace(record.face);
    };
    registrar.install = [](FontInstallRecord& record) {
        return RegisterFontFileAs(ToDiskPath(record.fontPath), record.face);
    };
    registrar.remove = [](const FontInstallRecord& record) { UnregisterFace(record.face); };
    try {
        InstallMusicFontOnStart(registrar, ToDiskPath(app.GetFontsFolder()), app._installedFonts);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// The failure message of a registration run ahead, kept for the GUI thread.
std::string gMusicFaceFailure;

// A missing font is reported and the run goes on. The text is the failure
// message itself: shown once, on the console and in the log.
void ReportMusicFaceFailure(const std::string& failure)
{
    if (!failure.empty())
        ErrorBox(failure.c_str());
}

// The end of a registration run ahead (RegisterMusicFaces), and its failure reported.
void FinishMusicFaces()
{
    AwaitFontRegistration();
    ReportMusicFaceFailure(gMusicFaceFailure);
    gMusicFaceFailure.clear();
}

// A batch job shows nothing before its output, and uses no font until it
// draws: its registration runs beside the making of its document (a twentieth
// of a one-note print's time), and FinishMusicFaces ends it before the job's
// output; a failure is reported there, after the document's own messages.
// Any other start registers at once, before its windows.
void RegisterMusicFaces(App& app, bool ahead)
{
    if (!ahead) {
        ReportMusicFaceFailure(RegisterMusicFacesQuietly(app));
        FillFontDatabaseAhead();
        return;
    }
    RegisterFontsAhead([&app] {
        gMusicFaceFailure = RegisterMusicFacesQuietly(app);
        FillFontDatabaseAhead();
    });
}

// The common start: settings, instance number, debug switches, music font.
// 0 when the run may go on, else its exit code.
// `readAhead`: a compressed MusicXML file the run opens first, read while the start waits
// for the font configuration. `batch`: a batch job, whose music faces are
// registered beside the rest of its run (RegisterMusicFaces).
int StartUp(const std::vector<std::string>& args, const std::string& readAhead = {}, bool batch = false)
{
    App& app = *ovGetApp();
    if (!app.Init(JoinArguments(args).c_str(), 5))
        return kExitFailure;
    if (app.AcquireInstanceNumber() == 0) {
        std::fprintf(stderr, "tavrin: ten instances are running already; no instance number is free.\n");
        return kExitFailure;
    }
    ReadAllDebugSwitches(app.GetUserFolder());
    app.LoadRecentPath();
    // Beside the music font's registration, which waits for the font configuration.
    ReadMusicOutlinesAheadOnFirstRun();
    // The chord names and the fretboard grips the chord symbols, grids and
    // their tools look up; read quietly, as a start writes nothing but its
    // messages to the terminal, and only when first looked up: most batch
    // runs name no chord.
    TheChordTable().InitFromFileWhenUsed(app.GetUserFilePath(ChordTable::kFileName));
    TheGridTable().InitFromFileWhenUsed(app.GetUserFilePath(GridTable::kFileName));
    // The native file, Oxel and MusicXML text, undo and its native snapshots
    // (which also protect the open document against a failed load), and the
    // commands the document's own edits are made of.
    InstallModelServices();
    // capella files open and append through the program's own reader.
    InstallCapellaImport();
    // MIDI input reaches the GUI thread through its event loop; step entry reads the chosen input.
    InstallProgramMidi();
    // The selection's velocity and MIDI-data commands ask with the program's dialogs.
    InstallMidiDataDialogs();
    // The strict piece comparison of test scripts shows its differences in the
    // comparison program that "editors.lua" names, each file one argument.
    SetFileCompareLauncher([](const std::string& first, const std::string& second, std::string* error) {
        EditorConfig config;
        LoadEditorConfig(ovGetApp() ? ovGetApp()->GetUserFilePath("editors.lua") : std::string(), config);
        return RunFileCompare(config, first, second, error);
    });
    // MIDI files open and import as pieces, after the MIDI import dialog.
    InstallProgramMidiImport();
    // The document's named commands, run by name from menus, keys and scripts.
    RegisterCommandsFolder();
    InstallDocumentStructureDialogs();
    InstallDocumentDialogCommands();
    if (!readAhead.empty())
        ReadCompressedMusicXMLAhead(readAhead);
    // Last: the registration waits for the font configuration read on a
    // thread of its own, which the rest of the start leaves more time.
    RegisterMusicFaces(app, batch);
    return 0;
}

int RunHeadless(const std::vector<std::string>& args)
{
    // The keys of the core services apply here too (LOG, NOMRU).
    CommandLineOptions options;
    std::string ignored;
    ParseCommandLine(JoinArguments(args), options, ignored);
    if (options.sourceTrace)
        SetTraceFile(DefaultTraceFile());
    if (options.noRecentFiles)
        RecentFiles::SetRecordingEnabled(false);
    if (const int code = StartUp(args); code != 0)
        return code;
    App& app = *ovGetApp();
    WriteLog("Tavrin %s started without windows as instance %d\n", App::GetVersion().ToString().c_str(),
             app.GetInstanceNumber());
    int status = 0;
    if (!app.WritePlaySettings()) {
        std::fprintf(stderr, "tavrin: not every setting could be saved in %s; see the log.\n",
                     GetIniFilePath().c_str());
        status = 1;
    }
    if (!WriteAllDebugSwitches(app.GetUserFolder())) {
        std::fprintf(stderr, "tavrin: the debug switches could not be saved.\n");
        status = 1;
    }
    if (IsTraceLineOn())
        TraceLine("<<return 0;");
    std::printf("Tavrin %s headless: ini %s, log %s\n", App::GetVersion().ToString().c_str(),
                GetIniFilePath().c_str(), LogFilePath(LocalTimeNow()).c_str());
    return status;
}

// What is new in a build the user has not started before: asked once per build,
// before the main window exists, and only in German (the news page is German).
// The first start only notes the build. True when the user asked for the news page.
bool AskAboutNewsOfThisBuild()
{
    const App& app = *ovGetApp();
    if (GetLanguage() != kGerman || app._extendedFunctions)
        return false;
    const int build = App::GetBuildNumber();
    const int seen = AppSettings::_recentbuild;
    bool noteBuild = seen == 0;
    bool showNews = false;
    if (seen != 0 && seen != build) {
        DlgNews news;
        news.DoModal();
        noteBuild = news._doNotShowAgain != 0;
        showNews = news._showNews;
    }
    if (noteBuild) {
        // Noted at once: a run that does not end in order asks no second time.
        AppSettings::_recentbuild = build;
        SetIniSection("General");
        (void)IniWriteInt("recentbuild", build);
        ResetIniSection();
    }
    return showNews;
}

DocumentNameSources NameSources()
{
    DocumentNameSources sources;
    sources.mostRecentFile = [] {
        RecentFiles recent(RecentFiles::Kind::Recent);
        return recent.Count() > 0 ? recent.Get(0) : std::string();
    };
    sources.startWithRecentFile = AppSettings::_startWithRecentFile;
    // The developers' two test documents are the first two examples.
    const std::string examples = ovGetApp()->GetProgramFolder() + "Examples/";
    sources.developerDocument1 = examples + "Minuet.oxel";
    sources.developerDocument2 = examples + "Chorale.oxel";
    sources.problemFolder = ovGetApp()->GetUserFolder() + "Problems/";
    return sources;
}

// Opens the document named on the command line; reports a missing file or an
// unknown type and keeps the document there is. True when it was loaded.
bool LoadDocFromCommandline(MainCommandPool& pool, const std::string& path)
{
    if (!FileExist(path)) {
        ShowErrorF(_7_("File %s not found!", "Datei %s nicht gefunden!", "Bestand %s niet gevonden!",
                       "Fil %s ikke fundet", "", "", ""),
                   path.c_str());
        return false;
    }
    if (!TheFileTypes().IsLoadable(path)) {
        ErrorBox(_7_("Unkown filetype", "Dateityp unbekannt", "", "", "", "", ""));
        return false;
    }
    ovGetApp()->SetLoadFolder(path);
    FileLoadInfo info(path);
    info._noDialog = true;
    bool loaded = false;
    Traced("<<_pCommandPool->LoadDocument(fli);", [&] { loaded = pool.LoadDocument(info); });
    pool.UpdateTitle();
    return loaded;
}

std::string TimeText(const std::tm& when)
{
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &when);
    return text;
}

// The error log of a batch run, with an absolute name: the documents' loads
// change the current folder, the log stays where the run started.
void FixErrorLogPath(CommandLineOptions& options)
{
    if (options.errorLogPath.empty() || IsAbsolutePath(options.errorLogPath))
        return;
    std::string folder = GetCurrentFolder();
    AddTrailingSeparator(folder);
    options.errorLogPath = folder + options.errorLogPath;
}

int FinishBatchFailure(MainCommandPool& pool, const CommandLineOptions& options, const std::string& docFile)
{
    std::vector<std::string> lines = {ErrorLogHeader(LocalTimeNow()), "File: " + docFile};
    std::vector<std::string> failures = pool.Failures();
    if (failures.empty())
        failures.push_back(docFile + " could not be loaded; nothing was written");
    for (const std::string& failure : failures) {
        lines.push_back("Tavrin terminated with error: " + failure);
        std::fprintf(stderr, "tavrin: %s\n", failure.c_str());
    }
    if (options.errorLog)
        AppendErrorLog(options.errorLogPath, lines);
    return kExitFailure;
}

// The session after the first document: the main window's message loop, or,
// while there is no main window, a notice.
int RunSession(MainCommandPool& pool, ProgramWindow* window, bool loaded, const std::string& docFile)
{
    if (window) {
        int code = 0;
        try {
            Traced("<<MessageLoop loop;", [] {});
            Traced("<<bool tryToSave = false;", [] {});
            if (IsTraceLineOn())
                TraceLine("<<loop.Pump();");
            // The quiet check at the start: a result is shown once the loop runs.
            if (!pool.Options().batchMode)
                StartAutomaticUpdateCheck();
            if (DebugSwitches::_paint)
                Trace("Entering the mainloop\n");
            code = window->RunMessageLoop();
            if (IsTraceLineOn())
                TraceLine(">>\n");
        } catch (const ovExitException&) {
            if (pool.RequestedExitCode() != -2)
                return pool.RequestedExitCode();
        } catch (const ovLastChanceException&) {
            window->EmergencySave();
            return kExitFatal;
        }
        // After "EditIniFile" the file is the user's: our settings would overwrite the edit.
        if (!pool.Options().batchMode && !KeepIniFileAtExit())
            (void)ovGetApp()->WritePlaySettings();
        WriteAllDebugSwitches(ovGetApp()->GetUserFolder());
        if (IsTraceLineOn())
            TraceLine("<<return 0;");
        return code;
    }
    Doc& doc = pool.GetDoc();
    if (!docFile.empty() && !loaded)
        return kExitFailure;
    if (docFile.empty())
        std::printf("Tavrin %s: a new document with %d piece(s).\n", App::GetVersion().ToString().c_str(),
                    doc.NumPieces());
    else
        std::printf("Tavrin %s: opened %s: %d piece(s), %d page(s).\n", App::GetVersion().ToString().c_str(),
                    docFile.c_str(), doc.NumPieces(), doc.NumPages());
    std::printf("Tavrin has no main window yet, so the score cannot be shown or edited here. Convert it with a\n"
                "batch key (see tavrin --help), or write its pages as PDF and PNG files with --pages FOLDER.\n");
    return kExitDone;
}

int RunWithOptions(const std::vector<std::string>& args, const std::string& pagesFolder)
{
    CommandLineOptions options;
    std::string docFile;
    // The flags of the run are known before anything is shown.
    ParseCommandLine(JoinArguments(args), options, docFile);
    FixErrorLogPath(options);
    if (options.sourceTrace)
        SetTraceFile(DefaultTraceFile());
    if (options.noRecentFiles)
        RecentFiles::SetRecordingEnabled(false);
    SetQuiet(options.quiet);
    // A quiet run ends at the first question or error box, with the reason
    // in its error log (key L).
    SetQuietErrorLog(options.errorLog ? options.errorLogPath : std::string());
    if (options.quiet)
        InstallMessageBoxes();
    // The model's debugging output is for developers: on stderr only when
    // TAVRIN_TRACE is set, so that a user's console shows messages, not traces.
    const char* trace = std::getenv("TAVRIN_TRACE");
    if (!trace || !*trace)
        SetDebugOutput([](const char*) {});
    // A batch run opens its file first and nothing else.
    const bool batch = options.AnyBatchCommand() || !pagesFolder.empty();
    // A quiet run ends at a missing font's message: that end stays at its start.
    if (const int code = StartUp(args, batch && IsCompressedMusicXMLPath(docFile) ? docFile : std::string(),
                                 batch && !options.quiet);
        code != 0)
        return code;

    try {
        // A start with a main window first looks for the rescue copy of an
        // instance that crashed; found, it is opened under the document's own
        // name and the document named on the command line is not.
        bool restored = false;
        std::string ownName;
        if (WindowFactory() && !options.AnyBatchCommand() && pagesFolder.empty()) {
            std::string autosave;
            if (CheckCrashedInstances(autosave, ownName)) {
                restored = true;
                docFile = autosave;
                options.appendFile.clear();
            }
        }
        const std::string given = docFile;
        if (!restored)
            Traced("<<PreprocessDocumentFilename(docfile);",
                   [&] { PreprocessDocumentFilename(docFile, NameSources()); });
        const bool batchJob = options.AnyBatchCommand() || !pagesFolder.empty();
        if (!given.empty() && docFile.empty()) {
            // A batch job on a missing file would write the empty new document in its place.
            if (batchJob) {
                FinishMusicFaces();
                std::fprintf(stderr, "tavrin: %s: no such file; nothing was written.\n", given.c_str());
                if (options.errorLog)
                    AppendErrorLog(options.errorLogPath, {ErrorLogHeader(LocalTimeNow()), "File: " + given,
                                                          "Tavrin terminated with error: no such file"});
                return kExitFailure;
            }
            std::fprintf(stderr, "tavrin: %s: no such file; a new document is used instead.\n", given.c_str());
        }
        std::unique_ptr<Doc> doc;
        std::unique_ptr<MainCommandPool> pool;
        Traced("<<MainController mainCtrl;", [&] {
            doc = std::make_unique<Doc>();
            pool = std::make_unique<MainCommandPool>(*doc, options);
        });
        const ScopedEmergencyDocument emergencyDocument(pool.get());
        std::unique_ptr<ProgramWindow> window;
        const bool wantWindow = !options.AnyBatchCommand() && pagesFolder.empty() && WindowFactory();
        // Only a start the user watches asks: a quiet run would end at the question.
        const bool showNews = wantWindow && !options.quiet && AskAboutNewsOfThisBuild();
        if (wantWindow) {
            Traced("<<ovWindow MainWin = MainMaker.Create(mainCtrl, PROGNAME);",
                   [&] { window = WindowFactory()(*pool); });
            pool->SetWindow(window.get());
            // MusicXML imports show their progress over the disabled main window.
            InstallProgramMusicXmlImport();
            if (showNews)
                pool->ExecuteCommand("Program_HelpNews");
            int show = 5;
            if (options.quiet || options.snapPages || options.exportOxel || options.exportMidi || options.print)
                show = 6;
            if (window)
                window->RestorePlacement(show);
            if (window)
                Traced("<<MainWin.Display(showCmd);", [&] { window->Display(show); });
        }

        bool loaded = false;
        if (!docFile.empty()) {
            if (IsTraceLineOn())
                TraceLine("<<mainCtrl.LoadDocFromCommandline(fli);");
            loaded = LoadDocFromCommandline(*pool, docFile);
            if (IsTraceLineOn())
                TraceLine(">>\n");
            if (loaded && restored) {
                doc->SetPath(ownName);
                doc->_modified = true;
                pool->UpdateTitle();
            }
            if (loaded && window)
                window->ApplyViewRequest();
        } else {
            Traced("<<mainCtrl.ExecuteCommand(\"File_NewEx\");", [&] { pool->ExecuteCommand("File_NewEx"); });
        }

        // A batch job's output draws with the music faces.
        FinishMusicFaces();

        // A batch job whose document did not load would write the empty untitled
        // document in its place, and report success.
        if (!docFile.empty() && !loaded && batchJob) {
            return FinishBatchFailure(*pool, options, docFile);
        }

        if (!options.appendFile.empty() && options.saveNative) {
            WriteLog("Append file %s to %s\n", options.appendFile.c_str(), docFile.c_str());
            FileLoadInfo info(options.appendFile);
            info._appendMode = true;
            if (options.formfeed) {
                WriteLog("Formfeed added\n");
                doc->AppendFormfeed(0);
            } else {
                WriteLog("No formfeed added\n");
            }
            LoadByFileType(*doc, info);
        }

        if (!pagesFolder.empty()) {
            const PageOutputResult result = WritePageFiles(*doc, pagesFolder);
            if (!result.ok) {
                std::fprintf(stderr, "tavrin: the pages were not written: %s\n", result.error.c_str());
                return kExitFailure;
            }
            std::printf("Tavrin wrote %s", result.pdfPath.c_str());
            for (const std::string& png : result.pngPaths)
                std::printf("\n  and %s", png.c_str());
            std::printf("\n");
            return EndBatchJob(kExitDone);
        }

        bool failed = false;
        if (RunBatchCommand(*pool, failed, docFile)) {
            if (failed)
                return FinishBatchFailure(*pool, options, docFile);
            // The program's own process ends with the job (EndBatchJob), so a large
            // score is never taken apart object by object; a caller that runs the
            // program in its process gets its document freed as usual.
            return EndBatchJob(kExitDone);
        }
        return RunSession(*pool, window.get(), loaded, docFile);
    } catch (...) {
        FinishMusicFaces();
        return HandleFatalError(std::current_exception(), options, docFile);
    }
}

} // namespace

void SetEndProcessAfterBatchJob(bool end)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    end = false;
#endif
    gEndProcessAfterBatchJob = end;
}

void SetProgramWindowFactory(ProgramWindowFactory factory)
{
    WindowFactory() = std::move(factory);
}

const ProgramWindowFactory& GetProgramWindowFactory()
{
    return WindowFactory();
}

std::string ErrorLogHeader(const std::tm& when)
{
    return "Tavrin v" + App::GetVersion().ToString() + ", " + TimeText(when);
}

bool AppendErrorLog(const std::string& path, const std::vector<std::string>& lines)
{
    if (path.empty())
        return true;
    // Appended, never rewritten: a log that collects the runs of a script
    // keeps the earlier runs' lines.
    std::ofstream out(ToDiskPath(path), std::ios::binary | std::ios::app);
    for (const std::string& line : lines)
        out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

int HandleFatalError(std::exception_ptr error, const CommandLineOptions& options, const std::string& docFile)
{
    try {
        std::rethrow_exception(error);
    } catch (const ovExitException&) {
        return kExitFatal;
    } catch (const ovLastChanceException&) {
        ShowError("Unknown exception");
        return kExitFatal;
    } catch (const std::out_of_range& e) {
        ShowError("Out of Range");
        (void)e;
        return kExitFatal;
    } catch (const std::exception& e) {
        if (!options.batchMode) {
            ShowError(e.what());
            return kExitFatal;
        }
        std::fprintf(stderr, "tavrin: %s\n", e.what());
        if (options.errorLog) {
            TheUi().Beep();
            AppendErrorLog(options.errorLogPath, {ErrorLogHeader(LocalTimeNow()), "File: " + docFile,
                                                  std::string("Tavrin terminated with error: ") + e.what()});
        }
        return kExitFailure;
    } catch (const char* text) {
        ShowError("ACHTUNG: char* Exception! -> TODO Eliminieren");
        ShowError(text ? text : "");
        return kExitFatal;
    } catch (...) {
        ShowError("Unknown exception");
        return kExitFatal;
    }
}

bool RunBatchCommand(MainCommandPool& pool, bool& failed, const std::string& docFile)
{
    (void)docFile;
    const CommandLineOptions& o = pool.Options();
    const char* command = o.snapPages       ? "BatchSnapPages"
                          : o.exportOxel    ? "Batch_Export_OXEL"
                          : o.exportMidi    ? "Batch_Export_MIDI"
                          : o.exportIncipit ? "Batch_Export_Incipit"
                          : o.saveNative    ? "Batch_Save_Tavrin"
                          : o.print         ? "DoPrintDocument"
                          : o.snapRects     ? "BatchSnapRects"
                                            : nullptr;
    if (!command)
        return false;
    pool.ClearFailures();
    pool.ExecuteCommand(command);
    failed = pool.HasFailed();
    return true;
}

int RunProgram(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    bool headless = false;
    std::string pagesFolder;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            std::printf("Tavrin %s\n", App::GetVersion().ToString().c_str());
            return kExitDone;
        }
        if (arg == "--help" || arg == "-h" || arg == "-?") {
            std::fputs(CommandLineHelpText().c_str(), stdout);
            return kExitDone;
        }
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--pages" && i + 1 < args.size()) {
            pagesFolder = std::filesystem::absolute(args[++i]).string();
        } else if (arg.rfind("--pages=", 0) == 0) {
            pagesFolder = std::filesystem::absolute(arg.substr(8)).string();
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "tavrin: unknown option %s (see tavrin --help)\n", arg.c_str());
            return kExitFailure;
        } else {
            rest.push_back(arg);
        }
    }
    // Without a main window every message box is a line on the console and in the log.
    ConsoleUi console;
    ScopedUi consoleHook(&console);
    try {
        // A batch job shows no window: it draws into memory only, without the
        // widget application and without a display, which may be gone (a
        // closed remote session's DISPLAY made such a run abort).
        CommandLineOptions jobOptions;
        std::string jobFile;
        ParseCommandLine(JoinArguments(rest), jobOptions, jobFile);
        const bool batchJob = jobOptions.AnyBatchCommand() || !pagesFolder.empty();
        const bool windows = WindowFactory() && !headless && !batchJob;
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool offscreen = !windows || ((!display || !*display) && (!wayland || !*wayland));
        static int argc = 1;
        static char name[] = "tavrin";
        static char* argv[] = {name, nullptr};
        GuiSession session(argc, argv, offscreen, windows);
        if (headless)
            return RunHeadless(rest);
        return RunWithOptions(rest, pagesFolder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrin: start-up failed: %s\n", e.what());
        return kExitFailure;
    }
}
