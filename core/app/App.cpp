// App.cpp: the application object: its folders, derived paths, start-up
// (App::Init), the settings read and write, remembered load folders and the
// instance number.
#include "core/app/App.h"

#include "core/app/AppSettings.h"
#include "core/app/AppWindow.h"
#include "core/app/AutoRestore.h"
#include "core/stream/BinaryStream.h"
#include "core/lua/CLua.h"
#include "core/text/CodePage.h"
#include "core/files/FileUtils.h"
#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/app/NamedSound.h"
#include "core/lua/ParTab.h"
#include "core/diag/ProblemList.h"
#include "core/text/TranslationTable.h"
#include "platform/Environment.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "platform/Machine.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The one application object; its holder destroys it at exit, after
// everything constructed later (static objects go in reverse order).
std::unique_ptr<App>& TheAppHolder()
{
    static std::unique_ptr<App> app;
    return app;
}
App::FileTypeLookup g_fileTypeLookup;

// The ini keys of the remembered folders, by file-type id.
const char* const kRecentFolderKeys[kRecentFolderCount] = {
    "loadtavrin", "loadoxel", "loadmidi", "loadmusicxml", "loadzok", "loadomrsource",
    "loadtavrinbackup", "loadmusicmxl", "loadcapella", "loadguitarpro", "loadcapellax",
};

// A folder as the application keeps it: the file system's bytes ending in '/'.
std::string FolderText(const fs::path& folder)
{
    std::string text = folder.string();
    if (!text.empty())
        AddTrailingSeparator(text);
    return text;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

void CreateWithParents(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(fs::path(folder), ec);  // used anyway when it fails
}

void CreateOneLevel(const std::string& folder)
{
    std::error_code ec;
    fs::create_directory(fs::path(folder), ec);
}

// A folder for scores given by the user: an absolute path on a drive that
// is there and is no read-only disc.
bool IsUsableFolder(const std::string& folder)
{
    return IsAbsolutePath(folder) && IsUsableDrive(folder);
}

// A text chosen by language as part of a path: the language's 8-bit text
// (Windows-1250 for Czech, else Windows-1252) spelled as the file system's bytes.
std::string PathText(const char* chosen)
{
    return ToUtf8(chosen, CurrentCodePage());
}

// A folder read from the ini file: kept as the file system's bytes. A value
// that is no UTF-8 was written by a version that kept Windows-1252 paths and
// is read as such.
std::string StoredFolder(const std::string& value)
{
    for (size_t pos = 0; pos < value.size();) {
        char32_t code = 0;
        if (!DecodeUtf8Checked(value, pos, code))
            return ToUtf8(value);
    }
    return value;
}

fs::path DefaultDataFolder(const fs::path& executableFolder)
{
    if (auto dir = GetEnvironmentValue("TAVRIN_DATA_DIR"); dir && !dir->empty())
        return fs::path(*dir);
    return executableFolder / "data";
}

} // namespace

// ---------------------------------------------------------------- version

std::string VersionInfo::ToString() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

std::string VersionInfo::ToLongString() const
{
    return std::to_string(major) + "." + std::to_string(minor) + " (Build " +
           std::to_string(build) + ")";
}

void SerializeVersion(BinaryStream& s, VersionInfo& version)
{
    s.Serialize(version.major);
    s.Serialize(version.minor);
    s.Serialize(version.build);
}

int GetEnvironmentInt(const std::string& name)
{
    auto value = GetEnvironmentValue(name);
    if (!value || value->empty())
        return 0;
    if (value->size() > 63)
        value->resize(63);
    return Val(*value);
}

// ---------------------------------------------------------------- the one object

App* ovGetApp()
{
    std::unique_ptr<App>& app = TheAppHolder();
    if (!app)
        app = std::make_unique<App>();
    return app.get();
}

void ovDestroyApp()
{
    TheAppHolder().reset();
}

App::App() = default;
App::~App()
{
    SetProblemList(nullptr);
}

void App::AddStartupStep(std::function<void()> step)
{
    _startupSteps.push_back(std::move(step));
}

void App::SetScreenFacts(int dpi, int desktopWidth, int desktopHeight, bool fontSmoothing)
{
    _dpi = dpi;
    if (dpi > 0) {
        _highDpi = dpi > 96;
        _dpiFactor = dpi / 96.0;
    }
    _desktopWidth = desktopWidth;
    _desktopHeight = desktopHeight;
    _fontSmoothing = fontSmoothing;
}

void App::SetFileTypeLookup(FileTypeLookup lookup)
{
    g_fileTypeLookup = std::move(lookup);
}

// ---------------------------------------------------------------- start-up
//
// The steps in their fixed order. Left to the window library, which knows the
// screen: font smoothing, resolution and desktop size (SetScreenFacts) and the
// window classes. Not done on Linux: switching the system's menu underlines,
// the compatibility-layer folders and language choice, and the named
// "program is running" object, which nothing on Linux asks for.

bool App::Init(const char* commandLine, int showCommand, const AppStartFolders& folders)
{
    ForgetIniFilePath();

    // 1. What the entry point hands over.
    _commandLine = commandLine ? commandLine : "";
    _showCommand = showCommand;

    // 2. Operating-system version.
    const OsVersion os = GetOsVersion();
    _osMajor = os.major;
    _osMinor = os.minor;
    _osBuild = os.build;

    // 3. Program folders; Lua C modules of the program load from its search path.
    const fs::path executableFolder =
        folders.executableFolder.empty() ? Folders::ProgramFolder() : folders.executableFolder;
    const fs::path dataFolder =
        folders.dataFolder.empty() ? DefaultDataFolder(executableFolder) : folders.dataFolder;
    _executableFolder = FolderText(executableFolder);
    _programFolder = FolderText(dataFolder);
    // The environment holds file-system bytes, not the program's 8-bit texts.
    AppendToSearchPath((dataFolder / "Scripts" / kLuaCModuleFolder).string());

    // 4. Portable mode keeps the user's files beside the program.
    _portable = Exists(_executableFolder + "portable.ini");

    // 6. No screen is known yet.
    _dpi = -1;

    // 7. User and machine.
    _userName = GetUserLoginName();
    _computerName = GetComputerName();

    // 8. Developer functions.
    _extendedFunctions = GetEnvironmentInt("TAVRIN_EXTENDED_FUNCTIONS") != 0;
    SetProblemList(&_problems);
    SetDebugProblemReports(_extendedFunctions);

    // 12. The user folder.
    _userFolder = _portable ? _executableFolder : FolderText(Folders::Config());
    CreateWithParents(_userFolder);

    // 14. Settings.
    ReadPlaySettings();
    CryptedStrVar::SetKey(static_cast<uint16_t>(AppSettings::_stringCipherKey));

    // 15. Folders below the user and the program folder.
    _metricsFolder = _userFolder + "Metrics/";
    _userConfigFolder = _userFolder + "Config/";
    _stylesFolder = _userFolder + "Styles/";
    _scriptsFolder = _programFolder + "Scripts/";
    _fontsFolder = _programFolder + "Fonts/";
    _systemConfigFolder = _programFolder + "Config/";
    _bitmapsFolder = _programFolder + "Bitmaps/";
    _systemFolder = _programFolder + "System/";
    _sysDocFolder = _programFolder + "Documents/";
    for (const std::string* folder : {&_metricsFolder, &_userConfigFolder, &_stylesFolder,
                                      &_scriptsFolder})
        CreateOneLevel(*folder);
    CLua::SetScriptsFolder(_scriptsFolder);
    SetSoundFolder(fs::path(_systemFolder));

    // 16. The score root: "userdocroot" when usable, else the user's documents.
    const std::string personalFolder =
        _portable ? _executableFolder + "Documents/"
                  : FolderText(Folders::Documents().parent_path());
    std::string userDocRoot;
    SetIniSection("Path");
    IniReadStringDefault("userdocroot", "", userDocRoot);
    userDocRoot = StoredFolder(userDocRoot);
    ResetIniSection();
    _documentsFolder = !userDocRoot.empty() && IsUsableFolder(userDocRoot) ? userDocRoot
                                                                            : personalFolder;
    AddTrailingSeparator(_documentsFolder);
    _documentsFolder += "Tavrin/";
    CreateWithParents(_documentsFolder);

    // 17. No machine-wide documents folder exists: the user's stands in.
    _publicDocumentsFolder = _documentsFolder;

    // The dated log and the missing-translation log go to the user's documents.
    SetLogFolder(fs::path(personalFolder));

    // 19. Beta-test marker.
    _beta = Exists(_programFolder + "beta.ini");

    // 22. Language.
    SetLogMissingTranslations(AppSettings::_logMissingTranslations);
    if (!AppSettings::_guiLanguage.empty())
        SetLanguage(GetLanguageIndex(AppSettings::_guiLanguage));

    // What import scripts see of the program.
    LuaScript::SetEnvironment({std::to_string(GetBuildNumber()), GetLanguageCode(GetLanguage()),
                               _programFolder, _userFolder, _scriptsFolder});

    // 23. The translators' table.
    TheTranslationTable.Load(_systemFolder + "trn.lua");

    // 20, 21, 24. The steps of the folders that build on this one.
    for (const auto& step : _startupSteps)
        step();

    return true;
}

// ---------------------------------------------------------------- settings

namespace {

// Every setting in table order, each section made current before its keys.
void ForEachSetting(const std::function<void(const AppSettingRow&)>& handle)
{
    std::string section;
    for (const AppSettingRow& row : AppSettingRows()) {
        if (section != row.section) {
            section = row.section;
            SetIniSection(section);
        }
        handle(row);
    }
    ResetIniSection();
}

} // namespace

void App::ReadPlaySettings()
{
    // About two hundred keys: looked up in one reading of the file.
    IniReadBatch batch;
    ForEachSetting([](const AppSettingRow& row) {
        switch (row.kind) {
        case AppSettingRow::Bool: IniReadBool(row.key, *static_cast<bool*>(row.variable)); break;
        case AppSettingRow::Int: IniReadInt(row.key, *static_cast<int*>(row.variable)); break;
        case AppSettingRow::Text:
            IniReadString(row.key, *static_cast<std::string*>(row.variable));
            break;
        }
    });

    // Options whose other value is no longer offered.
    AppSettings::_allowSoftScroll = true;
    AppSettings::_midiProgBase1 = true;
    AppSettings::_classicInput = false;
    AppSettings::_mixerExtended = true;
    AppSettings::_version11 = true;
    AppSettings::_playthread = true;

    // The former default background colour becomes the current one, once; a
    // user who picks the old colour again afterwards keeps it.
    if (!AppSettings::_updatedClientColor &&
        AppSettings::_clientColor == AppSettings::kFormerClientColor) {
        AppSettings::_clientColor = AppSettings::kDefaultClientColor;
        AppSettings::_updatedClientColor = true;
    }
}

bool App::WritePlaySettings()
{
    // About two hundred keys: written together, one rewrite of the file.
    IniWriteBatch batch;
    SaveRecentPath();
    ForEachSetting([](const AppSettingRow& row) {
        switch (row.kind) {
        case AppSettingRow::Bool: IniWriteBool(row.key, *static_cast<bool*>(row.variable)); break;
        case AppSettingRow::Int: IniWriteInt(row.key, *static_cast<int*>(row.variable)); break;
        case AppSettingRow::Text:
            IniWriteString(row.key, *static_cast<std::string*>(row.variable));
            break;
        }
    });
    return batch.Commit();
}

void SetRecentFile(const std::string& path)
{
    AppSettings::_recentFile = path;
}

// ---------------------------------------------------------------- remembered folders

void App::LoadRecentPath()
{
    for (int type : {0, 1, 2, 3, 4, 7, 8, 10})
        _recentFolders[type] = _documentsFolder;
    IniReadBatch batch;
    SetIniSection("Path");
    for (int type = 0; type < kRecentFolderCount; ++type) {
        IniReadString(kRecentFolderKeys[type], _recentFolders[type]);
        _recentFolders[type] = StoredFolder(_recentFolders[type]);
    }
    IniReadInt("recenttype", _recentType);
    ResetIniSection();
}

void App::SaveRecentPath()
{
    SetIniSection("Path");
    for (int type = 0; type < kRecentFolderCount; ++type)
        IniWriteString(kRecentFolderKeys[type], _recentFolders[type]);
    IniWriteInt("recenttype", _recentType);
    ResetIniSection();
}

void App::SetLoadFolder(const std::string& path)
{
    const std::string folder = GetPathOnly(path);
    const std::string extension = Upper(GetExtensionFromPath(path));
    _loadFolder = folder;
    SetIniSection("General");
    IniWriteString("Loadfolder", _loadFolder);
    ResetIniSection();
    const int type = g_fileTypeLookup ? g_fileTypeLookup(extension) : -1;
    if (type >= 0 && type < kRecentFolderCount) {
        _recentType = type;
        if (!folder.empty())
            _recentFolders[type] = folder;
    }
}

std::string App::GetLoadFolder()
{
    SetIniSection("General");
    IniReadString("Loadfolder", _loadFolder);
    _loadFolder = StoredFolder(_loadFolder);
    ResetIniSection();
    if (_loadFolder.empty())
        _loadFolder = _documentsFolder;
    return _loadFolder;
}

// ---------------------------------------------------------------- instance number

int App::AcquireInstanceNumber()
{
    if (_instanceNumber != 0)
        return _instanceNumber;
    for (int n = 1; n <= kMaxInstances; ++n) {
        if (auto lock = InstanceLock::TryAcquire(InstanceMutexName(n))) {
            _instanceLock = std::move(lock);
            _instanceNumber = n;
            return n;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- derived paths

std::string App::GetSystemConfigPath(const std::string& name) const
{
    return _systemConfigFolder + name;
}

std::string App::GetUserFilePath(const std::string& name) const
{
    // Before the folders are known there is no user copy: the shipped file
    // is read as it is, and nothing lands in the current folder.
    if (_userConfigFolder.empty())
        return GetSystemConfigPath(name);
    const std::string path = _userConfigFolder + name;
    if (!Exists(path)) {
        const std::string shipped = GetSystemConfigPath(name);
        if (Exists(shipped))
            CopyFileChecked(shipped, path);
    }
    return path;
}

std::string App::GetExamplesFolder() const
{
    return _documentsFolder + PathText(_7_("Examples/", "Beispiele/", "", "", "", "", ""));
}

std::string App::GetBackupFolder() const
{
    return _documentsFolder + "Backups/";
}

std::string App::GetAutosaveFolder() const
{
    return _documentsFolder + "Autosave/";
}

std::string App::GetAutosavePath() const
{
    return GetAutosaveFolder() + "autosave_" + std::to_string(_instanceNumber) + ".tvn";
}

std::string App::GetAutoRestorePath(int number) const
{
    return GetAutosaveFolder() + "AutoRestore_" + std::to_string(number) + ".txt";
}

std::string App::GetAutoRestorePath() const
{
    return GetAutoRestorePath(_instanceNumber);
}

// The help is a set of HTML pages opened in the user's browser.
std::string App::GetHelpFilePath() const
{
    return _programFolder +
           _7_("tavrin_en", "tavrin_de", "tavrin_nl", "tavrin_da", "tavrin_en", "tavrin_en",
               "tavrin_en") +
           ".html";
}

std::string App::GetManualPath() const
{
    return _programFolder + "tavrin.pdf";
}

std::string App::GetWelcomeDocument() const
{
    if (IsTraceLineOn())
        TraceLine("<<std::string base = GetSysDocFolder() + \"Welcome/\";");
    const std::string base = GetSysDocFolder() + "Welcome/";
    if (IsTraceLineOn()) {
        TraceLine(">>\n");
        TraceLine("<<std::string f = AppSettings::_welcomeDoc;");
    }
    std::string name = AppSettings::_welcomeDoc;
    if (IsTraceLineOn())
        TraceLine(">>\n");
    if (name.empty() || !Exists(base + name + ".tvn"))
        name = PathText(_7_("Welcome", "Willkommen", "Welkom", "Velkommen", "V\xE4lkommen", "",
                            "V\xEDtejte"));
    return base + name + ".tvn";
}

// The program's templates are copied into the user's documents the first
// time the folder is asked for, in the language current at that moment.
std::string App::PrepareTemplateFolder() const
{
    const std::string language =
        PathText(_7_("Templates/", "Vorlagen/", "Sjablonen/", "Skabeloner/", "Mallar/", "",
                     "P\xF8" "edlohy/"));
    const std::string programTemplates = _programFolder + "Templates/" + language;
    if (_portable)
        return programTemplates;
    const std::string user = _documentsFolder + language;
    if (Exists(user))
        return user;
    CreateWithParents(user);
    if (!Exists(user))
        return programTemplates;
    std::error_code ec;
    const fs::path source(programTemplates);
    if (fs::is_directory(source, ec)) {
        const fs::path target(user);
        for (auto it = fs::recursive_directory_iterator(source, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            const fs::path relative = fs::relative(it->path(), source, ec);
            const fs::path copy = target / relative;
            fs::create_directories(copy.parent_path(), ec);
            CopyFileChecked(it->path().string(), copy.string());
        }
    }
    return user;
}

std::string App::GetTemplateFolder() const
{
    return PrepareTemplateFolder();
}

std::string App::GetFavoritesFolder() const
{
    return GetTemplateFolder() +
           PathText(_7_("Favorites/", "Favoriten/", "Favorieten/", "Favoritter/", "Favoriter/",
                        "", "Obl\xED" "ben\xE9/"));
}

std::string App::GetMenuFile() const
{
    std::string name = AppSettings::_customerGUI ? "menu-full" : "menu";
    name += ".lua";
    SetIniSection("General");
    IniReadString("menu", name);
    ResetIniSection();
    const std::string candidate = GetUserFilePath("my" + name);
    if (Exists(candidate))
        return candidate;
    return GetSystemConfigPath(name);
}

// ---------------------------------------------------------------- emergency

void App::EmergencyExit(int errorNumber)
{
    ShowErrorF(_7_("Tavrin has trapped the error no. %d and has to be closed.\n"
                   "The current document will be saved.",
                   "Tavrin hat den Fehler %d abgefangen und mu\xDF beendet werden.\n"
                   "Das aktuelle Dokument wird vorher gespeichert.",
                   "Tavrin heeft een fout %d onderschept en moet afgesloten worden.\n"
                   "Het actuele document wordt eerst opgeslagen.",
                   "Tavrin har fundet fejl  %d og lukkes.\nDet aktuelle dokument gemmes.",
                   "Tavrin har funnit fel nr. %d och st\xE4ngs.\nDet aktuella dokumentet sparas.",
                   "",
                   "Tavrin byl zastaven chybou \xE8. %d a bude ukon\xE8" "en.\n"
                   "Aktu\xE1ln\xED dokument bude p\xF8" "edt\xEDm ulo\x9E" "en."),
               errorNumber);
    if (_pMainWindow)
        _pMainWindow->ExecuteCommand("EmergencyExit");
}
