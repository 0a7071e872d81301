// TranslationTable.cpp: loading and reloading the translators' Lua table.
#include "core/text/TranslationTable.h"

#include "core/lua/CLua.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "core/app/Output.h"

#include <filesystem>
#include <system_error>

extern "C" {
#include <lua.h>
}

TranslationTable TheTranslationTable;

namespace {

constexpr const char* kTableName = "TranslationTable";

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

// The helper script lies beside the table script.
std::string HelperPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + "trnhelper.lua";
}

} // namespace

TranslationTable::~TranslationTable()
{
    Close();
}

void TranslationTable::Load(const std::string& path)
{
    if (!FileExists(path))
        return;
    Close();
    LuaStatePtr L = CLua::CreateStateFromFile(path, CLua::kLevelConfig);
    if (L == nullptr)
        return;  // the error was shown
    const CommentedInt helper = CLua::DoFile(L, HelperPath(path));
    if (!helper.Succeeded()) {
        ShowMessageStr(helper.comment);
        return;
    }
    _L = std::move(L);
    _path = path;
    if (CLua::GetGlobalTable(_L.get(), kTableName))
        CLua::Pop(_L.get());
    else
        ShowMessage("TranslationTable not found");
}

void TranslationTable::Reload()
{
    if (_path.empty())
        return;
    if (_L == nullptr) {
        Load(_path);
        return;
    }
    const CommentedInt result = CLua::DoFile(_L, _path);   // a failure closes the state
    if (!result.Succeeded())
        ShowMessageStr(result.comment);
}

void TranslationTable::Close()
{
    _L.reset();
}

std::string TranslationTable::GetVersion() const
{
    // The global table is asked each time: a reload replaces it.
    if (_L == nullptr)
        return "???";
    CLua::PushGlobal(_L.get(), kTableName);
    CLua::PushField(_L.get(), -1, "version");
    std::string version = "???";
    if (lua_type(_L.get(), -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(_L.get(), -1, &length);
        version.assign(text, length);
    }
    lua_pop(_L.get(), 2);
    return version;
}

bool ChangeLanguage(std::string_view code)
{
    const int index = GetLanguageIndex(code);
    if (index == GetLanguage())
        return false;
    TheTranslationTable.Reload();
    SetPreviousLanguage(GetLanguage());
    SetLanguage(index);
    return true;
}
