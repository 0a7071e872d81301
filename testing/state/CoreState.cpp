// CoreState.cpp: the core library's program-wide state: the language, the
// settings of "Tavrin.ini", the developer switches of "Debug.ini", the current
// folder and every hook, put back before every test.
#include "core/MusicTerms/Span.h"
#include "core/app/App.h"
#include "core/app/NamedSound.h"
#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/diag/LogSink.h"
#include "core/diag/ProblemList.h"
#include "core/diag/StopWatch.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/files/FileDialog.h"
#include "core/files/FileUtils.h"
#include "core/files/SafeFileWriter.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "testing/CoreScopes.h"
#include "testing/ProgramState.h"

namespace {

ProgramStateRestore CaptureLanguage()
{
    return [language = GetLanguage()] { SetLanguage(language); };
}

ProgramStateRestore CaptureAppSettings()
{
    return [saved = SavedAppSettings()] { saved.Restore(); };
}

ProgramStateRestore CaptureDebugSwitches()
{
    return [saved = SavedDebugSwitches()] { saved.Restore(); };
}

// The document commands make the folder of an opened document the current
// one, and tests open documents in temporary folders that are gone after them.
ProgramStateRestore CaptureCurrentFolder()
{
    return [folder = GetCurrentFolder()] { SetCurrentFolder(folder); };
}

ProgramStateRestore CaptureSpanEvents()
{
    const SpanEvents* events = &TheSpanEvents();
    return [events] { SetSpanEvents(events); };
}

// A quiet start (command-line key S) sends plain messages to the log, and the
// main window's start gives the boxes an owner and caption.
ProgramStateRestore CaptureMessageOutput()
{
    return [quiet = IsQuiet(), output = TheOutput] {
        SetQuiet(quiet);
        TheOutput = output;
    };
}

[[maybe_unused]] const bool registered[] = {
    AddProgramState("language", CaptureLanguage),
    AddProgramState("settings", CaptureAppSettings),
    AddProgramState("debug switches", CaptureDebugSwitches),
    AddProgramState("span answers", CaptureSpanEvents),
    AddProgramState("current folder", CaptureCurrentFolder),
    AddProgramState("message output", CaptureMessageOutput),
    AddDefaultHook<&CLua::SetScriptsFolder>("scripts folder"),
    AddDefaultHook<&LuaScript::SetEnvironment>("script environment"),
    AddDefaultHook<&App::SetFileTypeLookup>("file type lookup"),
    AddDefaultHook<&SetSoundFolder>("sound folder"),
    AddDefaultHook<&SetSoundPlayer>("sound player"),
    AddDefaultHook<&SetSoundDevice>("sound device"),
    AddDefaultHook<&SetWindowGrabber>("window grabber"),
    AddDefaultHook<&SetFileDialogService>("file dialogs"),
    AddDefaultHook<&SetSafeFileOps>("safe file operations"),
    AddDefaultHook<&SetRetryPause>("retry pause"),
    AddDefaultHook<&SetLogWin>("log window"),
    AddDefaultHook<&SetLogWinOpener>("log window opener"),
    AddDefaultHook<&StopWatch::SetTickSource>("tick source"),
    AddDefaultHook<&SetTraceFile>("trace file"),
    AddDefaultHook<&SetLogFolder>("log folder"),
    AddDefaultHook<&SetLocalTimeSource>("local time"),
    AddDefaultHook<&SetProblemList>("problem list"),
    AddDefaultHook<&SetDebugProblemReports>("problem reports"),
};

} // namespace
