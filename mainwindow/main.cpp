// main.cpp: the entry point of tavrin.
//
// Until the windows exist, the program knows two modes: "--version" prints the
// version, and "--headless" runs the start-up without any window (settings,
// folders, instance number, debug switches, music font, log), writes the settings back as
// a normal end does, and prints where the ini file and the log are. The crash
// check is left to the windowed start, which can load what it recovers.
#include "core/app/App.h"
#include "core/app/ConsoleUi.h"
#include "core/app/DebugSwitches.h"
#include "core/files/FileUtils.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/files/RecentFiles.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "platform/gui/GuiSession.h"
#include "platform/gui/MusicFontRegistry.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The command line as one text, for the application object; arguments with
// blanks are quoted.
std::string JoinArguments(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        if (arg.find_first_of(" \t") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

// The keys of the core services (LOG: the start-up trace; NOMRU: no recent-files
// entries); every other argument is passed on untouched.
// An option is "-" followed by its key, in any letter case.
void ApplyCoreKeys(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-')
            continue;
        const std::string key = Upper(arg.substr(1));
        if (key == "LOG")
            SetTraceFile(DefaultTraceFile());
        else if (key == "NOMRU")
            RecentFiles::SetRecordingEnabled(false);
    }
}

// Documents name the music faces "Tavrin" and "TavrinA"; they are served by
// the music font at every start. A missing font is reported and the run goes on.
void RegisterMusicFaces(App& app)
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
        // The text is the failure message itself: shown once, on the console
        // and in the log.
        ErrorBox(e.what());
    }
}

int RunHeadless(const std::vector<std::string>& args)
{
    // Without windows every message box is a line on the console and in the log.
    ConsoleUi console;
    ScopedUi consoleHook(&console);
    ApplyCoreKeys(args);
    App& app = *ovGetApp();
    if (!app.Init(JoinArguments(args).c_str(), 5))
        return 1;
    if (app.AcquireInstanceNumber() == 0) {
        std::fprintf(stderr, "tavrin: ten instances are running already; no instance number is free.\n");
        return 1;
    }
    ReadAllDebugSwitches(app.GetUserFolder());
    RegisterMusicFaces(app);
    app.LoadRecentPath();
    WriteLog("Tavrin %s started without windows as instance %d\n",
             App::GetVersion().ToString().c_str(), app.GetInstanceNumber());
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

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tavrin %s\n", App::GetVersion().ToString().c_str());
            return 0;
        }
        if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else
            args.emplace_back(argv[i]);
    }
    if (!headless) {
        // There is no score window yet: say so rather than end silently.
        std::fprintf(stderr, "tavrin: no score window yet; start with --headless or --version.\n");
        return 2;
    }
    try {
        GuiSession session(argc, argv, /*offscreen=*/true);
        return RunHeadless(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrin: start-up failed: %s\n", e.what());
        return 1;
    }
}
