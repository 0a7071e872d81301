// UpdateCheck.cpp: the update description fetched and read as data, on a
// worker thread, and its result shown on the GUI thread.
#include "mainwindow/UpdateCheck.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "dialogs/MessageBoxes.h"
#include "mainwindow/MainCommandPool.h"
#include "platform/Process.h"

#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

constexpr int kProductNumber = 1;
constexpr int kInstructionBudget = 1000000;

const char* CheckErrorText()
{
    return _7_("Error while checking for an update!", "Fehler beim Pr\xFC" "fen des Updates!",
               "Fout bij het controleren op een update!", "Fejl ved s\xF8gning efter opdatering!", "", "", "");
}

// Ends a script that runs past its budget.
void BudgetHook(lua_State* L, lua_Debug*)
{
    luaL_error(L, "the update description ran too long");
}

std::string ToText(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

std::thread g_worker;
std::atomic<bool> g_finished{false};

} // namespace

UpdateCheckStatus& TheUpdateStatus()
{
    static UpdateCheckStatus status;
    return status;
}

std::string UpdateCheckAddress()
{
    std::string address;
    SetIniSection("Update");
    IniReadString("address", address);
    ResetIniSection();
    return address;
}

std::string UpdateRequestUrl(const std::string& address, bool ignoreBuild)
{
    const char* join = address.find('?') == std::string::npos ? "?" : "&";
    return address + join + "prod=" + std::to_string(kProductNumber) +
           "&build=" + std::to_string(ignoreBuild ? 0 : App::GetBuildNumber()) + "&os=linux";
}

bool IsOpenableUpdateLocation(const std::string& location)
{
    return location.rfind("https://", 0) == 0 || location.rfind("http://", 0) == 0;
}

bool RunUpdateInfoScript(UpdateCheckStatus& status, const std::string& scriptPath)
{
    LuaStatePtr L = CLua::NewState(CLua::kLevelNone);
    if (!L) {
        status.SetError("%s", CheckErrorText());
        return false;
    }
    lua_sethook(L.get(), BudgetHook, LUA_MASKCOUNT, kInstructionBudget);
    const CommentedInt loaded = CLua::DoFile(L, scriptPath);
    if (loaded.code != 0 || !L) {
        status.SetError("%s\n%s", CheckErrorText(), loaded.comment.c_str());
        return false;
    }
    lua_getglobal(L.get(), "check");
    const int inputs[] = {GetLanguage() + 1, kProductNumber, App::GetMajorVersion(), App::GetMinorVersion(),
                          status._ignoreBuild ? 0 : App::GetBuildNumber(), 0, status._beta ? 1 : 0};
    for (int value : inputs)
        lua_pushinteger(L.get(), value);
    if (lua_pcall(L.get(), 7, 3, 0) != 0) {
        status.SetError("%s\n%s", CheckErrorText(), ToText(L.get(), -1).c_str());
        return false;
    }
    if (!lua_isnumber(L.get(), -3)) {
        status.SetError("%s", CheckErrorText());
        return false;
    }
    status._code = static_cast<int32_t>(lua_tointeger(L.get(), -3));
    status._offerText = ToText(L.get(), -2);
    status._updateLocation = ToText(L.get(), -1);
    return true;
}

void RunUpdateCheck(UpdateCheckStatus& status)
{
    const std::string address = UpdateCheckAddress();
    if (address.empty()) {
        status.FailDownload(_7_("No address for the update check is set (section \"Update\", key \"address\").",
                                "F\xFCr die Update-Pr\xFC" "fung ist keine Adresse eingestellt (Abschnitt \"Update\", "
                                "Schl\xFC" "ssel \"address\").",
                                "", "", "", "", ""));
        return;
    }
    const std::string target = GetTempFolder() + "TavrinUpdateInfo.lua";
    RemoveFile(target);
    // Each value one argument; only http and https, a small answer, a time limit.
    const ProcessResult result =
        RunProcess("curl", {"-fsS", "--proto", "=http,https", "--max-filesize", "65536", "--max-time", "30", "-o",
                            target, "--", UpdateRequestUrl(address, status._ignoreBuild)},
                   std::chrono::seconds(40));
    if (result.exitCode != 0 || !FileExist(target)) {
        status.FailDownload(std::string(CheckErrorText()) + "\n" +
                            (result.notFound ? "curl" : "download") + " (" + std::to_string(result.exitCode) + ")");
        return;
    }
    RunUpdateInfoScript(status, target);
}

bool StartUpdateCheck(bool beta, bool shiftHeld)
{
    if (!TheUpdateStatus().StartManual(beta, shiftHeld))
        return false;
    TheUpdateStatus()._downloadFailed = false;
    JoinUpdateCheck();
    g_finished = false;
    g_worker = std::thread([] {
        RunUpdateCheck(TheUpdateStatus());
        g_finished = true;
    });
    return true;
}

void JoinUpdateCheck()
{
    if (g_worker.joinable())
        g_worker.join();
}

void PollUpdateCheck(MainCommandPool& pool)
{
    if (!g_finished.exchange(false))
        return;
    JoinUpdateCheck();
    if (TheUpdateStatus()._automatic)
        HandleAutomaticUpdateResult();
    else
        FinishUpdateCheck(pool);
}

int UpdateCheckDayOfYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday;
}

namespace {

constexpr char kLaterDayKey[] = "RecentAutoUpdateCheckDay";

int StoredLaterDay()
{
    SetIniSection("General");
    int day = -1;
    IniReadIntDefault(kLaterDayKey, -1, day);
    return day;
}

void StoreLaterDay(int day)
{
    SetIniSection("General");
    (void)IniWriteInt(kLaterDayKey, day);
}

// The offered version is fetched by the user in the browser; the data files
// the user never changed then follow the new program's copies.
void AcceptOffer(const UpdateCheckStatus& status)
{
    RemoveIdenticalUserCopy("ChordTable.dat");
    RemoveIdenticalUserCopy("FretboardTable.dat");
    if (IsOpenableUpdateLocation(status._updateLocation))
        OpenWithDesktop(status._updateLocation);
}

} // namespace

bool StartAutomaticUpdateCheck()
{
    if (!AppSettings::_autoUpdateCheck || UpdateCheckAddress().empty())
        return false;
    UpdateCheckStatus& status = TheUpdateStatus();
    if (status._code == UpdateCheckStatus::kRunning)
        return false;
    // The day is read here, on the window's thread: the ini file is not the worker's.
    if (StoredLaterDay() == UpdateCheckDayOfYear()) {
        status._code = UpdateCheckStatus::kDone;
        return false;
    }
    status._beta = ovGetApp() && FileExist(ovGetApp()->GetProgramFolder() + "beta.ini");
    status._code = UpdateCheckStatus::kRunning;
    status._automatic = true;
    status._ignoreBuild = false;
    status._downloadFailed = false;
    JoinUpdateCheck();
    g_finished = false;
    g_worker = std::thread([] {
        RunUpdateCheck(TheUpdateStatus());
        g_finished = true;
    });
    return true;
}

bool OfferUpdate()
{
    UpdateCheckStatus& status = TheUpdateStatus();
    DlgUpdate dialog("Tavrin", status._offerText, 3);
    dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    switch (dialog.Result()) {
    case 1: return true;
    case 2: StoreLaterDay(-1); return false;
    case 3: StoreLaterDay(UpdateCheckDayOfYear()); return false;
    default: return false;
    }
}

void HandleAutomaticUpdateResult()
{
    UpdateCheckStatus& status = TheUpdateStatus();
    if (status._code == UpdateCheckStatus::kOffered) {
        status._code = UpdateCheckStatus::kDone;
        if (OfferUpdate())
            AcceptOffer(status);
    } else if (status._code == UpdateCheckStatus::kFailed && !status._downloadFailed) {
        ShowMessageStr(status._errorText);
    }
    status._code = UpdateCheckStatus::kDone;
}

void RemoveIdenticalUserCopy(const std::string& name)
{
    if (!ovGetApp())
        return;
    const std::string user = ovGetApp()->GetUserFilePath(name);
    const std::string shipped = ovGetApp()->GetSystemConfigPath(name);
    if (user == shipped)
        return;
    auto contents = [](const std::string& path) {
        std::ifstream in(ToNativePath(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (contents(user) == contents(shipped))
        RemoveFile(user);
}

void FinishUpdateCheck(MainCommandPool&)
{
    UpdateCheckStatus& status = TheUpdateStatus();
    if (status._code == UpdateCheckStatus::kFailed) {
        ShowMessageStr(status._errorText);
        return;
    }
    const bool offered = status._code == UpdateCheckStatus::kOffered;
    DlgUpdate dialog("Tavrin", status._offerText, offered ? 2 : 1);
    dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    status._code = UpdateCheckStatus::kDone;
    // The download address is only opened in the browser: nothing downloaded
    // by this check is ever run.
    if (offered && dialog.Result() == 1)
        AcceptOffer(status);
}
