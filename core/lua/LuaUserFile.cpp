// LuaUserFile.cpp: the user's Lua list files.
#include "core/lua/LuaUserFile.h"

#include "core/lua/CLua.h"
#include "core/files/FileUtils.h"
#include "core/diag/ProblemList.h"
#include "platform/FileOps.h"

#include <lua.hpp>

#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

LuaUserFile::LuaUserFile(std::string path, std::string tableName)
    : _path(std::move(path)), _tableName(std::move(tableName))
{
}

LuaUserFile::~LuaUserFile()
{
    Close();
}

void LuaUserFile::Close()
{
    _L.reset();
}

bool LuaUserFile::Open()
{
    Close();
    _damaged = false;
    _problem.clear();
    if (!FileExist(_path))
        return false;
    // An empty file is a new list whose write never reached the disk (a new
    // list file is not flushed): no list, as if there were no file.
    std::error_code ec;
    if (std::filesystem::is_regular_file(ToDiskPath(_path), ec) && std::filesystem::file_size(ToDiskPath(_path), ec) == 0
        && !ec)
        return false;
    auto [L, result] = CLua::RunScriptFile(_path, CLua::kLevelConfig);
    if (!L) {
        _damaged = true;
        _problem = "The file " + _path + " could not be read and is ignored; it is kept as " +
                   DamagedCopyPath(_path) + " when the list is saved.\n" + result.comment;
    } else if (!CLua::GetGlobalTable(L.get(), _tableName.c_str())) {
        _damaged = true;
        _problem = "The file " + _path + " holds no table \"" + _tableName +
                   "\" and is ignored; it is kept as " + DamagedCopyPath(_path) +
                   " when the list is saved.";
    } else {
        _L = std::move(L);
        return true;
    }
    ReportProblem("%s", _problem.c_str());
    return false;
}

std::string LuaUserFile::DamagedCopyPath(const std::string& path)
{
    // A copy kept before is never overwritten: later copies are numbered.
    std::string copy = path + ".damaged";
    for (int n = 2; FileExist(copy); ++n)
        copy = path + "." + std::to_string(n) + ".damaged";
    return copy;
}

bool LuaUserFile::Replace(const std::string& path, const std::string& text, bool& damaged,
                          std::string* error)
{
    if (damaged && FileExist(path)) {
        std::error_code ec;
        const std::string copy = DamagedCopyPath(path);
        std::filesystem::rename(ToDiskPath(path), ToDiskPath(copy), ec);
        if (ec) {
            // Never overwrite the only copy of what the user had.
            if (error)
                *error = "cannot keep the damaged file " + path + ": " + ec.message();
            return false;
        }
    }
    if (!WriteSettingsFile(ToDiskPath(path), text, error))
        return false;
    damaged = false;
    return true;
}

std::string LuaUserFile::Key(const std::string& name)
{
    static constexpr std::array<const char*, 21> kKeywords = {
        "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "if", "in",
        "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while"};
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (const char c : name)
        plain = plain && c >= 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    for (const char* keyword : kKeywords)
        plain = plain && name != keyword;
    return plain ? name : "[" + CLua::Quote(name) + "]";
}
