// App.h: the application object: folders, machine facts, version, start-up
// switches, remembered load folders, instance number and the problem list.
//
// There is exactly one, reached through ovGetApp(). App::Init (App.cpp)
// fills it at start-up before any window exists. Folder strings are the file
// system's bytes (UTF-8) ending in '/', used by file operations as they are;
// only where a path goes into a document or a model text is it converted
// (ToNativePath and FromNativePath in CodePage.h).
#pragma once

#include "core/app/MusicFontInstall.h"
#include "core/app/Version.h"
#include "core/app/ViewRequest.h"
#include "core/diag/ProblemList.h"
#include "core/text/NativePath.h"
#include "platform/ScopedHook.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppWindow;
class BinaryStream;
class InstanceLock;

// The program version (the project's VERSION, see core/app/Version.h).
struct VersionInfo
{
    uint16_t major = kTavrinVersionMajor;
    uint16_t minor = kTavrinVersionMinor;
    uint16_t build = kTavrinVersionBuild;

    std::string ToString() const;      // "1.1.12108"
    std::string ToLongString() const;  // "1.1 (Build 12108)"
};

// Major, minor and build as three 16-bit values, in the stream's direction.
void SerializeVersion(BinaryStream& s, VersionInfo& version);

// 0 when the variable is missing or empty, else its leading decimal number
// (at most 63 characters are read).
int GetEnvironmentInt(const std::string& name);

// Where App::Init looks for its folders. Empty members take the running
// program's: the executable's folder, and its program data (the environment
// variable TAVRIN_DATA_DIR, else "data" beside the executable). Tests give
// their own folders here.
struct AppStartFolders
{
    std::filesystem::path executableFolder;  // where "portable.ini" is looked for
    std::filesystem::path dataFolder;        // the program folder of the folder table
};

// Number of loadable file types whose folders are remembered.
inline constexpr int kRecentFolderCount = 11;
// Instance numbers run from 1 to this.
inline constexpr int kMaxInstances = 10;

class App
{
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Start-up, before any window exists: machine facts, folders, settings,
    // language. Always true when it returns.
    bool Init(const char* commandLine, int showCommand, const AppStartFolders& folders = {});

    // Start-up steps of the folders that build on core (note-head table, ensembles,
    // instruments), registered by the entry point before Init and run by Init
    // in registration order after the language and the translations are set.
    void AddStartupStep(std::function<void()> step);

    // -- settings (AppSettings.h) and remembered folders
    void ReadPlaySettings();
    // False when the ini file could not be written or a setting was left out
    // (named in the log); every other setting is written all the same.
    [[nodiscard]] bool WritePlaySettings();
    void LoadRecentPath();
    void SaveRecentPath();
    void SetLoadFolder(const std::string& path);
    std::string GetLoadFolder();

    // -- instance number: the first of the locks InstanceMutexName(n)
    // (AutoRestore.h; n = 1 to 10) that no live process holds is taken and kept for the
    // life of the process. 0 when all ten are held.
    int AcquireInstanceNumber();
    int GetInstanceNumber() const { return _instanceNumber; }

    // -- version
    static VersionInfo GetVersion() { return VersionInfo(); }
    static int GetMajorVersion() { return GetVersion().major; }
    static int GetMinorVersion() { return GetVersion().minor; }
    static int GetBuildNumber() { return GetVersion().build; }

    // -- window and screen
    void SetAppWindow(AppWindow* window) { _pMainWindow = window; }
    double DPIScale(int n) const { return n * _dpiFactor; }
    // Set by the window library once a screen is known.
    void SetScreenFacts(int dpi, int desktopWidth, int desktopHeight, bool fontSmoothing);

    // Shows the error box of error `errorNumber`, then has the main window run
    // the command "EmergencyExit".
    void EmergencyExit(int errorNumber);

    // -- folders (copies of the folder table)
    std::string GetProgramFolder() const { return _programFolder; }
    std::string GetUserFolder() const { return _userFolder; }
    std::string GetDocumentsFolder() const { return _documentsFolder; }
    std::string GetPublicDocumentsFolder() const { return _publicDocumentsFolder; }
    std::string GetSystemFolder() const { return _systemFolder; }
    std::string GetMetricsFolder() const { return _metricsFolder; }
    std::string GetBitmapsFolder() const { return _bitmapsFolder; }
    std::string GetStylesFolder() const { return _stylesFolder; }
    std::string GetSystemConfigFolder() const { return _systemConfigFolder; }
    std::string GetUserConfigFolder() const { return _userConfigFolder; }
    std::string GetSysDocFolder() const { return _sysDocFolder; }
    std::string GetScriptsFolder() const { return _scriptsFolder; }
    std::string GetFontsFolder() const { return _fontsFolder; }

    // -- derived paths
    std::string GetSystemConfigPath(const std::string& name) const;
    // The user's copy; copied from the system config folder first when the
    // user has none (never over an existing file).
    std::string GetUserFilePath(const std::string& name) const;
    std::string GetExamplesFolder() const;
    std::string GetBackupFolder() const;
    std::string GetAutosaveFolder() const;
    std::string GetAutosavePath() const;
    std::string GetAutoRestorePath(int number) const;
    std::string GetAutoRestorePath() const;
    std::string GetHelpFilePath() const;
    std::string GetManualPath() const;
    std::string GetWelcomeDocument() const;
    std::string PrepareTemplateFolder() const;
    std::string GetTemplateFolder() const;
    std::string GetFavoritesFolder() const;
    std::string GetMenuFile() const;

    // The file-type id of an upper-cased extension with its dot (".TVN"), or
    // -1; the document-file code installs the loader table's lookup.
    using FileTypeLookup = std::function<int(const std::string& upperExtension)>;
    static void SetFileTypeLookup(FileTypeLookup lookup);

    // Fields in the order of the application record; other code reads them directly.
    std::vector<FontInstallRecord> _installedFonts;  // music faces registered for this run
    int _recentType = 2;
    int _desktopWidth = 0;
    int _desktopHeight = 0;
    AppWindow* _pMainWindow = nullptr;
    std::string _commandLine;
    int _showCommand = 0;
    std::string _programFolder;
    std::string _userFolder;
    std::string _documentsFolder;
    std::string _publicDocumentsFolder;
    std::string _systemFolder;
    std::string _metricsFolder;
    std::string _bitmapsFolder;
    std::string _stylesFolder;
    std::string _systemConfigFolder;
    std::string _userConfigFolder;
    std::string _sysDocFolder;
    std::string _scriptsFolder;
    std::string _fontsFolder;
    int _osMajor = 0;
    int _osMinor = 0;
    int _osBuild = 0;
    std::string _userName;
    std::string _computerName;
    bool _extendedFunctions = false;
    std::string _recentFolders[kRecentFolderCount];
    std::string _loadFolder;
    bool _fontSmoothing = false;
    bool _portable = false;
    bool _beta = false;
    ProblemList _problems;  // reached by ReportProblem while this App lives
    ViewRequest _viewRequest;   // zoom and scroll a read document asks for; applied after the start-up load
    bool _highDpi = false;
    int _dpi = -1;
    double _dpiFactor = 1.0;
    std::string _executableFolder;  // where the program file and "portable.ini" lie

private:
    std::vector<std::function<void()>> _startupSteps;
    std::unique_ptr<InstanceLock> _instanceLock;
    int _instanceNumber = 0;
};
using ScopedFileTypeLookup = ScopedHook<&App::SetFileTypeLookup>;   // tests

// Sets the setting [Files] "recentFile".
void SetRecentFile(const std::string& path);

// The one application object, created on the first call.
App* ovGetApp();
// Destroys it (at exit; tests call it to start afresh). The next ovGetApp
// creates a new one.
void ovDestroyApp();
